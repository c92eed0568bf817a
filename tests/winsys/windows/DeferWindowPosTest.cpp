/*
 * Tests that window moves collected in a deferred set take effect together at EndDeferWindowPos,
 * and that a set is gone once it has been ended or an entry has failed. DeferWindowPos returns the
 * handle to use next, so the tests carry its result from call to call.
 */
#include "tests/support/winsys/WinsysFixture.h"

namespace {

RECT RectOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

}  // namespace

TEST_F(WinsysTest, DeferredPositionsApplyTogetherAndTheLastEntryOfAWindowWins) {
    HWND first = MakeWindow(WS_POPUP, 0, 0, 50, 50);
    HWND second = MakeWindow(WS_POPUP, 100, 0, 50, 50);
    HDWP positions = BeginDeferWindowPos(2);
    ASSERT_NE(positions, nullptr);
    positions = DeferWindowPos(positions, first, nullptr, 10, 10, 60, 60, SWP_NOZORDER);
    positions = DeferWindowPos(positions, second, nullptr, 200, 20, 30, 30, SWP_NOZORDER);
    // This third entry exceeds the count of 2 given at the start, which is a hint and not a limit.
    // It replaces the first entry, hence 15 + 70 = 85 below.
    positions = DeferWindowPos(positions, first, nullptr, 15, 15, 70, 70, SWP_NOZORDER);
    ASSERT_NE(positions, nullptr);
    EXPECT_EQ(RectOf(first).left, 0) << "nothing moves before the end";
    EXPECT_TRUE(EndDeferWindowPos(positions));
    EXPECT_EQ(RectOf(first).left, 15);
    EXPECT_EQ(RectOf(first).right, 85);
    EXPECT_EQ(RectOf(second).left, 200);
    EXPECT_EQ(RectOf(second).bottom, 50);
    EXPECT_FALSE(EndDeferWindowPos(positions)) << "a set ends once";
}

TEST_F(WinsysTest, AnInvalidWindowFreesTheDeferredSet) {
    HWND window = MakeWindow(WS_POPUP, 0, 0, 50, 50);
    HDWP positions = BeginDeferWindowPos(1);
    positions = DeferWindowPos(positions, window, nullptr, 5, 5, 10, 10, SWP_NOZORDER);
    // The old handle is kept because the failing call returns null, and ending it must fail too.
    HDWP kept = positions;
    EXPECT_EQ(DeferWindowPos(positions, reinterpret_cast<HWND>(0x7777), nullptr, 0, 0, 1, 1, 0),
              nullptr);
    EXPECT_FALSE(EndDeferWindowPos(kept));
    EXPECT_EQ(RectOf(window).left, 0) << "a freed set moves nothing";
    EXPECT_EQ(DeferWindowPos(nullptr, window, nullptr, 0, 0, 1, 1, 0), nullptr);
    EXPECT_EQ(BeginDeferWindowPos(-1), nullptr);
}
