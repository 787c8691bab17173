// Long runs of ticks and random keys on every built-in level and on a map without its
// wall ring: after every event each table entry must stand on a cell of its own kind.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "assets/embedded.h"
#include "tests/unit/level_fixture.h"

namespace delvaro {
namespace {

using testing::FormFixture;

// Every used slot of a table names a grid cell of that table's kind, inside the grid.
::testing::AssertionResult TablesAgreeWithGrid(const WorldState& w) {
    struct Check {
        const char* name;
        const ObjectTable& table;
        CellKind kind;
    };
    const Check checks[] = {
        {"bomb", w.BombTable, Bomb},
        {"diamond", w.DiamondTable, Diamond},
        {"stone", w.StoneTable, Stone},
        {"yellow", w.YellowEnemyTable, YellowEnemy},
        {"olive", w.OliveEnemyTable, OliveEnemy},
    };
    for (const Check& c : checks) {
        for (int i = 0; i < SlotCapacity; ++i) {
            const Slot s = c.table.Slots[i];
            if (s.X < 0) continue;
            if (!InGrid(s.X, s.Y) || s.X % CellSize || s.Y % CellSize)
                return ::testing::AssertionFailure() << c.name << " slot " << i << " at " << s.X
                                                     << "," << s.Y << " is off the grid";
            if (w.CellAt(s.X, s.Y) != c.kind)
                return ::testing::AssertionFailure()
                       << c.name << " slot " << i << " at " << s.X << "," << s.Y
                       << " stands on kind " << int(w.CellAt(s.X, s.Y));
        }
    }
    if (w.GameHalted == 0 && w.CellAt(w.PlayerX, w.PlayerY) != Player)
        return ::testing::AssertionFailure() << "no player at " << w.PlayerX << "," << w.PlayerY;
    return ::testing::AssertionSuccess();
}

// Plays `events` random events: mostly ticks, with arrows (plain, Ctrl, Shift) between.
// Every box is answered yes; a game that ends is started again.
void Churn(FormFixture& fx, int level, int events, unsigned seed) {
    TForm1& f = fx.f();
    std::mt19937 rng(seed);
    const uint16_t arrows[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};
    for (int e = 0; e < events; ++e) {
        if (f.World.GameHalted) f.NewGame(level, LevelSource::BuiltIn);
        const unsigned r = rng() % 10;
        if (r < 6) {
            f.Timer1Timer();
        } else {
            ShiftState s;
            s.Ctrl = r == 8;
            s.Shift = r == 9;
            if (!f.Timer1.Enabled) f.SetClock(true);
            f.FormKeyDown(arrows[rng() % 4], s);
        }
        ASSERT_TRUE(TablesAgreeWithGrid(f.World)) << "after event " << e << " on level " << level;
        ASSERT_GE(f.World.PlayerX, 0);
    }
}

class BuiltInLevelRun : public ::testing::TestWithParam<int> {};

TEST_P(BuiltInLevelRun, TablesStayConsistent) {
    FormFixture fx;
    const int n = GetParam();
    fx.f().NewGame(n, LevelSource::BuiltIn);
    ASSERT_EQ(fx.f().World.GameHalted, 0);
    ASSERT_TRUE(TablesAgreeWithGrid(fx.f().World));
    Churn(fx, n, 3000, 1000u + static_cast<unsigned>(n));
}

INSTANTIATE_TEST_SUITE_P(Levels, BuiltInLevelRun, ::testing::Range(1, 16),
                         [](const auto& info) { return "level" + std::to_string(info.param); });

// A map without its wall ring: falling objects, blasts, enemies and the player all reach
// the edges of the grid and must treat beyond them as wall.
std::string RinglessMap() {
    std::string text;
    for (int y = 0; y < 40; ++y) {
        std::string row;
        for (int x = 0; x < 60; ++x) {
            const unsigned h = static_cast<unsigned>(x * 7 + y * 13 + (x * y) % 5);
            const char* legend = "..o*bbBVY.:o+";
            row += legend[h % 13];
        }
        text += row + "\n";
    }
    // The start in the top-left corner, open cells around it and bombs in the corners.
    text[0] = 'P';
    text[1 * 61 + 0] = '.';
    text[59] = 'b';
    text[39 * 61 + 59] = 'b';
    text[39 * 61 + 0] = 'o';
    return text;
}

TEST(RinglessMap, LongRunStaysInsideTheGrid) {
    FormFixture fx;
    testing::StartTextLevel(fx.f(), RinglessMap());
    ASSERT_EQ(fx.f().World.PlayerX, 0);
    ASSERT_TRUE(TablesAgreeWithGrid(fx.f().World));
    for (unsigned seed = 1; seed <= 3; ++seed) {
        testing::StartTextLevel(fx.f(), RinglessMap());
        Churn(fx, 1, 2500, seed);
    }
}

TEST(RinglessMap, ArrowsAtTheEdgeOnlyTurn) {
    FormFixture fx;
    testing::StartTextLevel(fx.f(), RinglessMap());
    TForm1& f = fx.f();
    for (uint16_t key : {VK_LEFT, VK_UP}) {
        f.World.MovedThisTick = 0;
        f.FormKeyDown(key, ShiftState{});
        EXPECT_EQ(f.World.PlayerX, 0);
        EXPECT_EQ(f.World.PlayerY, 0);
    }
    for (ShiftState s : {ShiftState{false, true, false}, ShiftState{true, false, false}}) {
        f.World.MovedThisTick = 0;
        f.FormKeyDown(VK_LEFT, s);
        EXPECT_EQ(f.World.PlayerX, 0);
        EXPECT_STREQ(f.Label14.Text, "5");
    }
}

}  // namespace
}  // namespace delvaro
