// The arrows as the screen and the clock see them: which squares an action paints, and
// which actions stop and restart the clock (a push, a throw, a move of the view).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/unit/level_fixture.h"

namespace delvaro {
namespace {

using testing::FormFixture;
using testing::StartTextLevel;
using testing::WalledMap;

constexpr ShiftState Plain{};
constexpr ShiftState Ctrl{false, true, false};
constexpr ShiftState ShiftOnly{true, false, false};

struct Cell {
    int col, row;
    TilePos tile;
};

std::vector<uint32_t> Snapshot(const TForm1& f) {
    return std::vector<uint32_t>(f.PlayField, f.PlayField + FieldWidth * FieldHeight);
}

// Every pixel outside the given cells is as it was.
void ExpectUnchangedOutside(const TForm1& f, const std::vector<uint32_t>& before,
                            const std::vector<Cell>& cells) {
    int changed = 0;
    for (int y = 0; y < FieldHeight; ++y)
        for (int x = 0; x < FieldWidth; ++x) {
            bool listed = false;
            for (const Cell& c : cells)
                if (x / CellSize == c.col && y / CellSize == c.row) listed = true;
            if (!listed && f.PlayField[y * FieldWidth + x] != before[y * FieldWidth + x]) ++changed;
        }
    EXPECT_EQ(changed, 0) << "pixels changed outside the cells the action draws";
}

// A diamond far from the player, so that a step does not win the level.
std::string MapWith(std::string_view row1, std::string_view row2 = "") {
    return WalledMap({row1, row2, "", ":::::::::::::::::::::::::::::::::::::::::::::::::*"});
}

struct ActionCase {
    const char* name;
    std::string_view row1, row2;  // rows 1 and 2; a string's first character is column 1
    uint16_t key;
    ShiftState mods;
    std::vector<Cell> shows;  // the only squares that change, and what they show
    int clockRestarts;
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const ActionCase& c, std::ostream* os) { *os << c.name; }

class PlayerAction : public ::testing::TestWithParam<ActionCase> {};

TEST_P(PlayerAction, DrawsItsSquaresAndRestartsTheClockAsOften) {
    const ActionCase& c = GetParam();
    FormFixture fx;
    TForm1& f = fx.f();
    StartTextLevel(f, MapWith(c.row1, c.row2));
    const std::vector<uint32_t> before = Snapshot(f);
    const int starts = fx.platform.clockStarts;

    f.FormKeyDown(c.key, c.mods);

    for (const Cell& cell : c.shows)
        EXPECT_TRUE(ShowsTile(fx, cell.col * CellSize, cell.row * CellSize, cell.tile))
            << "cell " << cell.col << "," << cell.row;
    ExpectUnchangedOutside(f, before, c.shows);
    EXPECT_EQ(fx.platform.clockStarts - starts, c.clockRestarts);
    EXPECT_TRUE(f.Timer1.Enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Arrows, PlayerAction,
    ::testing::Values(
        ActionCase{"WalkDigs",
                   ":P:",
                   "",
                   VK_RIGHT,
                   Plain,
                   {{3, 1, TilePlayerRight}, {2, 1, TileBlack}},
                   0},
        ActionCase{"WalkOntoCrate",
                   "PB",
                   "",
                   VK_RIGHT,
                   Plain,
                   {{2, 1, TilePlayerRight}, {1, 1, TileBlack}},
                   0},
        // Column 7 is X 210: the view moves, between a stop and a start of the clock.
        ActionCase{"WalkOntoRecentringColumn",
                   ":::::::P",
                   "",
                   VK_LEFT,
                   Plain,
                   {{7, 1, TilePlayerLeft}, {8, 1, TileBlack}},
                   1},
        ActionCase{"TurnAgainstWall", ":P:", "", VK_UP, Plain, {{2, 1, TilePlayerUp}}, 0},
        ActionCase{"PushStoneLeft",
                   ".oP",
                   "",
                   VK_LEFT,
                   Plain,
                   {{1, 1, TileStone}, {2, 1, TilePlayerLeft}, {3, 1, TileBlack}},
                   1},
        ActionCase{"PushBombRight",
                   "Pb.",
                   "",
                   VK_RIGHT,
                   Plain,
                   {{3, 1, TileBomb}, {2, 1, TilePlayerRight}, {1, 1, TileBlack}},
                   1},
        // The push restarts the clock once; landing on X 210 adds no move of the view.
        ActionCase{"PushOntoRecentringColumn",
                   ":::::.oP",
                   "",
                   VK_LEFT,
                   Plain,
                   {{6, 1, TileStone}, {7, 1, TilePlayerLeft}, {8, 1, TileBlack}},
                   1},
        ActionCase{
            "PushAgainstEarthOnlyTurns", ":oP", "", VK_LEFT, Plain, {{3, 1, TilePlayerLeft}}, 0},
        ActionCase{"ThrowIntoEarth",
                   "P",
                   "",
                   VK_DOWN,
                   Ctrl,
                   {{1, 2, TileBomb}, {1, 1, TilePlayerDown}},
                   1},
        ActionCase{"ThrowIntoEmpty",
                   "P.",
                   "",
                   VK_RIGHT,
                   Ctrl,
                   {{2, 1, TileBomb}, {1, 1, TilePlayerRight}},
                   1},
        ActionCase{
            "ThrowIntoDiamondOnlyTurns", "P*", "", VK_RIGHT, Ctrl, {{1, 1, TilePlayerRight}}, 0},
        ActionCase{"EatCrate",
                   "PB",
                   "",
                   VK_RIGHT,
                   ShiftOnly,
                   {{2, 1, TileBlack}, {1, 1, TilePlayerRight}},
                   0},
        ActionCase{"EatExtraLifeBelow",
                   "P",
                   "+",
                   VK_DOWN,
                   ShiftOnly,
                   {{1, 2, TileBlack}, {1, 1, TilePlayerDown}},
                   0},
        ActionCase{
            "EatEnemyOnlyTurns", "PY", "", VK_RIGHT, ShiftOnly, {{1, 1, TilePlayerRight}}, 0}),
    [](const ::testing::TestParamInfo<ActionCase>& info) { return std::string(info.param.name); });

// Once the player has acted, every arrow until the next tick is ignored outright:
// nothing is drawn, not even a turn, and the clock is left alone.
TEST(PlayerOncePerTick, LaterArrowsDrawNothing) {
    struct Start {
        std::string_view row1;
        uint16_t key;  // the action that uses up the tick
    };
    for (Start s : {Start{":P:", VK_RIGHT}, Start{"P:", VK_LEFT}, Start{"P:", VK_DOWN}}) {
        SCOPED_TRACE(s.key);
        FormFixture fx;
        TForm1& f = fx.f();
        StartTextLevel(f, MapWith(s.row1));
        f.FormKeyDown(s.key, Plain);
        ASSERT_EQ(f.World.MovedThisTick, 1);
        const std::vector<uint32_t> before = Snapshot(f);
        const int starts = fx.platform.clockStarts;
        for (uint16_t key : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN})
            for (ShiftState m : {Plain, Ctrl, ShiftOnly}) f.FormKeyDown(key, m);
        EXPECT_TRUE(Snapshot(f) == before);
        EXPECT_EQ(fx.platform.clockStarts, starts);
        EXPECT_STREQ(f.Label14.Text, "5");
    }
}

// On the last life a step into an enemy is never drawn: the field stays as it was.
TEST(PlayerEnemy, LastLifeStepLeavesTheFieldAsItWas) {
    FormFixture fx;
    TForm1& f = fx.f();
    StartTextLevel(f, MapWith("PY"));
    f.WriteCounter(f.Label4, 1);
    const std::vector<uint32_t> before = Snapshot(f);
    f.FormKeyDown(VK_RIGHT, Plain);
    EXPECT_TRUE(Snapshot(f) == before);
    EXPECT_FALSE(f.Timer1.Enabled);
    EXPECT_EQ(f.World.GameHalted, 1);
}

// Collecting the last diamond ends the level before anything of the step is drawn: the
// next level's squares where the step would have been keep their own tiles.
TEST(PlayerLevelEnd, TheWinningActionIsNeverDrawn) {
    for (ShiftState mods : {Plain, ShiftOnly}) {
        SCOPED_TRACE(mods.Shift ? "eat" : "walk");
        FormFixture fx;
        TForm1& f = fx.f();
        MapPicture next;
        std::string error;
        ASSERT_TRUE(ParseMapText(WalledMap({"o*P"}), next, &error)) << error;
        f.level[1] = next;
        StartTextLevel(f, WalledMap({"P*"}));
        f.FormKeyDown(VK_RIGHT, mods);
        ASSERT_EQ(f.World.LevelNumber, 2);
        EXPECT_TRUE(ShowsTile(fx, 30, 30, TileStone));
        EXPECT_TRUE(ShowsTile(fx, 60, 30, TileDiamond));
        EXPECT_TRUE(ShowsTile(fx, 90, 30, TilePlayerDown));
    }
}

}  // namespace
}  // namespace delvaro
