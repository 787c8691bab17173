// The editor's map file: opened by its name's ending, saved in the same form and read back
// alike, a new file started, and a save that fails halfway leaving the old file whole.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "editor/map_file.h"
#include "editor/model.h"
#include "tests/unit/file_helpers.h"
#include "tests/unit/tool_fixture.h"
#include "world/bmp_reader.h"
#include "world/map_text.h"

namespace delvaro::editor {
namespace {

namespace fs = std::filesystem;

class EditorFiles : public ScratchFolder {
protected:
    std::string In(const std::string& name) const { return (dir_ / name).string(); }
    // The files in the folder, to see that no temporary file is left behind.
    int FileCount() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir_)) n += e.is_regular_file();
        return n;
    }
};

// A map with every kind on it.
MapPicture Painted() {
    EditorModel m;
    const CellKind kinds[] = {Empty,     Stone,     Bomb,        Diamond,    SoftWall,
                              BombCrate, ExtraLife, YellowEnemy, OliveEnemy, HardWall};
    int x = 2;
    for (CellKind k : kinds) m.PaintLine(x, 2, x, 30, k), x += 3;
    m.Paint(50, 20, Player);
    return m.Map();
}

bool SameMap(const MapPicture& a, const MapPicture& b) {
    for (int y = 0; y < GridRows; ++y)
        for (int x = 0; x < GridColumns; ++x)
            if (a.At(x, y) != b.At(x, y)) return false;
    return true;
}

TEST(EditorFileNames, TheEndingChoosesTheForm) {
    const std::pair<const char*, MapFormat> cases[] = {
        {"level1.bmp", MapFormat::Bitmap}, {"A/B.BMP", MapFormat::Bitmap},
        {"x.Bmp", MapFormat::Bitmap},      {"mine.txt", MapFormat::Text},
        {"mine", MapFormat::Text},         {"bmp", MapFormat::Text},
        {"a.bmp.txt", MapFormat::Text}};
    for (const auto& [name, format] : cases) EXPECT_EQ(FormatOfName(name), format) << name;
}

TEST_F(EditorFiles, SavedMapsReadBackTheSameInBothForms) {
    const MapPicture map = Painted();
    for (const char* name : {"round.bmp", "round.txt"}) {
        std::string error;
        ASSERT_TRUE(SaveMapFile(In(name), map, &error)) << error;
        MapPicture back;
        bool existed = false;
        ASSERT_TRUE(LoadMapFile(In(name), &back, &existed, &error)) << name << ": " << error;
        EXPECT_TRUE(existed);
        EXPECT_TRUE(SameMap(map, back)) << name;
    }
    // The bitmap is the 1,398-byte 16-colour form the game reads, the text the legend.
    const std::string bmp = Slurp(In("round.bmp"));
    ASSERT_EQ(bmp.size(), 1398u);
    MapPicture read;
    EXPECT_EQ(
        ReadMapBitmap(reinterpret_cast<const uint8_t*>(bmp.data()), bmp.size(), bmp.size(), read),
        BmpStatus::Ok);
    EXPECT_TRUE(SameMap(map, read));
    EXPECT_EQ(Slurp(In("round.txt")), MapToText(map));
    EXPECT_EQ(FileCount(), 2) << "no temporary file is left";
}

TEST_F(EditorFiles, AMissingFileStartsAsTheNewMapAndABadOneIsRefused) {
    MapPicture map;
    bool existed = true;
    std::string error;
    ASSERT_TRUE(LoadMapFile(In("new.bmp"), &map, &existed, &error));
    EXPECT_FALSE(existed);
    EXPECT_TRUE(SameMap(map, NewMap()));
    EXPECT_FALSE(fs::exists(In("new.bmp"))) << "opening creates nothing";

    Write(In("bad.txt"), "not a map\n");
    EXPECT_FALSE(LoadMapFile(In("bad.txt"), &map, &existed, &error));
    EXPECT_TRUE(existed);
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    Write(In("bad.bmp"), "BM not really");
    EXPECT_FALSE(LoadMapFile(In("bad.bmp"), &map, &existed, &error));
    fs::create_directory(In("folder.bmp"));
    EXPECT_FALSE(LoadMapFile(In("folder.bmp"), &map, &existed, &error));
}

// Saves the map in a child process that may write files of at most `limit` bytes, as a
// full disk would stop it; the child's exit status is 0 when the save said it failed.
int SaveWithFileLimit(const std::string& path, const MapPicture& map, rlim_t limit) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing
        rlimit r{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &r);
        std::string error;
        const bool saved = SaveMapFile(path, map, &error);
        ::_exit(!saved && !error.empty() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(EditorFiles, AFailedSaveLeavesTheOldFileWholeAndSaysWhy) {
    // Both forms, each written over an old file by a save that runs out of room halfway.
    for (const char* name : {"keep.txt", "keep.bmp"}) {
        SCOPED_TRACE(name);
        const std::string old = std::string(600, 'x');
        Write(In(name), old);
        ::chmod(In(name).c_str(), 0640);
        EXPECT_EQ(SaveWithFileLimit(In(name), Painted(), 700), 0) << "the save said it failed";
        EXPECT_EQ(Slurp(In(name)), old);
    }
    EXPECT_EQ(FileCount(), 2) << "the half-written files are removed";

    // A folder that is not there: nothing can be made, and the reason is given.
    std::string error;
    EXPECT_FALSE(SaveMapFile(In("no/such/folder.bmp"), Painted(), &error));
    EXPECT_FALSE(error.empty());

    // A save that works keeps the file's permissions.
    ASSERT_TRUE(SaveMapFile(In("keep.txt"), Painted(), &error)) << error;
    struct stat st;
    ASSERT_EQ(::stat(In("keep.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

}  // namespace
}  // namespace delvaro::editor
