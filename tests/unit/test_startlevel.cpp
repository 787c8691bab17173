// The level start: the wipe, the scan into grid, tables and counters, the default start,
// the view and caption, and the halted state after an external file fails to load.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/unit/level_fixture.h"
#include "world/map_text.h"

namespace delvaro {
namespace {

using testing::FormFixture;
using testing::StartTextLevel;
using testing::WalledMap;

// Runs startlevel on built-in, text-made and external maps and checks what it leaves in the world,
// the labels, the view and the drawn tiles. Most tests lay out a small map with WalledMap and
// start it with StartTextLevel, then read the state through the form fixture. The external-level
// tests work in a temporary directory of their own: they put a level file there or leave it out,
// start over a level already in play, and check either the loaded map or the halted state.
// Positions are in pixels, 30 to a cell.
TEST(StartLevel, LevelOneAsBuiltIn) {
    FormFixture fx;
    TForm1& f = fx.f();
    f.World.LevelNumber = 1;
    f.startlevel();
    EXPECT_STREQ(f.Label2.Text, "25");
    EXPECT_STREQ(f.Label10.Text, "5");
    EXPECT_STREQ(f.Label11.Text, "12");
    // Column 14, row 3, at 30 pixels a cell.
    EXPECT_EQ(f.World.PlayerX, 420);
    EXPECT_EQ(f.World.PlayerY, 90);
    EXPECT_EQ(f.World.BombTable.Count(), 9);
    EXPECT_EQ(f.World.StoneTable.Count(), 267);
    EXPECT_EQ(f.World.DiamondTable.Count(), 25);
    EXPECT_STREQ(f.Label7.Text, "Уровень 1");
    EXPECT_EQ(f.Label7.Left, (1024 - f.Label7.Width) / 2);
    EXPECT_EQ(f.World.GameHalted, 0);
    EXPECT_TRUE(f.Timer1.Enabled);
    EXPECT_EQ(f.World.BlastPhase, 1);
    EXPECT_FALSE(fx.platform.pointerVisible);
    // The picture is shifted to bring the player to the middle: 92 + 420 = 512, half of the 1024
    // used for the caption, and 294 + 90 = 384 down.
    EXPECT_EQ(f.Image1.Left, 92);
    EXPECT_EQ(f.Image1.Top, 294);
    EXPECT_FALSE(f.Label9.Visible);
    EXPECT_FALSE(f.Gauge1.Visible);
    EXPECT_EQ(f.Gauge1.MaxValue, 60);
    EXPECT_EQ(f.Gauge1.Progress, 59);
    // Slots follow the scan: column by column, each from the top.
    EXPECT_EQ(f.World.StoneTable.Slots[0].X, 60);
    EXPECT_EQ(f.World.StoneTable.Slots[0].Y, 450);
    EXPECT_EQ(f.World.YellowEnemyTable.Slots[0].X, 240);
    EXPECT_EQ(f.World.YellowEnemyTable.Slots[0].Y, 960);
    // The stored heading is up although the tile drawn at the start faces down, as the next test
    // checks.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(f.World.YellowHeading[i], HeadingUp);
}

TEST(StartLevel, EveryCellDrawnAndEnemiesFaceDown) {
    FormFixture fx;
    // WalledMap puts a wall around the rows, so the first character lands in column 1, row 1, at
    // (30, 30). The "o", seventh in its row, is at (210, 30), and the second row is at y = 60.
    StartTextLevel(fx.f(), WalledMap({"P.Y:V*o", "b=B+"}));
    EXPECT_TRUE(ShowsTile(fx, 0, 0, TileHardWall));
    EXPECT_TRUE(ShowsTile(fx, 30, 30, TilePlayerDown));
    EXPECT_TRUE(ShowsTile(fx, 60, 30, TileBlack));
    EXPECT_TRUE(ShowsTile(fx, 90, 30, TileYellowDown));
    EXPECT_TRUE(ShowsTile(fx, 120, 30, TileEarth));
    EXPECT_TRUE(ShowsTile(fx, 150, 30, TileOliveDown));
    EXPECT_TRUE(ShowsTile(fx, 180, 30, TileDiamond));
    EXPECT_TRUE(ShowsTile(fx, 210, 30, TileStone));
    EXPECT_TRUE(ShowsTile(fx, 30, 60, TileBomb));
    EXPECT_TRUE(ShowsTile(fx, 60, 60, TileSoftWall));
    EXPECT_TRUE(ShowsTile(fx, 90, 60, TileBombCrate));
    EXPECT_TRUE(ShowsTile(fx, 120, 60, TileExtraLife));
}

TEST(StartLevel, WithoutAStartThePlayerTakesColumnOneRowOne) {
    FormFixture fx;
    // A diamond where the player is put: it stays counted and in its table.
    StartTextLevel(fx.f(), WalledMap({"*:Y"}));
    TForm1& f = fx.f();
    EXPECT_EQ(f.World.PlayerX, 30);
    EXPECT_EQ(f.World.PlayerY, 30);
    // The grid now says Player here while the counter and the table still hold the diamond, so the
    // three are not to be read as copies of each other.
    EXPECT_EQ(f.World.CellAt(30, 30), Player);
    EXPECT_STREQ(f.Label2.Text, "1");
    EXPECT_EQ(f.World.DiamondTable.Find(30, 30), 0);
    EXPECT_TRUE(ShowsTile(fx, 30, 30, TilePlayerDown));
}

TEST(StartLevel, ASecondStartIsAnEmptyTunnel) {
    FormFixture fx;
    // The first row has its start in column 3, at (90, 30), and the second in column 2, at (60,
    // 60). A row-by-row scan would pick the other one.
    StartTextLevel(fx.f(), WalledMap({"::P:", ":P::"}));
    TForm1& f = fx.f();
    // Column 2 is scanned before column 3: the lower start comes first.
    EXPECT_EQ(f.World.PlayerX, 60);
    EXPECT_EQ(f.World.PlayerY, 60);
    EXPECT_EQ(f.World.CellAt(90, 30), Empty);
    EXPECT_TRUE(ShowsTile(fx, 90, 30, TileBlack));
}

TEST(StartLevel, LivesAndBombsCarryOverEverythingElseIsTheMapsAgain) {
    FormFixture fx;
    TForm1& f = fx.f();
    StartTextLevel(f, WalledMap({"P:*", ":::Y"}));
    // Each value set from here on differs from what a fresh start gives, so the checks can tell a
    // value that was kept from one that was reset.
    f.WriteCounter(f.Label4, 2);
    f.WriteCounter(f.Label14, 1);
    f.World.MovedThisTick = 1;
    f.World.BlastPhase = 0;
    f.World.BlastQueueB.Add(60, 60);
    f.SetClock(false);
    f.startlevel();
    EXPECT_STREQ(f.Label4.Text, "2");
    EXPECT_STREQ(f.Label14.Text, "1");
    EXPECT_STREQ(f.Label2.Text, "1");
    EXPECT_STREQ(f.Label10.Text, "1");
    EXPECT_EQ(f.World.MovedThisTick, 0);
    EXPECT_EQ(f.World.BlastPhase, 1);
    EXPECT_EQ(f.World.BlastQueueB.Count(), 0);
}

TEST(StartLevel, UnknownColoursAndBlackAreEmptyBlackSquares) {
    FormFixture fx;
    TForm1& f = fx.f();
    MapPicture map;
    std::string error;
    ASSERT_TRUE(ParseMapText(WalledMap({"P:::"}), map, &error)) << error;
    // Set takes column and row, so columns 2 to 4 of row 1 are the squares at x = 60, 90 and 120
    // checked below. They held earth until now.
    map.Set(2, 1, 0x008000);  // green: no meaning
    map.Set(3, 1, 0x818080);  // a near miss of gray
    map.Set(4, 1, ClBlack);
    // The picture was edited after parsing, so it goes straight into the level array; level number
    // 1 reads index 0.
    f.level[0] = map;
    f.World.LevelNumber = 1;
    f.startlevel();
    for (int x : {60, 90, 120}) {
        EXPECT_EQ(f.World.CellAt(x, 30), Empty);
        EXPECT_TRUE(ShowsTile(fx, x, 30, TileBlack));
    }
    // The near miss must not count as a stone: colours have to match exactly.
    EXPECT_EQ(f.World.StoneTable.Count(), 0);
}

// Runs each test in a fresh temporary working directory.
class ExternalLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the change below, since the working directory belongs to the whole process
        // and TearDown has to restore it for later tests.
        old_ = std::filesystem::current_path();
        // The process id and the test name keep tests running in parallel apart. A directory left
        // under the same name is deleted first, so no old level file can be picked up.
        dir_ = std::filesystem::temp_directory_path() /
               ("delvaro-start-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        // Leaves the directory before deleting it, so the process is not left standing in one that
        // no longer exists.
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }
    // The name is relative and so lands in the temporary directory. The stream closes on return,
    // so the bytes are on disk before startlevel opens the file.
    static void Write(const char* name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    // A game that had level 1 in play, then asks for external level `number`.
    void StartExternal(FormFixture& fx, int number) {
        TForm1& f = fx.f();
        // This level supplies what a failed start must wipe, one diamond and one yellow enemy, and
        // what it must keep: the player at column 3, row 1, which is the (90, 30) checked after a
        // failure.
        StartTextLevel(f, WalledMap({"::P", "", "*Y"}));
        f.World.ExternalLevels = 1;
        f.World.LevelNumber = number;
        f.SetClock(false);
        f.startlevel();
    }
    void ExpectHaltedAfterFailure(FormFixture& fx, const char* message) {
        TForm1& f = fx.f();
        // An ASSERT, because boxes[0] is read next. It leaves only this helper, not the calling
        // test, which does nothing further after the call.
        ASSERT_EQ(fx.platform.boxes.size(), 1u);
        EXPECT_EQ(fx.platform.boxes[0].text, message);
        EXPECT_EQ(f.World.GameHalted, 1);
        EXPECT_FALSE(f.Timer1.Enabled);
        EXPECT_STREQ(f.Label2.Text, "0");
        EXPECT_STREQ(f.Label10.Text, "0");
        EXPECT_STREQ(f.Label11.Text, "0");
        EXPECT_STREQ(f.Label7.Text, "");
        EXPECT_FALSE(f.Label9.Visible);
        EXPECT_FALSE(f.Gauge1.Visible);
        EXPECT_EQ(f.World.PlayerX, 90);  // the previous level's
        EXPECT_EQ(f.World.PlayerY, 30);
        EXPECT_EQ(f.World.CellAt(90, 30), Empty);  // the world is wiped
        EXPECT_EQ(f.World.DiamondTable.Count(), 0);
        EXPECT_STREQ(f.Label4.Text, "3");
    }

private:
    std::filesystem::path old_, dir_;
};

TEST_F(ExternalLevelTest, AMissingFileHalts) {
    FormFixture fx;
    StartExternal(fx, 1);
    ExpectHaltedAfterFailure(fx, "Не удается загрузить файл");
}

TEST_F(ExternalLevelTest, ADirectoryIsNoLevel) {
    FormFixture fx;
    // The name exists, so a check for existence alone would let it through. It has to end in the
    // same message as a missing file.
    std::filesystem::create_directory("level1.bmp");
    StartExternal(fx, 1);
    ExpectHaltedAfterFailure(fx, "Не удается загрузить файл");
}

TEST_F(ExternalLevelTest, AWrongSizeHaltsWithTheSizeMessage) {
    MapPicture map;
    std::string error;
    ASSERT_TRUE(ParseMapText(WalledMap({"P"}), map, &error)) << error;
    std::vector<uint8_t> bytes = EncodeMap24Bit(map);
    // Byte 18 is the low byte of the width in a BMP header, after the 14-byte file header and the
    // 4-byte header size. With padding, a 24-bit row grows from 180 to 184 bytes, so the data is
    // now too short as well; the size message must still win over the general load failure.
    bytes[18] = 61;  // width 61, with one more pixel per row than the data holds
    Write("level1.bmp", bytes);
    FormFixture fx;
    StartExternal(fx, 1);
    ExpectHaltedAfterFailure(fx, "Рисунок должен иметь размеры 60х40");
}

TEST_F(ExternalLevelTest, AGoodFileLoadsAndLevelNumbersRunPastFifteen) {
    MapPicture map;
    std::string error;
    ASSERT_TRUE(ParseMapText(WalledMap({":::", ":P*"}), map, &error)) << error;
    // Stored at 4 bits a pixel, where the wrong-size test starts from a 24-bit file.
    Write("level16.bmp", EncodeMap4Bit(map));
    FormFixture fx;
    StartExternal(fx, 16);
    TForm1& f = fx.f();
    EXPECT_TRUE(fx.platform.boxes.empty());
    EXPECT_EQ(f.World.GameHalted, 0);
    // The player's place shows that the file was used: the level before had it at (90, 30). The
    // diamond count would not tell, being 1 in both maps.
    EXPECT_EQ(f.World.PlayerX, 60);
    EXPECT_EQ(f.World.PlayerY, 60);
    EXPECT_STREQ(f.Label2.Text, "1");
    EXPECT_STREQ(f.Label7.Text, "Уровень 16");
}

}  // namespace
}  // namespace delvaro
