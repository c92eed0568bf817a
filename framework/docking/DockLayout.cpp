/*
 * Computes where docked windows go and which side a dragged point belongs to, as plain arithmetic
 * on rectangles without touching a window. LayoutDocks walks the slots once, keeping four inner
 * edges that close in on the document area and a cursor per side for the next window; what the
 * edges have taken in at the end becomes the margins. SideForScreenPoint is independent of that
 * and tests bands around the client area's edges.
 */
#include "framework/docking/DockLayout.h"

#include <algorithm>

namespace {

// Forces the first window of a side to start a new row or column.
constexpr int32_t kFarAway = 10000;

// The corner the next window of a side is put against: top left for left and top docks, top right
// for right docks, bottom left for bottom docks.
struct Cursor {
    int32_t v;
    int32_t h;
};

bool InBand(int32_t top, int32_t left, int32_t bottom, int32_t right, ShortPoint point) {
    return left <= point.h && point.h < right && top <= point.v && point.v < bottom;
}

int16_t Short(int32_t value) {
    return ClampToShort(value);
}

}  // namespace

int32_t SideToLayoutKind(int16_t side) {
    if (side == kDockLeft || side == kDockRight) return kLayoutVertical;
    if (side == kDockTop || side == kDockBottom) return kLayoutHorizontal;
    return kLayoutFree;
}

DockMargins LayoutDocks(std::vector<DockSlot>& slots, ShortPoint clientSize, bool newerLook) {
    const int32_t c = newerLook ? 1 : 0;
    const int32_t width = clientSize.h;
    const int32_t height = clientSize.v;
    int32_t top = c, left = c, bottom = height, right = width;
    Cursor leftCursor{0, 0}, topCursor{0, kFarAway}, rightCursor{kFarAway, width - 1},
        bottomCursor{height - 1, kFarAway};
    // Order matters. In 800 by 600 with the older look, a top window 300 by 30 lands at 0, 0 and
    // pushes the left cursor down to 30; a left window 100 by 200 then sits at v 30. The margins
    // become 31 and 101.
    for (DockSlot& slot : slots) {
        const int32_t sv = slot.size.v;
        const int32_t sh = slot.size.h;
        Cursor place{};
        switch (slot.side) {
            case kDockLeft:
                if (leftCursor.v + sv > height) leftCursor = {top, left};
                place = leftCursor;
                left = std::max(left, leftCursor.h + sh);
                leftCursor.v += sv;
                // A row already begun must not run under the new column. A cursor still at
                // kFarAway is unaffected and starts its row at the current left edge later.
                topCursor.h = std::max(topCursor.h, left);
                bottomCursor.h = std::max(bottomCursor.h, left);
                break;
            case kDockTop:
                if (topCursor.h + sh > width) topCursor = {top, left};
                place = topCursor;
                top = std::max(top, topCursor.v + sv);
                topCursor.h += sh;
                leftCursor.v = std::max(leftCursor.v, top);
                rightCursor.v = std::max(rightCursor.v, top);
                break;
            case kDockRight:
                if (rightCursor.v + sv > height) rightCursor = {top, right};
                place = {rightCursor.v, rightCursor.h - sh};
                right = std::min(right, rightCursor.h - sh);
                rightCursor.v += sv;
                break;
            case kDockBottom:
                if (bottomCursor.h + sh > width) bottomCursor = {bottom, left};
                place = {bottomCursor.v - sv, bottomCursor.h};
                bottom = std::min(bottom, bottomCursor.v - sv - (c == 0 ? 1 : 0));
                bottomCursor.h += sh;
                break;
            // A floating window takes no room and its location is left as it came in.
            default:
                continue;
        }
        slot.location = {Short(place.h), Short(place.v)};
    }
    // The document area overlaps the bands' bevels with the newer look.
    const int32_t d = newerLook ? -1 : 1;
    // Only a side that holds a band gets the extra pixel d; an untouched top or left edge still
    // reports its starting value c.
    return {Short(top + (top == c ? 0 : d)), Short(left + (left == c ? 0 : d)),
            Short(height - bottom + (bottom == height ? 0 : d)),
            Short(width - right + (right == width ? 0 : d))};
}

int16_t SideForScreenPoint(const ShortRect& reference, int16_t clientHeight, int16_t snap,
                           ShortPoint point) {
    // The client area's top is counted up from the frame's bottom, as the frame's own top lies
    // above it. With bottom 700, client height 600 and snap 30, the top band covers v 70 to 129.
    const int32_t top = reference.bottom - clientHeight;
    const int32_t l = reference.left, r = reference.right, b = reference.bottom;
    if (InBand(top - snap, l, top + snap, r, point)) return kDockTop;
    if (InBand(top, l - snap, b, l + snap, point)) return kDockLeft;
    if (InBand(top, r - snap, b, r + snap, point)) return kDockRight;
    if (InBand(b - snap, l, b + snap, r, point)) return kDockBottom;
    return kDockFloating;
}
