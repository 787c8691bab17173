// delvaro-map run as a program: text to bitmap and back, the 24-bit form, check, and bad input.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "world/bmp_reader.h"
#include "world/map_text.h"

namespace delvaro {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string LevelText(int n) {
    return Slurp(fs::path(DELVARO_SOURCE_DIR) / "assets" / "levels" / ("level" + std::to_string(n) + ".txt"));
}

struct Result {
    int code;
    std::string out;
    std::string err;
};

// Runs the tool in its own scratch directory, which lives as long as the fixture.
class MapTool : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/delvaro-map-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path In(const std::string& name) const { return dir_ / name; }

    Result Run(const std::string& args) const {
        const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
        std::string command = std::string("'") + DELVARO_MAP_TOOL + "' " + args + " >'" + out.string() +
                              "' 2>'" + err.string() + "'";
        int status = std::system(command.c_str());
        int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return {code, Slurp(out), Slurp(err)};
    }

    MapPicture Decode(const fs::path& file) const {
        std::string bytes = Slurp(file);
        MapPicture map{};
        EXPECT_EQ(ReadMapBitmap(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), bytes.size(), map),
                  BmpStatus::Ok)
            << file;
        return map;
    }

    fs::path dir_;
};

std::string Q(const fs::path& p) { return "'" + p.string() + "'"; }

TEST_F(MapTool, TextToBitmapAndBackIsTheSameTextForEveryBuiltInLevel) {
    for (int n = 1; n <= 15; ++n) {
        const std::string text = LevelText(n);
        const fs::path bmp = In("level" + std::to_string(n) + ".bmp");
        Result made = Run("bmp " + Q(fs::path(DELVARO_SOURCE_DIR) / "assets/levels" /
                                     ("level" + std::to_string(n) + ".txt")) + " " + Q(bmp));
        ASSERT_EQ(made.code, 0) << made.err;
        EXPECT_EQ(fs::file_size(bmp), 1398u);
        Result back = Run("text " + Q(bmp));
        ASSERT_EQ(back.code, 0) << back.err;
        EXPECT_EQ(back.out, text) << "level " << n;
    }
}

TEST_F(MapTool, TheTwentyFourBitFormHoldsTheSameMap) {
    const fs::path txt = fs::path(DELVARO_SOURCE_DIR) / "assets/levels/level1.txt";
    ASSERT_EQ(Run("bmp " + Q(txt) + " " + Q(In("a.bmp"))).code, 0);
    ASSERT_EQ(Run("bmp " + Q(txt) + " " + Q(In("b.bmp")) + " --24").code, 0);
    EXPECT_EQ(fs::file_size(In("b.bmp")), 54u + 60u * 40u * 3u);
    MapPicture four = Decode(In("a.bmp")), deep = Decode(In("b.bmp"));
    for (int y = 0; y < GridRows; ++y)
        for (int x = 0; x < GridColumns; ++x)
            ASSERT_EQ(four.At(x, y), deep.At(x, y)) << "(" << x << "," << y << ")";
    EXPECT_EQ(Run("text " + Q(In("b.bmp"))).out, LevelText(1));
}

