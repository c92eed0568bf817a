#pragma once
#include <cstdint>
#include <vector>

#include "foundation/geometry/LongRect.h"
#include "foundation/geometry/ShortRect.h"

// Sides of the frame's client area that dockable windows sit at; -1 only while a window
// changes its side.
inline constexpr int16_t kDockChanging = -1;
inline constexpr int16_t kDockFloating = 0;
inline constexpr int16_t kDockLeft = 1;
inline constexpr int16_t kDockTop = 2;
inline constexpr int16_t kDockRight = 3;
inline constexpr int16_t kDockBottom = 4;

// Layout kinds that toolbars and dockable windows lay their content out for.
inline constexpr int32_t kLayoutFree = 1;
inline constexpr int32_t kLayoutHorizontal = 2;
inline constexpr int32_t kLayoutVertical = 4;

int32_t SideToLayoutKind(int16_t side);

// One docked window in dock order: its side and size going in, its place in the client
// area coming out.
struct DockSlot {
    int16_t side = kDockTop;
    ShortPoint size;  // h width, v height
    ShortPoint location;
};

// What the bands leave of the client area, as margins the document area moves in by.
struct DockMargins {
    int16_t top = 0;
    int16_t left = 0;
    int16_t bottom = 0;
    int16_t right = 0;
};

// Places the slots in bands along the four edges, in order: each side fills a row (or
// column) and starts a new one when the next window does not fit, so earlier windows claim
// the corners. With the newer shell look the top and left edges start one pixel in.
DockMargins LayoutDocks(std::vector<DockSlot>& slots, ShortPoint clientSize, bool newerLook);

// The side whose band (snap pixels either side of an edge of the client area) holds the
// screen point, top first, then left, right and bottom; 0 for none. The reference is the
// frame's rectangle on the screen, whose client area ends at its bottom.
int16_t SideForScreenPoint(const ShortRect& reference, int16_t clientHeight, int16_t snap,
                           ShortPoint point);
