// The main window's layout, the view rule, the cell drawing and the focus handlers.
#include <gtest/gtest.h>

#include "tests/unit/form_fixture.h"

namespace delvaro {
namespace {

using testing::FormFixture;

// Checks the form on its own, with no level started: where it places labels, panels and field, and
// how it draws cells and answers focus changes. Each test builds its own FormFixture, so no state
// passes from one test to the next. Layout tests read positions straight after construction, while
// view tests set the player's coordinates by hand and then recentre. Drawing tests rely on the
// source and target rectangles kept in World between calls, so the order of their draws is part of
// what they check.
struct ScreenSize {
    int w, h;
};

class LayoutTest : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(LayoutTest, FiguresHoldOnEveryScreen) {
    const ScreenSize s = GetParam();
    FormFixture fx(s.w, s.h);
    TForm1& f = fx.f();
    EXPECT_EQ(f.Width, s.w);
    EXPECT_EQ(f.Height, s.h);
    EXPECT_EQ(f.World.GameHalted, 1);
    EXPECT_FALSE(f.Timer1.Enabled);

    // The help panel: two texts of four lines from top 27, the Ctrl/Shift text 5 below.
    EXPECT_EQ(f.Label5.Height, 52);
    // The texts stack from top 27: 27 + 52 = 79, and the gap of 5 gives 84.
    EXPECT_EQ(f.Label8.Top, 84);
    EXPECT_EQ(f.Label8.Height, 26);
    // The last text ends at 84 + 26 = 110, which leaves 10 below it inside the panel.
    EXPECT_EQ(f.Panel2.Height, 120);
    EXPECT_EQ(f.ScreenRect(f.Panel2).y, s.h - 120);
    EXPECT_EQ(f.Label12.Left, f.Label8.Left);
    // The upper texts share their outer edges with Label8, so centring Label8 centres the whole
    // block.
    EXPECT_EQ(f.Label5.Left + f.Label5.Width, f.Label8.Left + f.Label8.Width);
    EXPECT_EQ(f.Label8.Left, (s.w - f.Label8.Width) / 2);
    EXPECT_EQ(f.Label1.Left, (s.w - 209) / 2);

    // The title picture between the two panels.
    EXPECT_EQ(f.image2.Left, (s.w - 400) / 2);
    // Integer division drops the odd half: 600 high leaves 139, so the top is 69.
    EXPECT_EQ(f.image2.Top, (s.h - 41 - 120 - 300) / 2);
    EXPECT_TRUE(f.image2.Visible);

    // The play field's first place, before any level.
    EXPECT_EQ(f.Image1.Left, (s.w - 1800) / 2);
    // Either figure may be negative, as the field can be larger than the screen: 800 by 600 gives
    // left -500 and top -260.
    EXPECT_EQ(f.Image1.Top, (s.h - 1200) / 2 + 40);

