// What the tick draws where the scenario dumps cannot see it (the crush tiles, debris, the
// way an enemy faces), and the blast queues when they are full.
#include <gtest/gtest.h>

#include <string>

#include "tests/unit/level_fixture.h"

namespace delvaro {
namespace {

using testing::FormFixture;
using testing::StartTextLevel;
using testing::WalledMap;

constexpr TilePos Blank{-1, -1};  // a cell painted black by BlankCell

// The cell at column c, row r shows the tile pixel for pixel (or is all black for Blank).
::testing::AssertionResult Shows(const FormFixture& fx, int c, int r, TilePos tile) {
    for (int dy = 0; dy < CellSize; ++dy)
        for (int dx = 0; dx < CellSize; ++dx) {
            const uint32_t got = fx.FieldPixel(c * CellSize + dx, r * CellSize + dy);
            const uint32_t want = tile.x < 0 ? 0u : fx.AtlasPixel(tile.x + dx, tile.y + dy);
            if (got != want)
                return ::testing::AssertionFailure()
                       << "cell " << c << "," << r << " differs at " << dx << "," << dy;
        }
    return ::testing::AssertionSuccess();
}

// Two tiles of the atlas that a test tells apart must really differ.
bool Differ(const FormFixture& fx, TilePos a, TilePos b) {
    for (int dy = 0; dy < CellSize; ++dy)
        for (int dx = 0; dx < CellSize; ++dx)
            if (fx.AtlasPixel(a.x + dx, a.y + dy) != fx.AtlasPixel(b.x + dx, b.y + dy)) return true;
    return false;
}

struct SimRules : ::testing::Test {
    FormFixture fx;
    TForm1& f = fx.f();
    WorldState& w = fx.w();

    void Start(std::initializer_list<std::string_view> rows) { StartTextLevel(f, WalledMap(rows)); }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) f.Timer1Timer();
    }
};

// ---- the crush tile ---------------------------------------------------------------------

// The crush tile is drawn for the crushing move only: the stone that falls on shows the
// ordinary tile again, while the diamond that lands stays on screen with its crush tile.
// A stone that crushes an extra life shows its ordinary tile.
TEST_F(SimRules, CrushTileIsForTheCrushingMoveOnly) {
    ASSERT_TRUE(Differ(fx, TileStone, TileStoneCrush));
    ASSERT_TRUE(Differ(fx, TileDiamond, TileDiamondCrush));
    Start({"o:*:o", ".:.:.", "Y:V:+", ".::::", ":::::::P"});
    Tick(2);
    EXPECT_TRUE(Shows(fx, 1, 3, TileStoneCrush));
    EXPECT_TRUE(Shows(fx, 3, 3, TileDiamondCrush));
    EXPECT_TRUE(Shows(fx, 1, 2, Blank));
    EXPECT_TRUE(Shows(fx, 3, 2, Blank));
    EXPECT_TRUE(Shows(fx, 5, 3, TileStone));

    Tick();
    EXPECT_TRUE(Shows(fx, 1, 4, TileStone));
    EXPECT_TRUE(Shows(fx, 1, 3, Blank));
    EXPECT_TRUE(Shows(fx, 3, 3, TileDiamondCrush));
    EXPECT_EQ(w.DiamondFalling[0], 0);
}

// ---- debris -------------------------------------------------------------------------------

// Every cell a blast reaches shows debris at once, the diagonal bomb queued for the next
// tick included; the hard wall inside the blast is not redrawn.
TEST_F(SimRules, BlastLeavesDebrisAndHardWalls) {
    Start({"::b::", ":#.b:", ":::b:", ":::::::P"});
    Tick(2);
    for (int c = 2; c <= 4; ++c)
        for (int r = 1; r <= 3; ++r)
            EXPECT_TRUE(Shows(fx, c, r, c == 2 && r == 2 ? TileHardWall : TileDebris))
                << c << "," << r;
    EXPECT_TRUE(Shows(fx, 5, 3, TileEarth));

    Tick();  // the diagonal bomb at 4,3 goes off
    for (int c = 3; c <= 5; ++c)
        for (int r = 2; r <= 4; ++r) EXPECT_TRUE(Shows(fx, c, r, TileDebris)) << c << "," << r;
}

// On the last life a blast that reaches a diamond stops there: the cells before it show
// debris, the diamond and every cell after it keep their pictures.
TEST_F(SimRules, BlastStopsAtTheDiamondItReaches) {
    Start({":b:", ":.:", "*::", ":::::::P"});
    f.WriteCounter(f.Label4, 1);
    Tick(2);
    ASSERT_EQ(w.GameHalted, 1);
    EXPECT_TRUE(Shows(fx, 2, 2, TileDebris));  // the centre
    EXPECT_TRUE(Shows(fx, 1, 3, TileDiamond));
    EXPECT_EQ(w.CellAt(30, 90), Diamond);
    for (auto [c, r] : {std::pair{1, 2}, {1, 1}, {3, 1}, {3, 2}, {3, 3}, {2, 3}})
        EXPECT_TRUE(Shows(fx, c, r, TileEarth)) << c << "," << r;
}

