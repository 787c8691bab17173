// The additions around the window: the edge-held view and its switch, "Пауза", the title
// screen after a game, and where a message box keeps clear of the player.
#include <gtest/gtest.h>

#include "tests/unit/level_fixture.h"

namespace delvaro {
namespace {

using testing::FormFixture;
using testing::StartTextLevel;
using testing::WalledMap;

constexpr int Hud = 41;

struct HeldCase {
    int32_t centred, field, start, end, want;
};

TEST(HeldAtEdges, FitsCentredElseFollowsUpToTheEdges) {
    const HeldCase cases[] = {
        {-500, 1800, 0, 1920, 60},     // fits across 1920: whole and centred
        {400, 1800, 0, 1920, 60},      // wherever the player is
        {300, 1200, 41, 2119, 480},    // fits under the HUD of 3840 by 2160 at scale 1
        {482, 1800, 0, 1024, 0},       // near the left edge: held there
        {-1258, 1800, 0, 1024, -776},  // near the right edge: held there
        {-300, 1800, 0, 1024, -300},   // in between: the centred corner itself
        {354, 1200, 41, 768, 41},      // near the top: the top row right under the HUD
        {-900, 1200, 41, 768, -432},   // near the bottom: the last row on the last line
        {-200, 1200, 41, 1080, -120},  // 1080 high: held at the bottom
        {41, 1200, 41, 1080, 41},      // exactly at the edge
        {-120, 1200, 41, 1080, -120},  // exactly at the other edge
        {0, 1200, 41, 1241, 41},       // fits exactly
    };
    for (const HeldCase& c : cases)
        EXPECT_EQ(HeldAtEdges(c.centred, c.field, c.start, c.end), c.want)
            << "centred " << c.centred << ", field " << c.field << " on " << c.start << ".."
            << c.end;
}

TEST(BoxTopAwayFrom, TheBoxNeverCoversTheCellWhenEitherSideHasRoom) {
    for (int height : {60, 130, 200, 360})
        for (int y = 0; y + 30 <= 768; y += 7) {
            const IRect cell{497, y, 30, 30};
            const int top = BoxTopAwayFrom(cell, height, 768);
            EXPECT_GE(top, 0);
            EXPECT_LE(top + height, 768);
            const int above = y, below = 768 - y - 30;
            if (above >= height || below >= height) {
                const bool clear = top + height <= y || top >= y + 30;
                EXPECT_TRUE(clear) << "box " << height << " high at " << top << ", cell at " << y;
            }
            // It takes the larger side.
            if (above > below + 1) {
                EXPECT_LT(top, y);
            }
            if (below > above + 1) {
                EXPECT_GT(top, y);
            }
        }
}

// A level start in the edge-held view leaves no black beyond the field's edges where it
// is larger than the window, and shows it whole and centred where it fits.
struct Screen {
    int w, h;
};

class EdgeViewLevels : public ::testing::TestWithParam<Screen> {};

TEST_P(EdgeViewLevels, EveryLevelStartsWithTheFieldCoveringTheWindow) {
    const Screen s = GetParam();
    for (int n = 1; n <= BuiltInLevels; ++n) {
        FormFixture centred(s.w, s.h), edges(s.w, s.h);
        edges.f().View = ViewKind::Edges;
        centred.f().NewGame(n, LevelSource::BuiltIn);
        edges.f().NewGame(n, LevelSource::BuiltIn);
        const TForm1& c = centred.f();
        const TForm1& e = edges.f();
        SCOPED_TRACE("level " + std::to_string(n));
        // The centred view is as it always was; the edge-held one knows where it would be.
        EXPECT_EQ(c.Image1.Left, CentredView(s.w, c.World.PlayerX));
        EXPECT_EQ(c.Image1.Top, CentredView(s.h, c.World.PlayerY));
        EXPECT_EQ(e.CentredLeft, c.Image1.Left);
        EXPECT_EQ(e.CentredTop, c.Image1.Top);
        if (FieldWidth <= s.w) {
            EXPECT_EQ(e.Image1.Left, (s.w - FieldWidth) / 2);
        } else {
            EXPECT_LE(e.Image1.Left, 0);
            EXPECT_GE(e.Image1.Left + FieldWidth, s.w);
        }
        if (FieldHeight <= s.h - Hud) {
            EXPECT_EQ(e.Image1.Top, Hud + (s.h - Hud - FieldHeight) / 2);
        } else {
            EXPECT_LE(e.Image1.Top, Hud);
            EXPECT_GE(e.Image1.Top + FieldHeight, s.h);
        }
        // The player is on screen, below the HUD.
        const IRect p = e.PlayerCellOnScreen();
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x + p.w, s.w);
        EXPECT_GE(p.y, Hud);
        EXPECT_LE(p.y + p.h, s.h);
        // The rules do not see the view.
        EXPECT_EQ(e.World.PlayerX, c.World.PlayerX);
        EXPECT_EQ(edges.platform.clockStarts, centred.platform.clockStarts);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, EdgeViewLevels,
                         ::testing::Values(Screen{1024, 768}, Screen{1920, 1080},
                                           Screen{3840, 2160}, Screen{800, 600}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" +
                                    std::to_string(info.param.h);
                         });

TEST(EdgeView, RecentringFollowsThePlayerUpToTheEdgesAndTheSwitchGoesBothWays) {
    FormFixture fx(1024, 768);
    TForm1& f = fx.f();
    f.NewGame(1, LevelSource::BuiltIn);
    f.SetView(ViewKind::Edges);
    for (int32_t x = 0; x < FieldWidth; x += CellSize) {
        f.World.PlayerX = x;
        f.World.PlayerY = 600;
        f.CentreViewHorizontal();
        f.CentreViewVertical();
        EXPECT_EQ(f.Image1.Left, HeldAtEdges(CentredView(1024, x), FieldWidth, 0, 1024));
        EXPECT_EQ(f.Image1.Top, HeldAtEdges(CentredView(768, 600), FieldHeight, Hud, 768));
        // Switched to the centred view and back: the field jumps to where each view puts it.
        f.SetView(ViewKind::Centred);
        EXPECT_EQ(f.Image1.Left, CentredView(1024, x));
        EXPECT_EQ(f.Image1.Top, CentredView(768, 600));
        f.SetView(ViewKind::Edges);
        EXPECT_GE(f.Image1.Left + x, 0);
        EXPECT_LE(f.Image1.Left + x + CellSize, 1024);
    }
    // Only the axis of a recentring moves.
    f.World.PlayerY = 30;
    f.CentreViewHorizontal();
    EXPECT_EQ(f.Image1.Top, HeldAtEdges(CentredView(768, 600), FieldHeight, Hud, 768));
    f.CentreViewVertical();
    EXPECT_EQ(f.Image1.Top, Hud);
}

// ---- "Пауза" ----------------------------------------------------------------------

TEST(PauseNotice, ComesWithThePlayersPauseAndGoesWithTheClock) {
    FormFixture fx;
    TForm1& f = fx.f();
    // Not on the title screen, by the key or by the focus.
    f.FormKeyDown(VK_PAUSE, {});
    f.ApplicationEvents1Deactivate();
    EXPECT_FALSE(f.PauseNotice.Visible);
    f.ApplicationEvents1Activate();

    StartTextLevel(f, WalledMap({"P::"}));
    EXPECT_FALSE(f.PauseNotice.Visible);
    f.FormKeyDown(VK_PAUSE, {});
    EXPECT_TRUE(f.PauseNotice.Visible);
    // A question answered No keeps the pause, and the notice.
    fx.platform.QueueAnswer(false);
    f.FormKeyDown(VK_ESCAPE, {});
    EXPECT_TRUE(f.PauseNotice.Visible);
    f.FormKeyDown(VK_PAUSE, {});
    EXPECT_FALSE(f.PauseNotice.Visible);
    EXPECT_TRUE(f.Timer1.Enabled);

    // A question while running stops the clock, but that is no pause.
    fx.platform.onBox = [&](const auto&) { EXPECT_FALSE(f.PauseNotice.Visible); };
    fx.platform.QueueAnswer(false);
    f.FormKeyDown(VK_ESCAPE, {});
    fx.platform.onBox = nullptr;
    EXPECT_FALSE(f.PauseNotice.Visible);

    // The focus lost: paused until the pause key, and it says so.
    f.ApplicationEvents1Deactivate();
    EXPECT_TRUE(f.PauseNotice.Visible);
    f.ApplicationEvents1Activate();
    EXPECT_TRUE(f.PauseNotice.Visible);
    EXPECT_FALSE(f.Timer1.Enabled);
    f.FormKeyDown(VK_PAUSE, {});
    EXPECT_FALSE(f.PauseNotice.Visible);

    // A new level starts running, and the notice goes.
    f.FormKeyDown(VK_PAUSE, {});
    fx.platform.QueueAnswer(true);
    f.FormKeyDown(VK_F2, {});
    EXPECT_TRUE(f.Timer1.Enabled);
    EXPECT_FALSE(f.PauseNotice.Visible);
}

// The notice stands along the field's top edge, and moves to the bottom edge rather than
// cover a player who stands up there.
TEST(PauseNotice, NeverCoversThePlayersCell) {
    auto overlaps = [](IRect a, IRect b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    struct Case {
        ViewKind view;
        int row;  // the player's row in a map of P in column 1
        bool atTop;
    };
    for (const Case c : {Case{ViewKind::Edges, 1, false}, Case{ViewKind::Edges, 12, true},
                         Case{ViewKind::Centred, 1, true}}) {
        FormFixture fx;
        TForm1& f = fx.f();
        f.View = c.view;
        std::vector<std::string> rows(c.row - 1, "::");
        rows.push_back("P:");
        StartTextLevel(f, WalledMap(rows));
        f.FormKeyDown(VK_PAUSE, {});
        ASSERT_TRUE(f.PauseNotice.Visible);
        const IRect notice = f.ScreenRect(f.PauseNotice), player = f.PlayerCellOnScreen();
        EXPECT_FALSE(overlaps(notice, player)) << "row " << c.row;
        EXPECT_EQ(notice.y < f.Height / 2, c.atTop) << "row " << c.row;
        EXPECT_GE(notice.y, f.Panel1.Height);
        EXPECT_LE(notice.y + notice.h, f.Height);
    }
}

// ---- the title screen after a game ------------------------------------------------

void ExpectTitleScreen(const TForm1& f) {
    EXPECT_TRUE(f.Panel2.Visible);
    EXPECT_TRUE(f.image2.Visible);
    EXPECT_FALSE(f.Image1.Visible);
    EXPECT_FALSE(f.PauseNotice.Visible);
    EXPECT_STREQ(f.Label7.Text, "Для начала нажмите 'ENTER'!");
    EXPECT_EQ(f.Label7.Left, (f.Width - f.Label7.Width) / 2);
    EXPECT_EQ(f.World.GameHalted, 1);
    EXPECT_FALSE(f.Timer1.Enabled);
}

TEST(TitleAfterGame, ComesBackAfterTheLastLifeAndANewGameTakesItAway) {
    FormFixture fx;
    TForm1& f = fx.f();
    f.TitleAfterGame = true;
    StartTextLevel(f, WalledMap({"P::"}));
    f.WriteCounter(f.Label4, 1);
    f.FormKeyDown(VK_PAUSE, {});  // paused when the life goes: the notice goes too
    fx.platform.QueueAnswer(true);
    f.FormKeyDown(VK_F2, {});
    ASSERT_EQ(fx.platform.boxes.back().text, "Вы проиграли");
    ExpectTitleScreen(f);
    EXPECT_STREQ(f.Label4.Text, "0");
    // F2 and Pause still do nothing there.
    const size_t boxes = fx.platform.boxes.size();
    f.FormKeyDown(VK_F2, {});
    f.FormKeyDown(VK_PAUSE, {});
    EXPECT_EQ(fx.platform.boxes.size(), boxes);
    EXPECT_FALSE(f.Timer1.Enabled);

    fx.platform.QueueAnswer(true);
    f.FormKeyDown(VK_RETURN, {});
    EXPECT_FALSE(f.Panel2.Visible);
    EXPECT_FALSE(f.image2.Visible);
    EXPECT_TRUE(f.Image1.Visible);
    EXPECT_STREQ(f.Label7.Text, "Уровень 1");
    EXPECT_EQ(f.World.GameHalted, 0);
    EXPECT_TRUE(f.Timer1.Enabled);
}

TEST(TitleAfterGame, ComesBackAfterTheLastLevelAndAfterAFailedLoad) {
    {
        FormFixture fx;
        TForm1& f = fx.f();
        f.TitleAfterGame = true;
        StartTextLevel(f, WalledMap({"P::"}), BuiltInLevels);
        ASSERT_TRUE(f.win_check());
        ASSERT_EQ(fx.platform.boxes.back().text,
                  "Поздравляю!!!\r\nВы прошли все уровни!!!\r\nИгра окончена");
        ExpectTitleScreen(f);
    }
    {
        FormFixture fx;
        TForm1& f = fx.f();
        f.TitleAfterGame = true;
        StartTextLevel(f, WalledMap({"P::"}));
        f.World.ExternalLevels = 1;
        f.World.LevelNumber = 987654;  // no such file
        f.SetClock(false);
        f.startlevel();
        ASSERT_EQ(fx.platform.boxes.back().text, "Не удается загрузить файл");
        ExpectTitleScreen(f);
    }
}

TEST(TitleAfterGame, LeftOffTheEndedGameStaysAsDesigned) {
    FormFixture fx;
    TForm1& f = fx.f();
    StartTextLevel(f, WalledMap({"P::"}));
    f.WriteCounter(f.Label4, 1);
    // The focus lost while the last box is open: no pause notice over the ended game.
    fx.platform.onBox = [&](const auto& box) {
        if (!box.question) f.ApplicationEvents1Deactivate();
    };
    fx.platform.QueueAnswer(true);
    f.FormKeyDown(VK_F2, {});
    EXPECT_FALSE(f.Panel2.Visible);
    EXPECT_FALSE(f.image2.Visible);
    EXPECT_TRUE(f.Image1.Visible);
    EXPECT_STREQ(f.Label7.Text, "Уровень 1");
    EXPECT_FALSE(f.PauseNotice.Visible);
}

// ---- where a message box may stand ------------------------------------------------

TEST(PlayerCell, IsWhereTheFieldShowsThePlayerWhileALevelIsOnScreen) {
    FormFixture fx(1024, 768);
    TForm1& f = fx.f();
    f.TitleAfterGame = true;
    EXPECT_EQ(f.PlayerCellOnScreen().w, 0);  // the title screen
    // A stone falls onto the player: the message comes with the player's cell known.
    IRect during{0, 0, 0, 0};
    fx.platform.onBox = [&](const auto&) { during = f.PlayerCellOnScreen(); };
    StartTextLevel(f, WalledMap({":o:", ":.:", ":P:"}));
    const IRect before = f.PlayerCellOnScreen();
    EXPECT_EQ(before.x, f.Image1.Left + 60);
    EXPECT_EQ(before.y, f.Image1.Top + 90);
    EXPECT_EQ(before.w, CellSize);
    for (int i = 0; i < 4 && fx.platform.boxes.empty(); ++i) f.Timer1Timer();
    ASSERT_FALSE(fx.platform.boxes.empty());
    EXPECT_EQ(fx.platform.boxes.back().text, "На голову упал камень\r\nПопробуйте еще раз");
    EXPECT_EQ(during.x, before.x);
    EXPECT_EQ(during.y, before.y);
    EXPECT_EQ(during.w, CellSize);
}

}  // namespace
}  // namespace delvaro