    // The prompt centred; the counters keep their distance from the right edge.
    EXPECT_STREQ(f.Label7.Text, "Для начала нажмите 'ENTER'!");
    EXPECT_EQ(f.Label7.Left, (s.w - f.Label7.Width) / 2);
    EXPECT_EQ(f.Label11.Left + f.Label11.Width, s.w - 6);
    EXPECT_EQ(f.Label6.Left, s.w - 106);
    EXPECT_EQ(f.Label2.Left, s.w - 103);
    EXPECT_EQ(f.Label10.Left, s.w - 71);
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest,
                         ::testing::Values(ScreenSize{1024, 768}, ScreenSize{1920, 1080},
                                           ScreenSize{800, 600}, ScreenSize{1366, 768}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique within the suite.
                             return std::to_string(info.param.w) + "x" +
                                    std::to_string(info.param.h);
                         });

TEST(Layout, TitleTopIs153On768High) {
    FormFixture fx(1024, 768);
    EXPECT_EQ(fx.f().image2.Top, 153);
    EXPECT_EQ(fx.f().image2.Left, 312);
}

TEST(Layout, HudStartsAsDesigned) {
    FormFixture fx;
    TForm1& f = fx.f();
    EXPECT_STREQ(f.Label3.Text, "Жизни:");
    EXPECT_STREQ(f.Label4.Text, "3");
    EXPECT_STREQ(f.Label13.Text, "Бомбы:");
    EXPECT_STREQ(f.Label14.Text, "5");
    EXPECT_STREQ(f.Label6.Text, "Осталось");
    for (const TLabel* l : {&f.Label2, &f.Label10, &f.Label11}) EXPECT_STREQ(l->Text, "0");
    EXPECT_EQ(f.Label4.FontColour, ClLime);
    EXPECT_EQ(f.Label2.FontColour, ClAqua);
    EXPECT_EQ(f.Label10.FontColour, ClYellow);
    EXPECT_EQ(f.Label11.FontColour, ClOlive);
    EXPECT_TRUE(f.Label6.Underline);
    EXPECT_FALSE(f.Label9.Visible);
    EXPECT_FALSE(f.Gauge1.Visible);
    EXPECT_TRUE(f.Panel2.Visible);
}

struct CentreCase {
    int screenW, screenH, playerX, playerY, left, top;
};

class CentreViewTest : public ::testing::TestWithParam<CentreCase> {};

TEST_P(CentreViewTest, PutsThePlayersCornerOnTheCentreLines) {
    const CentreCase c = GetParam();
    FormFixture fx(c.screenW, c.screenH);
    fx.w().PlayerX = c.playerX;
    fx.w().PlayerY = c.playerY;
    fx.f().CentreViewHorizontal();
    fx.f().CentreViewVertical();
    EXPECT_EQ(fx.f().Image1.Left, c.left);
    EXPECT_EQ(fx.f().Image1.Top, c.top);
}

// The expected corner is half the screen less the player's coordinate: 512 - 420 = 92 and 384 - 90
// = 294. On odd sizes the order of halving shows: -372 - 885 = -1257, where rounding down would
// give -1258.
INSTANTIATE_TEST_SUITE_P(
    Examples, CentreViewTest,
    ::testing::Values(CentreCase{1024, 768, 30, 30, 482, 354},
                      // (1024 - 1770) / 2 = -373 and (768 - 1170) / 2 = -201: even halves.
                      CentreCase{1024, 768, 1770, 1170, -1258, -786},
                      // Negative odd halves truncate toward zero: (1025 - 1770) / 2 = -372.
                      CentreCase{1025, 769, 1770, 1170, -1257, -785},
                      CentreCase{1024, 768, 420, 90, 92, 294}),
    [](const auto& info) {
        // The expected corner stays out of the name because its minus sign would not be allowed
        // there.
        const CentreCase& c = info.param;
        return std::to_string(c.screenW) + "x" + std::to_string(c.screenH) + "_at_" +
               std::to_string(c.playerX) + "_" + std::to_string(c.playerY);
    });

TEST(CentreView, OneAxisAtATime) {
    FormFixture fx;
    fx.w().PlayerX = 420;
    // PlayerY changes as well, so a horizontal recentring that also moved the other axis would
    // have a new place to move to.
    fx.w().PlayerY = 90;
    const int top = fx.f().Image1.Top;
    fx.f().CentreViewHorizontal();
    EXPECT_EQ(fx.f().Image1.Left, 92);
    EXPECT_EQ(fx.f().Image1.Top, top);
}

TEST(Drawing, TileBlackEqualsBlankCell) {
    FormFixture fx;
    TForm1& f = fx.f();
    // Stones go down first, so the zero pixels must come from the two ways of clearing and not
    // from a field that was still empty.
    f.DrawTile(TileStone, 60, 90);
    f.DrawTile(TileStone, 90, 90);
    f.DrawTile(TileBlack, 60, 90);
    f.BlankCell(90, 90);
    for (int r = 0; r < CellSize; ++r)
        for (int c = 0; c < CellSize; ++c) {
            EXPECT_EQ(fx.FieldPixel(60 + c, 90 + r), 0u);
            EXPECT_EQ(fx.FieldPixel(90 + c, 90 + r), 0u);
        }
}

TEST(Drawing, SecondDrawWinsAndNeighboursStayUntouched) {
    FormFixture fx;
    TForm1& f = fx.f();
    f.DrawTile(TileEarth, 30, 30);
    f.DrawTile(TileDiamond, 60, 30);
    f.DrawTile(TileDiamond, 30, 30);
    f.DrawTile(TileYellowDown, 30, 30);
    EXPECT_TRUE(ShowsTile(fx, 30, 30, TileYellowDown));
    EXPECT_TRUE(ShowsTile(fx, 60, 30, TileDiamond));
    // Right and Bottom are the cell's corner plus 30, so the target ends at 60, exactly where the
    // neighbouring diamond begins.
    EXPECT_EQ(f.World.TileTarget.Right, 60);
    EXPECT_EQ(f.World.TileTarget.Bottom, 60);
    EXPECT_EQ(f.World.TileSource.Right, TileYellowDown.x + 30);
}

TEST(Drawing, SourceKeepsItsValueBetweenCalls) {
    FormFixture fx;
    TForm1& f = fx.f();
    f.DrawTile(TileDiamond, 120, 150);
    // Neither Right nor Bottom is touched here, so moving one coordinate of the corner has to be
    // enough to select the other tile. The target also stays from the DrawTile before it.
    f.World.TileSource.Left = 90;  // only Left: the diamond becomes its crush tile
    f.drawitem();
    EXPECT_TRUE(ShowsTile(fx, 120, 150, TileDiamondCrush));
    f.DrawTile(TileStone, 150, 150);
    f.World.TileSource.Top = 120;
    f.drawitem();
    EXPECT_TRUE(ShowsTile(fx, 150, 150, TileStoneCrush));
}

TEST(Drawing, DrawturnDrawsWhateverTheSourceHoldsAtThePlayer) {
    FormFixture fx;
    TForm1& f = fx.f();
    f.World.PlayerX = 240;
    f.World.PlayerY = 300;
    f.SetSource(TileBomb);
    // The place comes from the player's coordinates, but the picture is whatever was set last, so
    // a caller must set the source first.
    f.drawturn();
    EXPECT_EQ(f.World.TileTarget.Left, 240);
    EXPECT_EQ(f.World.TileTarget.Top, 300);
    EXPECT_TRUE(ShowsTile(fx, 240, 300, TileBomb));
}

TEST(Focus, LosingFocusShowsPointerAndStopsClock) {
    FormFixture fx;
    TForm1& f = fx.f();
    // The clock is off after construction, so without this start the later checks for a stopped
    // clock would prove nothing.
    f.SetClock(true);
    f.ApplicationEvents1Activate();
    EXPECT_FALSE(fx.platform.pointerVisible);
    f.ApplicationEvents1Deactivate();
    EXPECT_TRUE(fx.platform.pointerVisible);
    EXPECT_FALSE(f.Timer1.Enabled);
    // The form's own flag and the platform's clock are checked separately, since they must stop
    // together.
    EXPECT_FALSE(fx.platform.clockRunning);
    // Coming back hides the pointer but does not restart the clock.
    f.ApplicationEvents1Activate();
    EXPECT_FALSE(fx.platform.pointerVisible);
    EXPECT_FALSE(f.Timer1.Enabled);
    // The pointer is a state: one show undoes any number of hides.
    f.ApplicationEvents1Activate();
    // Three hides and one show have gone before. A count like that of Win32 ShowCursor would stand
    // at -2 and reach only -1 here, leaving the pointer hidden.
    f.FormClose();
    EXPECT_TRUE(fx.platform.pointerVisible);
}

}  // namespace
}  // namespace delvaro
