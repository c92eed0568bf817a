/*
 * Checks the clock readings that the toolbox derives from a millisecond count. A tick is 16 ms,
 * obtained by shifting right by 4, and the foundation's hooks read the same ticks once the
 * platform hooks are installed. WideMillisecondClock extends the 32-bit count to 64 bits; its
 * result depends on the reading before, so the order of the Advance calls matters.
 */
#include <vector>

#include "foundation/hooks/FoundationHooks.h"
#include "foundation/timers/Ticks.h"
#include "platform/PlatformHooks.h"
#include "platform/toolbox/ToolboxTime.h"
#include "platform/toolbox/WideClock.h"
#include "tests/support/platform/ToolboxTestSupport.h"
#include "winsys/api/WinUser.h"
#include "winsys/control/WinsysControl.h"

namespace {

using test_support::ToolboxTest;

TEST_F(ToolboxTest, TicksAreTheMillisecondCountShiftedByFour) {
    // The test clock starts at 1000 ms: 1000 >> 4 is 62, and both 1015 and 1016 give 63.
    EXPECT_EQ(ReadTickCount(), 1000u >> 4);
    AdvanceClock(15);
    EXPECT_EQ(ReadTickCount(), 1015u >> 4);
    AdvanceClock(1);
    EXPECT_EQ(ReadTickCount(), 1016u >> 4);
    EXPECT_EQ(ReadSecondsSinceStart(), 1u);
    EXPECT_EQ(DoubleClickInterval(), 20u);
}

TEST_F(ToolboxTest, TheProgramClockAndTheInputTicksCountPlatformTicks) {
    InstallPlatformHooks();
    AdvanceClock(5000);
    // 1000 ms at the start plus 5000 make 6000, which is tick 375.
    EXPECT_EQ(CurrentTick(), 6000u >> 4);
    EXPECT_EQ(GetFoundationHooks().input.getTicks(), 6000u >> 4)
        << "handlers' idle times and tooltips read these";
    EXPECT_EQ(GetFoundationHooks().alerts.readTickCount(), 6000u >> 4)
        << "the failure alert's repeat rule reads these";
    GetFoundationHooks().alerts.beep();
    EXPECT_EQ(RecordedBeeps(), std::vector<UINT>{MB_OK});
}

TEST(WideClockTest, KeepsCountingAcrossTheMillisecondWrap) {
    WideMillisecondClock clock;
    EXPECT_EQ(clock.Advance(0xFFFFFFF0u), 0xFFFFFFF0u);
    // The reading falls from just below 2^32 to 0x20, which counts as a wrap: 2^32 is added, and
    // the result lies 48 ms after the first.
    uint64_t after = clock.Advance(0x20u);
    EXPECT_EQ(after, 0x100000020u);
    // Ticks of 16 ms then run past 2^28 instead of falling back to 0, so the tick
    // comparison still sees time moving on.
    auto before = static_cast<uint32_t>(0xFFFFFFF0u >> 4);
    auto later = static_cast<uint32_t>(after >> 4);
    EXPECT_EQ(later, 0x10000002u);
    EXPECT_TRUE(TickIsBefore(before, later));
}

TEST(WideClockTest, AClockThatStepsBackStartsAfresh) {
    WideMillisecondClock clock;
    clock.Advance(5000);
    EXPECT_EQ(clock.Advance(7000), 7000u);
    // A fall from 7000 to 1000 is no wrap, so the clock takes the new reading as it is and does
    // not return 2^32 + 1000.
    EXPECT_EQ(clock.Advance(1000), 1000u);
    EXPECT_EQ(clock.Advance(1016), 1016u);
}

}  // namespace