// ---- enemies' faces -------------------------------------------------------------------------

// A blocked enemy shows the direction it has just tried, so one boxed in shows all four in
// turn; a stepping enemy shows its heading in the new cell and leaves its old cell black.
TEST_F(SimRules, EnemiesFaceTheWayTheyTried) {
    Start({"YV:::::::.", ":::::::::Y", ":::::::::::::P"});
    const TilePos yellow[] = {TileYellowUp, TileYellowRight, TileYellowDown, TileYellowLeft,
                              TileYellowUp};
    const TilePos olive[] = {TileOliveUp, TileOliveLeft, TileOliveDown, TileOliveRight,
                             TileOliveUp};
    for (int t = 0; t < 5; ++t) {
        Tick();
        EXPECT_TRUE(Shows(fx, 1, 1, yellow[t])) << "tick " << t + 1;
        EXPECT_TRUE(Shows(fx, 2, 1, olive[t])) << "tick " << t + 1;
        if (t == 0) {
            EXPECT_TRUE(Shows(fx, 10, 1, TileYellowUp));
            EXPECT_TRUE(Shows(fx, 10, 2, Blank));
        }
    }
}

// An enemy that catches the player on the last life turns to face them and stays in its
// own cell; the player's cell is left as it was.
TEST_F(SimRules, CatchingEnemyFacesThePlayer) {
    Start({"YP"});
    f.WriteCounter(f.Label4, 1);
    Tick();
    EXPECT_TRUE(Shows(fx, 1, 1, TileYellowUp));
    Tick();
    ASSERT_EQ(w.GameHalted, 1);
    EXPECT_TRUE(Shows(fx, 1, 1, TileYellowRight));
    EXPECT_TRUE(Shows(fx, 2, 1, TilePlayerDown));
    EXPECT_EQ(w.CellAt(30, 30), YellowEnemy);
    EXPECT_EQ(w.CellAt(60, 30), Player);
}

// ---- full blast queues ----------------------------------------------------------------------

// Fills a queue with blasts at the middle of a block of hard wall, where a blast changes nothing.
void FillWithHarmlessBlasts(ObjectTable& queue) {
    for (int i = 0; i < SlotCapacity; ++i) ASSERT_EQ(queue.Add(20 * CellSize, 20 * CellSize), i);
}

std::string HardBlockAround20() {
    std::string text = WalledMap({":b", ":.", "::::::P"});
    for (int c = 19; c <= 21; ++c)
        for (int r = 19; r <= 21; ++r) text[r * 61 + c] = '#';
    return text;
}

// A bomb that lands while the current queue is full is not queued: it does not go off in
// that tick, stays where it is and still moving, and goes off when it is next handled.
TEST_F(SimRules, LandingOnAFullQueueGoesOffATickLater) {
    StartTextLevel(f, HardBlockAround20());
    Tick();  // the bomb falls to 2,2
    ASSERT_EQ(w.BlastPhase, 0);
    FillWithHarmlessBlasts(w.BlastQueueB);
    Tick();
    EXPECT_EQ(w.CellAt(60, 60), Bomb);
    EXPECT_EQ(w.BombTable.Find(60, 60), 0);
    EXPECT_EQ(w.BombFalling[0], 1);
    EXPECT_EQ(w.BlastQueueB.Count(), 0);
    EXPECT_EQ(w.CellAt(60, 90), Earth);

    Tick();
    EXPECT_EQ(w.BombTable.Count(), 0);
    EXPECT_EQ(w.CellAt(60, 90), Empty);
}

// A bomb on a blast's diagonal whose chain entry finds the other queue full still leaves
// its table and its cell: it vanishes without going off.
TEST_F(SimRules, ChainIntoAFullQueueVanishes) {
    Start({":::", "::b", ":::::::P"});
    ASSERT_EQ(w.BlastPhase, 1);
    FillWithHarmlessBlasts(w.BlastQueueB);
    EXPECT_FALSE(f.exploy(60, 30));
    EXPECT_EQ(w.CellAt(90, 60), Empty);
    EXPECT_EQ(w.BombTable.Count(), 0);
    for (int i = 0; i < SlotCapacity; ++i) ASSERT_EQ(w.BlastQueueB.Slots[i].X, 600) << i;
}

}  // namespace
}  // namespace delvaro
