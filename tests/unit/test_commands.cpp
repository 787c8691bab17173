// The end of the built-in levels: a level won before 15 goes on, the won level 15 ends
// the game one level past it; and counters below zero count as nothing left.
#include <gtest/gtest.h>

#include <string>

#include "tests/unit/level_fixture.h"
#include "world/map_text.h"

namespace delvaro {
namespace {

using testing::FormFixture;
using testing::StartTextLevel;
using testing::WalledMap;

// The player with one diamond to its right: Right wins the level.
const std::string OneDiamond = WalledMap({"P*"});
// What a following built-in level holds in these tests, so that they do not depend on
// the shipped maps.
const std::string NextMap = WalledMap({"", "", ":::P", ":::::*"});

struct LastLevelCase {
    int level;
    const char* message;
    int levelAfter;
    int haltedAfter;
    bool clockAfter;
    const char* captionAfter;
};

class BuiltInEnd : public ::testing::TestWithParam<LastLevelCase> {};

TEST_P(BuiltInEnd, WinningTheLevel) {
    const LastLevelCase& c = GetParam();
    FormFixture fx;
    TForm1& f = fx.f();
    if (c.level < 15) {
        std::string error;
        ASSERT_TRUE(ParseMapText(NextMap, f.level[c.level], &error)) << error;
    }
    StartTextLevel(f, OneDiamond, c.level);
    ASSERT_EQ(f.World.GameHalted, 0);

    f.FormKeyDown(VK_RIGHT, ShiftState{});

    ASSERT_EQ(fx.platform.boxes.size(), 1u);
    EXPECT_FALSE(fx.platform.boxes[0].question);
    EXPECT_EQ(fx.platform.boxes[0].text, c.message);
    EXPECT_EQ(f.World.LevelNumber, c.levelAfter);
    EXPECT_EQ(f.World.GameHalted, c.haltedAfter);
    EXPECT_EQ(f.Timer1.Enabled, c.clockAfter);
    EXPECT_STREQ(f.Label7.Text, c.captionAfter);
    EXPECT_STREQ(f.Label4.Text, "3");
    EXPECT_STREQ(f.Label14.Text, "5");
}

INSTANTIATE_TEST_SUITE_P(
    Levels, BuiltInEnd,
    ::testing::Values(
        // Level 14 won: the congratulation, then level 15 in play.
        LastLevelCase{14, "Поздравляю!!!\r\nВы прошли Уровень 14!\r\nДля продолжения нажмите 'OK'",
                      15, 0, true, "Уровень 15"},
        // Level 15 won: the game is complete, one level past the last, the caption kept.
        LastLevelCase{15, "Поздравляю!!!\r\nВы прошли все уровни!!!\r\nИгра окончена", 16, 1, false,
                      "Уровень 15"}),
    [](const ::testing::TestParamInfo<LastLevelCase>& info) {
        return "Level" + std::to_string(info.param.level);
    });

TEST(GameComplete, RefusesRestartAndPauseUntilANewGame) {
    FormFixture fx;
    TForm1& f = fx.f();
    StartTextLevel(f, OneDiamond, 15);
    f.FormKeyDown(VK_RIGHT, ShiftState{});
    ASSERT_EQ(f.World.GameHalted, 1);

    // No answer is queued: a question would throw.
    f.FormKeyDown(VK_F2, ShiftState{});
    f.FormKeyDown(VK_PAUSE, ShiftState{});
    EXPECT_EQ(fx.platform.boxes.size(), 1u);
    EXPECT_FALSE(f.Timer1.Enabled);
    EXPECT_EQ(f.World.LevelNumber, 16);

    // A new game sets the level back to 1.
    fx.platform.QueueAnswer(true);
    std::string error;
    ASSERT_TRUE(ParseMapText(NextMap, f.level[0], &error)) << error;
    f.FormKeyDown(VK_RETURN, ShiftState{});
    EXPECT_EQ(f.World.LevelNumber, 1);
    EXPECT_EQ(f.World.GameHalted, 0);
    EXPECT_STREQ(f.Label7.Text, "Уровень 1");
}

// A counter below zero counts as none left: the level is won as if it were zero.
TEST(WinCheck, CounterBelowZeroCountsAsNone) {
    for (TLabel TForm1::*counter : {&TForm1::Label2, &TForm1::Label10, &TForm1::Label11}) {
        FormFixture fx;
        TForm1& f = fx.f();
        std::string error;
        ASSERT_TRUE(ParseMapText(NextMap, f.level[1], &error)) << error;
        StartTextLevel(f, WalledMap({"P"}), 1);
        f.WriteCounter(f.*counter, -1);
        EXPECT_TRUE(f.win_check());
        EXPECT_EQ(f.World.LevelNumber, 2);
    }
}

}  // namespace
}  // namespace delvaro
