// delvaro-map run as a program: text to bitmap and back, the 24-bit form, check, and bad input.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/cli/cli.h"
#include "tests/unit/tool_fixture.h"
#include "world/bmp_reader.h"
#include "world/map_text.h"

namespace delvaro {
namespace {

namespace fs = std::filesystem;

// Reads the level's text straight from the source tree, so the expected value does not pass
// through the tool being tested. Levels are counted from 1.
std::string LevelText(int n) {
    return Slurp(fs::path(DELVARO_SOURCE_DIR) / "assets" / "levels" /
                 ("level" + std::to_string(n) + ".txt"));
}

// Runs the tool in its own scratch folder, which lives as long as the fixture.
class MapTool : public ScratchFolder {
protected:
    // This one-argument Run hides the base's, so the call has to name ScratchFolder to reach the
    // version that takes the program.
    ToolRun Run(const std::string& args) const {
        return ScratchFolder::Run(DELVARO_MAP_TOOL, args);
    }

    // Reads a bitmap with the library's own reader instead of the tool. A function that returns a
    // value cannot use ASSERT, so after a failed read the test goes on with the map that was
    // zeroed at the start.
    MapPicture Decode(const fs::path& file) const {
        std::string bytes = Slurp(file);
        MapPicture map{};
        EXPECT_EQ(ReadMapBitmap(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                bytes.size(), map),
                  BmpStatus::Ok)
            << file;
        return map;
    }
};

// Each level is turned into a bitmap and printed back as text; the result must equal the source
// file byte for byte, newlines included.
TEST_F(MapTool, TextToBitmapAndBackIsTheSameTextForEveryBuiltInLevel) {
    for (int n = 1; n <= 15; ++n) {
        const std::string text = LevelText(n);
        const fs::path bmp = In("level" + std::to_string(n) + ".bmp");
        ToolRun made = Run("bmp " +
                           Q(fs::path(DELVARO_SOURCE_DIR) / "assets/levels" /
                             ("level" + std::to_string(n) + ".txt")) +
                           " " + Q(bmp));
        ASSERT_EQ(made.code, 0) << made.err;
        // The default form has 4 bits a pixel: 14 + 40 bytes of headers, 16 palette entries of 4
        // bytes, and 40 rows of 30 bytes padded to 32, so 118 + 1280 = 1398.
        EXPECT_EQ(fs::file_size(bmp), 1398u);
        ToolRun back = Run("text " + Q(bmp));
        ASSERT_EQ(back.code, 0) << back.err;
        EXPECT_EQ(back.out, text) << "level " << n;
    }
}

TEST_F(MapTool, TheTwentyFourBitFormHoldsTheSameMap) {
    const fs::path txt = fs::path(DELVARO_SOURCE_DIR) / "assets/levels/level1.txt";
    ASSERT_EQ(Run("bmp " + Q(txt) + " " + Q(In("a.bmp"))).code, 0);
    ASSERT_EQ(Run("bmp " + Q(txt) + " " + Q(In("b.bmp")) + " --24").code, 0);
    // A row of 60 pixels takes 180 bytes, already a multiple of four, so there is no padding to
    // add: 54 + 7200 = 7254.
    EXPECT_EQ(fs::file_size(In("b.bmp")), 54u + 60u * 40u * 3u);
    // The files differ in size and layout, so the maps are compared cell by cell after decoding.
    MapPicture four = Decode(In("a.bmp")), deep = Decode(In("b.bmp"));
    for (int y = 0; y < GridRows; ++y)
        for (int x = 0; x < GridColumns; ++x)
            ASSERT_EQ(four.At(x, y), deep.At(x, y)) << "(" << x << "," << y << ")";
    EXPECT_EQ(Run("text " + Q(In("b.bmp"))).out, LevelText(1));
}

TEST_F(MapTool, CheckPassesASoundMap) {
    // The level is converted first because check is given a bitmap here. The start is printed as
    // (column,row), both counted from 0.
    Write(In("one.txt"), LevelText(1));
    ASSERT_EQ(Run("bmp " + Q(In("one.txt")) + " " + Q(In("one.bmp"))).code, 0);
    ToolRun r = Run("check " + Q(In("one.bmp")));
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("start: (14,3)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ring: whole"), std::string::npos) << r.out;
}

TEST_F(MapTool, CheckReportsWhatAMapHoldsAndAnExtraStartAsAProblem) {
    std::string text = LevelText(1);
    // Row 5 begins at byte 5 * 61 = 305, and column 45 is added to that; the 61 counts the
    // newline.
    text[5 * 61 + 45] = 'P';  // a second start on earth, read as a tunnel by the game
    Write(In("two.txt"), text);
    ASSERT_EQ(Run("bmp " + Q(In("two.txt")) + " " + Q(In("two.bmp"))).code, 0);
    ToolRun r = Run("check " + Q(In("two.bmp")));
    EXPECT_EQ(r.code, cli::ExitNo) << r.out << r.err;
    EXPECT_NE(r.out.find("size: 60x40"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("start: (14,3)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ring: whole"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("extra starts: 1 (read as Empty): (45,5)"), std::string::npos) << r.out;
    // These two counts belong to level 1 with the cell above changed, so an edit to level1.txt can
    // require new numbers here.
    EXPECT_NE(r.out.find("Diamond      25"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Earth        1742"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("unknown colours: 0"), std::string::npos) << r.out;
    // The report goes to standard output and the problem to standard error, which must hold this
    // one line and nothing else.
    EXPECT_EQ(r.err, "delvaro-map: " + In("two.bmp").string() +
                         ": 2 starts; all but (14,3) are read as Empty: (45,5)\n");
}

// A 24-bit picture of any size, every pixel the given colour (as blue, green, red).
std::string Flat24(int width, int height, uint8_t b, uint8_t g, uint8_t r) {
    // Bitmap rows are padded to a multiple of four bytes: 60 pixels give 180 bytes and stay 180,
    // while 61 give 183 and become 184.
    const uint32_t row = (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4;
    const uint32_t image = row * static_cast<uint32_t>(height);
    std::string out;
    // Appends the low bytes of v, least significant first, as the bitmap format stores its
    // numbers: put(54, 4) adds 54, 0, 0, 0.
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
    };
    // The 14-byte file header comes first: signature, file size, a reserved field and the offset
    // of the pixels. The 40-byte info header follows, which is why the pixels begin at 54. The
    // order and width of the fields are fixed by the format.
    out += "BM";
    put(54 + image, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(static_cast<uint32_t>(width), 4);
    put(static_cast<uint32_t>(height), 4);
    // One plane and 24 bits a pixel, each in two bytes; then no compression, the image size, the
    // resolution in pixels per metre both ways, and no palette.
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
        // Fills the row up to its padded length: nothing for a width of 60, one zero byte for 61.
        out.append(row - static_cast<uint32_t>(width) * 3, '\0');
    }
    return out;
}

TEST_F(MapTool, CheckReportsABrokenRingAndUnknownColours) {
    std::string bytes = Flat24(60, 40, 0, 128, 0);  // all green: a colour with no meaning
    Write(In("green.bmp"), bytes);
    ToolRun r = Run("check " + Q(In("green.bmp")));
    // The game loads it, every cell an empty tunnel, but it is no level: three problems.
    EXPECT_EQ(r.code, cli::ExitNo) << r.out;
    // The whole grid counts: 60 * 40 = 2400 cells.
    EXPECT_NE(r.out.find("unknown colours: 2400"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ring: broken at (0,0)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("start: none"), std::string::npos) << r.out;
    const std::string name = "delvaro-map: " + In("green.bmp").string() + ": ";
    std::vector<std::string> lines;
    // Collects the lines that end in a newline; text after the last newline would not be counted.
    for (size_t at = 0, end; (end = r.err.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(r.err.substr(at, end - at));
    ASSERT_EQ(lines.size(), 3u) << r.err;
    // rfind with position 0 tests for a prefix. It is used here because the line goes on with more
    // cells, whereas the line about the start is compared whole.
    EXPECT_EQ(
        lines[0].rfind(name + "the ring of hard wall round the edge is broken at (0,0) (0,1)", 0),
        0u);
    EXPECT_EQ(lines[1], name + "no start (the game puts the player at (1,1))");
    EXPECT_EQ(lines[2].rfind(name + "2400 cells of colours the game does not know", 0), 0u);
    // The same map that fails check still converts to text with exit code 0, each unknown colour
    // printed as '?'.
    ToolRun t = Run("text " + Q(In("green.bmp")));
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
    // The sizes are each one pixel over in one direction. The garbage has 1398 bytes, the exact
    // size of a good 4-bit map, so its length alone does not give it away. The cut file keeps a
    // full header but ends after 646 of its 7200 pixel bytes.
    const Case cases[] = {
        {"wide.bmp", Flat24(61, 40, 0, 0, 0), "Рисунок должен иметь размеры 60х40"},
        {"tall.bmp", Flat24(60, 41, 0, 0, 0), "Рисунок должен иметь размеры 60х40"},
        {"garbage.bmp", std::string(1398, 'x'), "Не удается загрузить файл"},
        {"cut.bmp", Flat24(60, 40, 0, 0, 0).substr(0, 700), "Не удается загрузить файл"},
    };
    // These run parallel to the cases above and must keep the same order.
    const char* reasons[] = {
        "wrong size: 61x40, a level map is 60x40", "wrong size: 60x41, a level map is 60x40",
        "unreadable header: not a bitmap the game reads", "damaged or unsupported picture data"};
    int i = 0;
    for (const Case& c : cases) {
        Write(In(c.name), c.bytes);
        // The index moves on once for each case, outside the loop over commands, so check and text
        // are held to the same reason.
        const std::string start = "delvaro-map: " + In(c.name).string() + ": " + reasons[i++];
        for (const char* command : {"check ", "text "}) {
            ToolRun r = Run(command + Q(In(c.name)));
            EXPECT_EQ(r.code, cli::ExitBadInput) << command << c.name;
            EXPECT_EQ(r.err.rfind(start, 0), 0u) << command << c.name << ": " << r.err;
            EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
        }
    }
    // Even a refused picture has its size reported on standard output.
    ToolRun wide = Run("check " + Q(In("wide.bmp")));
    EXPECT_NE(wide.out.find("size: 61x40"), std::string::npos) << wide.out;
}

// Every input is a regular file of bounded size, refused in one line naming the tool,
// the file and the reason, and never waited on.
TEST_F(MapTool, InputsThatAreNoFilesOrTooLargeAreRefusedInOneLine) {
    fs::create_directory(In("dir.bmp"));
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here,
    // so a tool that simply opened its input would hang the test.
    ASSERT_EQ(::mkfifo(In("fifo.bmp").c_str(), 0600), 0);
    // One byte over the limit: 1048576 + 1 = 1048577, the number the message has to show.
    Write(In("huge.txt"), std::string((1 << 20) + 1, '#'));
    Write(In("huge.bmp"), std::string((1 << 20) + 1, 'B'));
    struct Case {
        std::string file;
        const char* reason;
    };
    // The device is listed because reading it to the end would not finish: it supplies zeros
    // without limit.
    const Case cases[] = {
        {In("no-such.bmp").string(), "no such file"},
        {In("dir.bmp").string(), "not a regular file"},
        {In("fifo.bmp").string(), "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {In("huge.txt").string(), "too large (1048577 bytes; at most 1048576 are read)"},
        {In("huge.bmp").string(), "too large (1048577 bytes; at most 1048576 are read)"},
    };
    const std::string out = Q(In("out.file"));
    for (const Case& c : cases) {
        // Each of the four commands gets each input, so a text file is also given to check and a
        // bitmap name to bmp; the file is refused before its content matters.
        for (const std::string& args : {"bmp " + Q(c.file) + " " + out, "text " + Q(c.file),
                                        "check " + Q(c.file), "png " + Q(c.file) + " " + out}) {
            ToolRun r = Run(args);
            EXPECT_EQ(r.code, cli::ExitBadInput) << args;
            EXPECT_EQ(r.err, "delvaro-map: " + c.file + ": " + c.reason + "\n") << args;
            EXPECT_EQ(r.out, "") << args;
        }
    }
    // All the runs share this output name, so one look at the end shows that none of them created
    // it.
    EXPECT_FALSE(fs::exists(In("out.file")));
}

// A byte order mark is no character of the map; a letter outside ASCII is one character.
TEST_F(MapTool, TextMapsMayStartWithAByteOrderMarkAndCountCharacters) {
    Write(In("bom.txt"), "\xEF\xBB\xBF" + LevelText(1));
    ASSERT_EQ(Run("bmp " + Q(In("bom.txt")) + " " + Q(In("bom.bmp"))).code, 0);
    EXPECT_EQ(Run("text " + Q(In("bom.bmp"))).out, LevelText(1));

    const std::string good = LevelText(1);
    std::string letter = good, longer = good;
    letter.replace(12 * 61 + 20, 1, "ё");  // still 60 characters, 61 bytes
    longer.insert(12 * 61 + 20, "ё");      // 61 characters
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"letter", letter, ": line 13: column 21: 'ё' is not in the legend"},
        {"longer", longer, ": line 13: expected 60 characters, found 61"},
        {"late-bom", good.substr(0, 61) + "\xEF\xBB\xBF" + good.substr(61),
         ": line 2: expected 60 characters, found 61"},
    };
    for (const Case& c : cases) {
        const fs::path file = In(std::string(c.name) + ".txt");
        Write(file, c.text);
        ToolRun r = Run("bmp " + Q(file) + " " + Q(In("out.bmp")));
        EXPECT_EQ(r.code, cli::ExitBadInput) << c.name;
        EXPECT_EQ(r.err.rfind("delvaro-map: " + file.string() + c.error, 0), 0u) << r.err;
    }
}

// More objects of one kind than the game's table holds cannot all be placed.
TEST_F(MapTool, CheckCountsObjectsAgainstTheTables) {
    // Every cell is a stone, 60 * 40 = 2400 of them. The map has neither ring nor start, yet bmp
    // accepts it: judging a level is left to check.
    std::string stones;
    for (int y = 0; y < 40; ++y) stones += std::string(60, 'o') + "\n";
    Write(In("stones.txt"), stones);
    ASSERT_EQ(Run("bmp " + Q(In("stones.txt")) + " " + Q(In("stones.bmp"))).code, 0);
    ToolRun r = Run("check " + Q(In("stones.bmp")));
    EXPECT_EQ(r.code, cli::ExitNo);
    // A search is used because check has other problems to report for this map too. The leading
    // colon and the final newline pin down both ends of the message.
    EXPECT_NE(r.err.find(": 2400 stones, more than the 2204 the game's table holds\n"),
              std::string::npos)
        << r.err;
}

TEST_F(MapTool, HelpVersionAndUnknownOptions) {
    ToolRun version = Run("--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "delvaro-map 0.2.0\n");
    // No x.bmp is made in this test: --help takes precedence over the command, so the exit code is
    // 0 and nothing is said about the file.
    ToolRun help = Run("check x.bmp --help");
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out.rfind("usage: delvaro-map bmp TEXT OUT.bmp [--24]\n", 0), 0u) << help.out;
    EXPECT_EQ(help.err, "");
    ToolRun unknown = Run("check --frob x.bmp");
    EXPECT_EQ(unknown.code, cli::ExitUsage);
    EXPECT_EQ(unknown.err, "delvaro-map: unknown option '--frob' (try 'delvaro-map --help')\n");
    EXPECT_EQ(unknown.out, "");
    const fs::path txt = fs::path(DELVARO_SOURCE_DIR) / "assets/levels/level1.txt";
    // The input is a good level and both names are given, so the option is the one fault; it must
    // stop the run before the output is created.
    ToolRun eight = Run("bmp " + Q(txt) + " " + Q(In("o.bmp")) + " --8");
    EXPECT_EQ(eight.code, cli::ExitUsage);
    EXPECT_EQ(eight.err, "delvaro-map: unknown option '--8' (try 'delvaro-map --help')\n");
    EXPECT_FALSE(fs::exists(In("o.bmp")));
}

TEST_F(MapTool, BadTextFilesNameTheLineAndTheFault) {
    const std::string good = LevelText(1);
    // Gives line i, counted from 0, with its newline.
    auto line = [&](int i) { return good.substr(static_cast<size_t>(i) * 61, 61); };
    // The 41st line repeats a well-formed one, so the number of lines is the single thing wrong
    // with that text.
    std::string shortLine = good, badChar = good, nul = good, invalid = good, lines39,
                lines41 = good + line(1);
    shortLine.erase(7 * 61 + 10, 1);
    badChar[12 * 61 + 20] = 'x';
    nul[12 * 61 + 20] = '\0';
    invalid[12 * 61 + 20] = '\xFF';
    for (int i = 0; i < 39; ++i) lines39 += line(i);
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"short", shortLine, "line 8: expected 60 characters, found 59"},
        {"char", badChar, "line 13: column 21: 'x' is not in the legend"},
        // A NUL byte does not cut the message short; a byte that is no character is
        // shown as its value.
        {"nul", nul, "line 13: column 21: '\\x00' is not in the legend # : . o * b = B + Y V P\n"},
        {"invalid", invalid, "line 13: column 21: '\\xFF' is not in the legend # :"},
        {"39", lines39, "line 40: expected 40 lines, found 39"},
        {"41", lines41, "line 41: more than 40 lines"},
    };
    for (const Case& c : cases) {
        Write(In(std::string(c.name) + ".txt"), c.text);
        ToolRun r = Run("bmp " + Q(In(std::string(c.name) + ".txt")) + " " + Q(In("out.bmp")));
        EXPECT_EQ(r.code, cli::ExitBadInput) << c.name;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << c.name << ": " << r.err;
        // Checked after each run because the cases share the output name, so a leftover is tied to
        // the case that made it.
        EXPECT_FALSE(fs::exists(In("out.bmp"))) << c.name;
    }
}

// A command line the tool cannot run: a line saying what is wrong, then the usage.
TEST_F(MapTool, UsageErrorsSayWhatIsWrongAndExitWithTwo) {
    const fs::path txt = fs::path(DELVARO_SOURCE_DIR) / "assets/levels/level1.txt";
    // Each pair holds the arguments and the expected complaint. Where a real level is named, it
    // keeps a missing file from being the reason. "24" without dashes counts as a third file name,
    // while --24 is a known option given to the wrong command.
    const std::pair<std::string, std::string> cases[] = {
        {"", "which command?"},
        {"frob x", "unknown command 'frob'"},
        {"text", "text takes a file"},
        {"check a b", "unexpected argument 'b'"},
        {"bmp " + Q(txt), "bmp takes two files"},
        {"bmp " + Q(txt) + " " + Q(In("o.bmp")) + " 24", "unexpected argument '24'"},
        {"text " + Q(txt) + " --24", "--24 goes with bmp alone, not text"},
    };
    for (const auto& [args, what] : cases) {
        ToolRun r = Run(args);
        EXPECT_EQ(r.code, cli::ExitUsage) << "'" << args << "'";
        // The first line is compared whole; the usage text has to begin on a later line, hence the
        // newline in the search below.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
                  "delvaro-map: " + what + " (try 'delvaro-map --help')")
            << args;
        EXPECT_NE(r.err.find("\nusage:"), std::string::npos) << args;
    }
}

}  // namespace
}  // namespace delvaro