TEST_F(MapTool, CheckReportsAGoodFile) {
    std::string text = LevelText(1);
    text[5 * 61 + 45] = 'P';  // a second start on earth, read as a tunnel by the game
    Write(In("two.txt"), text);
    ASSERT_EQ(Run("bmp " + Q(In("two.txt")) + " " + Q(In("two.bmp"))).code, 0);
    Result r = Run("check " + Q(In("two.bmp")));
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("size: 60x40"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("start: (14,3)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ring: whole"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("extra starts: 1 (read as Empty): (45,5)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Diamond      25"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Earth        1742"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("unknown colours: 0"), std::string::npos) << r.out;
}

// A 24-bit picture of any size, every pixel the given colour (as blue, green, red).
std::string Flat24(int width, int height, uint8_t b, uint8_t g, uint8_t r) {
    const uint32_t row = (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4;
    const uint32_t image = row * static_cast<uint32_t>(height);
    std::string out;
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
    };
    out += "BM";
    put(54 + image, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(static_cast<uint32_t>(width), 4);
    put(static_cast<uint32_t>(height), 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(image, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            out.push_back(static_cast<char>(b));
            out.push_back(static_cast<char>(g));
            out.push_back(static_cast<char>(r));
        }
        out.append(row - static_cast<uint32_t>(width) * 3, '\0');
    }
    return out;
}

TEST_F(MapTool, CheckReportsABrokenRingAndUnknownColours) {
    std::string bytes = Flat24(60, 40, 0, 128, 0);  // all green: a colour with no meaning
    Write(In("green.bmp"), bytes);
    Result r = Run("check " + Q(In("green.bmp")));
    EXPECT_EQ(r.code, 0) << r.out;  // the game loads it: every cell is an empty tunnel
    EXPECT_NE(r.out.find("unknown colours: 2400"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ring: broken at (0,0)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("start: none"), std::string::npos) << r.out;
    Result t = Run("text " + Q(In("green.bmp")));
    EXPECT_EQ(t.code, 0);
    std::string unknown;
    for (int y = 0; y < 40; ++y) unknown += std::string(60, '?') + "\n";
    EXPECT_EQ(t.out, unknown);
}

TEST_F(MapTool, CheckRefusesWhatTheGameRefuses) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"wide.bmp", Flat24(61, 40, 0, 0, 0), "Рисунок должен иметь размеры 60х40"},
        {"tall.bmp", Flat24(60, 41, 0, 0, 0), "Рисунок должен иметь размеры 60х40"},
        {"garbage.bmp", std::string(1398, 'x'), "Не удается загрузить файл"},
        {"cut.bmp", Flat24(60, 40, 0, 0, 0).substr(0, 700), "Не удается загрузить файл"},
    };
    for (const Case& c : cases) {
        Write(In(c.name), c.bytes);
        Result r = Run("check " + Q(In(c.name)));
        EXPECT_EQ(r.code, 1) << c.name;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.name << ": " << r.out;
        Result t = Run("text " + Q(In(c.name)));
        EXPECT_EQ(t.code, 1) << c.name;
        EXPECT_NE(t.err.find(c.message), std::string::npos) << c.name << ": " << t.err;
    }
    Result wide = Run("check " + Q(In("wide.bmp")));
    EXPECT_NE(wide.out.find("size: 61x40"), std::string::npos) << wide.out;
    Result missing = Run("check " + Q(In("no-such.bmp")));
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.out.find("Не удается загрузить файл"), std::string::npos);
    fs::create_directory(In("dir.bmp"));
    EXPECT_EQ(Run("check " + Q(In("dir.bmp"))).code, 1);
}

TEST_F(MapTool, BadTextFilesNameTheLineAndTheFault) {
    const std::string good = LevelText(1);
    auto line = [&](int i) { return good.substr(static_cast<size_t>(i) * 61, 61); };
    std::string shortLine = good, badChar = good, lines39, lines41 = good + line(1);
    shortLine.erase(7 * 61 + 10, 1);
    badChar[12 * 61 + 20] = 'x';
    for (int i = 0; i < 39; ++i) lines39 += line(i);
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"short", shortLine, "line 8: expected 60 characters, found 59"},
        {"char", badChar, "line 13: column 20: 'x' is not in the legend"},
        {"39", lines39, "line 40: expected 40 lines, found 39"},
        {"41", lines41, "line 41: more than 40 lines"},
    };
    for (const Case& c : cases) {
        Write(In(std::string(c.name) + ".txt"), c.text);
        Result r = Run("bmp " + Q(In(std::string(c.name) + ".txt")) + " " + Q(In("out.bmp")));
        EXPECT_EQ(r.code, 1) << c.name;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << c.name << ": " << r.err;
        EXPECT_FALSE(fs::exists(In("out.bmp"))) << c.name;
    }
}

TEST_F(MapTool, UsageErrorsExitWithTwo) {
    const fs::path txt = fs::path(DELVARO_SOURCE_DIR) / "assets/levels/level1.txt";
    for (const std::string& args : {std::string(""), std::string("frob x"), std::string("text"),
                                   std::string("check a b"), "bmp " + Q(txt),
                                   "bmp " + Q(txt) + " " + Q(In("o.bmp")) + " --8"}) {
        Result r = Run(args);
        EXPECT_EQ(r.code, 2) << "'" << args << "'";
        EXPECT_NE(r.err.find("usage:"), std::string::npos) << args;
    }
}

}  // namespace
}  // namespace delvaro
