// The level editor's model: strokes, lines and rectangles, undo and redo, the guarded
// ring, the one start, and the counts and problems it keeps.
#include <gtest/gtest.h>

#include "editor/model.h"
#include "world/map_text.h"

namespace delvaro::editor {
namespace {

int Count(const EditorModel& m, CellKind kind) { return m.Facts().counts[kind]; }

TEST(EditorModel, ANewMapIsEarthInsideTheRingWithTheStartAtOneOne) {
    EditorModel m;
    EXPECT_EQ(Count(m, HardWall), 196);
    EXPECT_EQ(Count(m, Earth), 2203);
    EXPECT_EQ(Count(m, Player), 1);
    EXPECT_EQ(m.KindAt(1, 1), Player);
    EXPECT_TRUE(m.Facts().Sound());
    EXPECT_FALSE(m.Modified());
    EXPECT_FALSE(m.CanUndo());
}

TEST(EditorModel, TheRingTakesOnlyHardWall) {
    EditorModel m;
    // A table of edge cells and what is painted there.
    struct Case {
        int x, y;
        CellKind kind;
    } cases[] = {{0, 0, Earth},   {59, 0, Diamond}, {0, 39, Empty},
                 {59, 39, Stone}, {30, 0, Player},  {0, 20, YellowEnemy}};
    for (const Case& c : cases) {
        EXPECT_FALSE(m.Paint(c.x, c.y, c.kind)) << c.x << "," << c.y;
        EXPECT_EQ(m.KindAt(c.x, c.y), HardWall);
    }
    EXPECT_FALSE(m.Paint(-1, 5, Earth));
    EXPECT_FALSE(m.Paint(60, 5, Earth));
    EXPECT_FALSE(m.CanUndo()) << "refused paints leave nothing to undo";
    EXPECT_FALSE(m.Modified());
    // A line and a rectangle across the edge paint only the inside.
    m.PaintLine(0, 5, 59, 5, Stone);
    EXPECT_EQ(Count(m, Stone), 58);
    m.FillRect(0, 0, 59, 39, Empty);
    EXPECT_EQ(Count(m, HardWall), 196);
    EXPECT_EQ(Count(m, Empty), 58 * 38);
}

TEST(EditorModel, HardWallMendsABrokenRing) {
    MapPicture map = NewMap();
    map.Set(10, 0, ClMaroon);
    map.Set(0, 7, ClBlack);
    EditorModel m(map);
    EXPECT_EQ(m.Facts().ringGaps.size(), 2u);
    EXPECT_FALSE(m.Facts().Sound());
    EXPECT_FALSE(m.Paint(10, 0, Diamond));
    EXPECT_TRUE(m.Paint(10, 0, HardWall));
    EXPECT_TRUE(m.Paint(0, 7, HardWall));
    EXPECT_TRUE(m.Facts().ringGaps.empty());
    EXPECT_TRUE(m.Facts().Sound());
}

TEST(EditorModel, PlacingTheStartMovesItAndUndoPutsItBack) {
    EditorModel m;
    m.Paint(20, 10, Player);
    EXPECT_EQ(m.KindAt(20, 10), Player);
    EXPECT_EQ(m.KindAt(1, 1), LeftBehindByStart);
    ASSERT_EQ(m.Facts().starts.size(), 1u);
    EXPECT_EQ(m.Facts().starts[0], (MapCell{20, 10}));
    // A drag with the start leaves it at the drag's end, one start all along.
    m.PaintLine(5, 5, 9, 5, Player);
    EXPECT_EQ(Count(m, Player), 1);
    EXPECT_EQ(m.KindAt(9, 5), Player);
    // A rectangle of starts is one start, at the corner the drag ended on.
    m.FillRect(30, 30, 33, 32, Player);
    EXPECT_EQ(Count(m, Player), 1);
    EXPECT_EQ(m.KindAt(33, 32), Player);
    ASSERT_TRUE(m.Undo());
    EXPECT_EQ(m.KindAt(9, 5), Player);
    ASSERT_TRUE(m.Undo());
    EXPECT_EQ(m.KindAt(20, 10), Player);
    ASSERT_TRUE(m.Undo());
    EXPECT_EQ(m.KindAt(1, 1), Player);
    EXPECT_EQ(m.KindAt(20, 10), Earth);
    EXPECT_FALSE(m.Modified());
}

TEST(EditorModel, PaintingTheStartOverClearsExtraStartsFromAFile) {
    MapPicture map = NewMap();
    map.Set(5, 5, ClLime);
    map.Set(6, 6, ClLime);
    EditorModel m(map);
    EXPECT_EQ(m.Facts().starts.size(), 3u);
    m.Paint(6, 6, Player);
    EXPECT_EQ(Count(m, Player), 1);
    EXPECT_EQ(m.KindAt(6, 6), Player);
}

TEST(EditorModel, AStrokeUndoesAndRedoesAsOne) {
    EditorModel m;
    m.BeginStroke();
    m.Paint(3, 3, Stone);
    m.PaintLine(3, 3, 8, 3, Stone);
    m.Paint(3, 3, Diamond);  // a cell painted twice in one stroke
    m.EndStroke();
    EXPECT_EQ(Count(m, Stone), 5);
    EXPECT_EQ(Count(m, Diamond), 1);
    EXPECT_TRUE(m.Modified());
    ASSERT_TRUE(m.Undo());
    EXPECT_EQ(Count(m, Stone), 0);
    EXPECT_EQ(Count(m, Diamond), 0);
    EXPECT_EQ(m.KindAt(3, 3), Earth);
    EXPECT_FALSE(m.Modified());
    EXPECT_FALSE(m.Undo());
    ASSERT_TRUE(m.Redo());
    EXPECT_EQ(Count(m, Stone), 5);
    EXPECT_EQ(m.KindAt(3, 3), Diamond);
    EXPECT_FALSE(m.Redo());
}

TEST(EditorModel, ANewStrokeAfterUndoDropsTheRedoAndTheSavedMapIsRemembered) {
    EditorModel m;
    m.Paint(2, 2, Stone);
    m.Paint(3, 2, Stone);
    m.MarkSaved();
    EXPECT_FALSE(m.Modified());
    m.Undo();
    EXPECT_TRUE(m.Modified());
    m.Redo();
    EXPECT_FALSE(m.Modified()) << "redo comes back to the saved map";
    m.Undo();
    m.Paint(10, 10, Bomb);
    EXPECT_FALSE(m.CanRedo());
    EXPECT_TRUE(m.Modified());
    m.Undo();
    EXPECT_TRUE(m.Modified()) << "the saved map can no longer be reached";
    // Painting a cell with the kind it holds is no change at all.
    EditorModel same;
    same.Paint(5, 5, Earth);
    EXPECT_FALSE(same.CanUndo());
    EXPECT_FALSE(same.Modified());
}

TEST(EditorModel, LinesAreUnbrokenAndRectanglesTakeEitherCornerFirst) {
    EditorModel m;
    m.PaintLine(2, 2, 12, 6, Empty);  // a shallow diagonal
    EXPECT_EQ(Count(m, Empty), 11) << "one cell per column";
    for (int x = 2; x <= 12; ++x) {
        int inColumn = 0;
        for (int y = 0; y < GridRows; ++y) inColumn += m.KindAt(x, y) == Empty;
        EXPECT_EQ(inColumn, 1) << "column " << x;
    }
    m.Undo();
    m.PaintLine(20, 30, 20, 10, SoftWall);  // upwards
    EXPECT_EQ(Count(m, SoftWall), 21);
    m.FillRect(40, 20, 35, 15, Diamond);  // lower right corner first
    EXPECT_EQ(Count(m, Diamond), 36);
    EXPECT_EQ(m.KindAt(35, 15), Diamond);
    EXPECT_EQ(m.KindAt(40, 20), Diamond);
}

TEST(EditorModel, TheFactsFollowEveryChange) {
    EditorModel m;
    EXPECT_EQ(m.Facts().awakeEnemies, 0);
    m.Paint(10, 10, YellowEnemy);
    m.Paint(20, 10, OliveEnemy);
    EXPECT_EQ(m.Facts().awakeEnemies, 0) << "enemies buried in earth sleep";
    m.Paint(11, 10, Empty);
    EXPECT_EQ(m.Facts().awakeEnemies, 1);
    m.Paint(20, 9, Empty);
    EXPECT_EQ(m.Facts().awakeEnemies, 2);
    m.Undo();
    EXPECT_EQ(m.Facts().awakeEnemies, 1);
    // Removing the start is a problem the facts tell at once.
    m.Paint(1, 1, Earth);
    EXPECT_TRUE(m.Facts().starts.empty());
    EXPECT_FALSE(m.Facts().Sound());
    m.Undo();
    EXPECT_TRUE(m.Facts().Sound());
}

TEST(MapFacts, AnOverfullTableIsAProblem) {
    // Stones in every inside cell: more than a table holds only when the ring is gone too.
    MapPicture map;
    for (int y = 0; y < GridRows; ++y)
        for (int x = 0; x < GridColumns; ++x) map.Set(x, y, ClGray);
    const MapFacts f = FactsOfMap(map);
    EXPECT_EQ(f.counts[Stone], 2400);
    ASSERT_EQ(f.overfull.size(), 1u);
    EXPECT_EQ(f.overfull[0], Stone);
    EXPECT_EQ(f.ringGaps.size(), 196u);
    EXPECT_TRUE(f.starts.empty());
    EXPECT_FALSE(f.Sound());
    // An unknown colour is counted apart and makes a problem too.
    MapPicture odd = NewMap();
    odd.Set(4, 4, 0x123456);
    const MapFacts g = FactsOfMap(odd);
    ASSERT_EQ(g.unknown.size(), 1u);
    EXPECT_EQ(g.unknown[0], (MapCell{4, 4}));
    EXPECT_FALSE(g.Sound());
}

}  // namespace
}  // namespace delvaro::editor
