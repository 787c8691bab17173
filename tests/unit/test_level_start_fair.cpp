// Every built-in level starts fairly: a player who does nothing for three seconds loses no life.
#include <gtest/gtest.h>

#include "tests/unit/form_fixture.h"

namespace delvaro {
namespace {

// Twenty ticks of the 150 ms clock: three seconds of doing nothing.
constexpr int IdleTicks = 20;

class FairStart : public ::testing::TestWithParam<int> {};

TEST_P(FairStart, DoingNothingForThreeSecondsCostsNoLife) {
    const int level = GetParam();
    testing::FormFixture fx;
    fx.f().NewGame(level, LevelSource::BuiltIn);
    const int32_t startX = fx.w().PlayerX, startY = fx.w().PlayerY;
    for (int tick = 1; tick <= IdleTicks; ++tick) {
        fx.f().Timer1Timer();
        // A lost life shows its message and starts the level again, so the boxes say it all.
        ASSERT_TRUE(fx.platform.boxes.empty())
            << "level " << level << ", tick " << tick << ": " << fx.platform.boxes[0].text;
    }
    EXPECT_EQ(TForm1::ReadCounter(fx.f().Label4), StartingLives);
    EXPECT_EQ(fx.w().LevelNumber, level);
    EXPECT_EQ(fx.w().PlayerX, startX);
    EXPECT_EQ(fx.w().PlayerY, startY);
    EXPECT_EQ(fx.w().Grid[CellIndex(startX, startY)], Player);
}

INSTANTIATE_TEST_SUITE_P(BuiltInLevels, FairStart, ::testing::Range(1, 16),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace delvaro
