// A level in play allocates nothing: ticks, blasts, enemies and the player's actions run
// on the fixed tables alone.
#include <gtest/gtest.h>

#include "tests/unit/alloc_counter.h"
#include "tests/unit/level_fixture.h"

namespace delvaro {
namespace {

using testing::AllocationCount;
using testing::FormFixture;

TEST(NoAllocation, TicksAndKeysOnLevelOne) {
    FormFixture fx;
    TForm1& f = fx.f();
    f.World.LevelNumber = 1;
    f.startlevel();
    const uint16_t keys[] = {VK_RIGHT, VK_DOWN, VK_LEFT, VK_UP};
    int checked = 0;
    for (int i = 0; i < 600; ++i) {
        // Only the scripted platform allocates, to record a box; events without one count.
        const size_t boxes = fx.platform.boxes.size();
        const size_t before = AllocationCount();
        if (i % 2)
            f.Timer1Timer();
        else
            f.FormKeyDown(keys[(i / 6) % 4], ShiftState{false, i % 14 == 0, i % 22 == 0});
        if (fx.platform.boxes.size() == boxes) {
            EXPECT_EQ(AllocationCount(), before) << "event " << i;
            ++checked;
        }
        if (f.World.GameHalted) break;
    }
    EXPECT_GT(checked, 100);
}

TEST(NoAllocation, ABlastChainAndEnemies) {
    FormFixture fx;
    TForm1& f = fx.f();
    testing::StartTextLevel(f, testing::WalledMap({
                                   "P.........",
                                   "..b.......",
                                   ":::b......",
                                   "::::b.....",
                                   "..........Y.V",
                               }));
    const size_t before = AllocationCount();
    for (int i = 0; i < 30 && fx.platform.boxes.empty(); ++i) f.Timer1Timer();
    EXPECT_TRUE(fx.platform.boxes.empty());
    EXPECT_EQ(AllocationCount(), before);
}

}  // namespace
}  // namespace delvaro
