/*
 * Works out how large a dockable window wants to be for a layout kind, given the size it is
 * offered. One kind of window flows its subviews in rows from left to right, the other wraps a
 * single toolbar in equal margins. The same code measures and applies: with apply set the subviews
 * are also moved or resized on the way, so a measured size and the later layout follow the same
 * rules.
 */
#include <algorithm>

#include "foundation/failure/Failure.h"
#include "framework/docking/RDockableWindow.h"

namespace {

// Room round and between the subviews of a flowing window.
constexpr int32_t kFlowGap = 4;
// Attempts at fitting one subview before it is placed anyway.
constexpr int32_t kFitAttempts = 4;

bool Inside(const LongRect& area, int32_t h, int32_t v) {
    return area.left <= h && h < area.right && area.top <= v && v < area.bottom;
}

ShortPoint PreferredOf(RView* view, int32_t kind, ShortPoint offered) {
    ShortPoint size = offered;
    view->GetPreferredSize(kind, &size, false);
    return size;
}

}  // namespace

void RResizableDockableWindow::GetPreferredSize(int32_t kind, ShortPoint* size, bool apply) {
    int32_t width = size->h;
    const int32_t height = size->v;
    // A column must be as wide as its widest subview. Offered 100, each subview is asked with 92;
    // if one wants 120, the width becomes 120.
    if (kind == kLayoutVertical) {
        int32_t widest = width - 2 * kFlowGap;
        for (int32_t i = 1; i <= CountSubviews(); ++i) {
            const ShortPoint offered{ClampToShort(width - 2 * kFlowGap), ClampToShort(height)};
            widest = std::max<int32_t>(widest, PreferredOf(GetSubviewAt(i), kind, offered).h);
        }
        width = widest;
    }
    LongRect area{0, 0, height, width};
    int32_t x = kFlowGap;
    int32_t y = kFlowGap;
    int32_t lastHeight = 0;
    ShortPoint free{ClampToShort(width), ClampToShort(height)};
    LongRect all{0, 0, 0, 0};
    for (int32_t i = 1; i <= CountSubviews(); ++i) {
        RView* subview = GetSubviewAt(i);
        ShortPoint wanted = PreferredOf(subview, kind, free);
        // At the start of a row the area is widened to take the subview; further along, the
        // subview goes to a new row. The area's height never grows, so one that is too tall could
        // fail for ever without the limit.
        for (int32_t failed = 0; failed < kFitAttempts; ++failed) {
            if (Inside(area, x, y) && Inside(area, x + wanted.h, y + wanted.v)) break;
            if (x == kFlowGap) {
                area.right = x + wanted.h + 2 * kFlowGap;
            } else {
                y += lastHeight + kFlowGap;
                x = kFlowGap;
            }
            // The room has changed, and a subview's preferred size may depend on it, so it is
            // asked again before the next attempt.
            free = {ClampToShort(area.right - x), ClampToShort(area.bottom - y)};
            wanted = PreferredOf(subview, kind, free);
        }
        if (apply) {
            subview->SetLocation({y, x}, false);
            subview->GetPreferredSize(kind, &wanted, true);
        }
        all.Union(&all, {y, x, y + wanted.v, x + wanted.h});
        lastHeight = wanted.v;
        x += wanted.h + kFlowGap;
        free = {ClampToShort(area.right - x), ClampToShort(area.bottom - y)};
    }
    *size = {ClampToShort(all.right - all.left + kFlowGap),
             ClampToShort(all.bottom - all.top + kFlowGap)};
}

void RSimpleToolbarWindow::GetPreferredSize(int32_t kind, ShortPoint* size, bool apply) {
    RView* toolbar = FailIfNull(FindSubview(kToolbarIdentifier));
    // Reached with null when FailIfNull returns instead of leaving; size then stays as offered.
    if (toolbar == nullptr) return;
    // The toolbar's offset from the top left is taken as the margin on the opposite sides too. At
    // 3, 3 and offered 106 by 36, the toolbar is asked with 100 by 30, and its answer grows by 6
    // each way.
    const LongPoint& margin = toolbar->GetLocation();
    ShortPoint inner{ClampToShort(size->h - 2 * margin.h), ClampToShort(size->v - 2 * margin.v)};
    toolbar->GetPreferredSize(kind, &inner, apply);
    // A toolbar answering zero both ways is passed on as zero, without margins that would make it
    // look like a real size.
    if (inner.h == 0 && inner.v == 0) {
        *size = inner;
        return;
    }
    *size = {ClampToShort(inner.h + 2 * margin.h), ClampToShort(inner.v + 2 * margin.v)};
}
