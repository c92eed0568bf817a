/*
 * Feeds the docking geometry plain numbers and compares its answers, with no windows involved. One
 * table runs lists of slots through LayoutDocks, which writes a location into the slots it places
 * and returns the margins the bars take from the client area. The other asks SideForScreenPoint
 * which side a point on the screen proposes. Sizes and points are written horizontal first,
 * margins and rectangles top first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/docking/DockLayout.h"

namespace {

DockSlot Slot(int16_t side, int16_t width, int16_t height) {
    DockSlot slot;
    slot.side = side;
    slot.size = {width, height};
    return slot;
}

// Two bars of 300 do not fit a client 500 wide, so the second wraps to a row at 1 + 30 = 31 and
// the top margin is 31 + 30 - 1 = 60. The older look starts at 0 instead of 1 and ends with a
// margin of 61.
TEST(DockLayoutTest, BandsFillRowsAndColumnsInDockOrder) {
    struct Case {
        const char* what;
        bool newerLook;
        std::vector<DockSlot> slots;
        std::vector<ShortPoint> locations;
        DockMargins margins;
    } cases[] = {
        {"nothing docked", true, {}, {}, {1, 1, 0, 0}},
        {"nothing docked, older look", false, {}, {}, {0, 0, 0, 0}},
        {"two top bars wider than the client make two rows",
         true,
         {Slot(kDockTop, 300, 30), Slot(kDockTop, 300, 30)},
         {{1, 1}, {1, 31}},
         {60, 1, 0, 0}},
        {"the same with the older look",
         false,
         {Slot(kDockTop, 300, 30), Slot(kDockTop, 300, 30)},
         {{0, 0}, {0, 30}},
         {61, 0, 0, 0}},
        {"a left bar listed first takes the corner",
         true,
         {Slot(kDockLeft, 30, 200), Slot(kDockTop, 100, 30)},
         {{0, 0}, {30, 1}},
         {30, 29, 0, 0}},
        {"listed after the top bar it starts below it",
         true,
         {Slot(kDockTop, 100, 30), Slot(kDockLeft, 30, 200)},
         {{1, 1}, {0, 31}},
         {30, 29, 0, 0}},
        {"right and bottom bars",
         true,
         {Slot(kDockRight, 30, 100), Slot(kDockBottom, 200, 20)},
         {{470, 1}, {1, 380}},
         {1, 1, 19, 29}},
        {"floating windows take no place",
         true,
         {Slot(kDockFloating, 50, 50)},
         {{0, 0}},
         {1, 1, 0, 0}},
    };
    // Not const, because LayoutDocks writes the locations into the case's own slots.
    for (Case& c : cases) {
        const DockMargins margins = LayoutDocks(c.slots, {500, 400}, c.newerLook);
        for (size_t i = 0; i < c.locations.size(); ++i) {
            EXPECT_EQ(c.slots[i].location.h, c.locations[i].h) << c.what << " " << i;
            EXPECT_EQ(c.slots[i].location.v, c.locations[i].v) << c.what << " " << i;
        }
        EXPECT_EQ(margins.top, c.margins.top) << c.what;
        EXPECT_EQ(margins.left, c.margins.left) << c.what;
        EXPECT_EQ(margins.bottom, c.margins.bottom) << c.what;
        EXPECT_EQ(margins.right, c.margins.right) << c.what;
    }
}

TEST(DockLayoutTest, TheBandsNearTheClientEdgesProposeASide) {
    // A frame at (100, 50) of 400 by 300 whose client area is its lowest 280 pixels.
    const ShortRect frame{50, 100, 350, 500};
    // The client area starts at 350 - 280 = 70 and the bands are 30 deep, so 379 still proposes
    // the bottom and 380 no longer does. The point (101, 71) is next to the left edge too: the top
    // wins.
    struct Case {
        ShortPoint point;
        int16_t side;
    } cases[] = {
        {{300, 70}, kDockTop},     {{101, 71}, kDockTop},       {{100, 41}, kDockTop},
        {{75, 200}, kDockLeft},    {{520, 200}, kDockRight},    {{300, 349}, kDockBottom},
        {{300, 379}, kDockBottom}, {{300, 200}, kDockFloating}, {{300, 380}, kDockFloating},
        {{99, 39}, kDockFloating},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SideForScreenPoint(frame, 280, 30, c.point), c.side)
            << c.point.h << "," << c.point.v;
    EXPECT_EQ(SideToLayoutKind(kDockLeft), kLayoutVertical);
    EXPECT_EQ(SideToLayoutKind(kDockBottom), kLayoutHorizontal);
    EXPECT_EQ(SideToLayoutKind(kDockFloating), kLayoutFree);
}

}  // namespace
