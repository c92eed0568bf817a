/*
 * Repositions views when their superview is resized. The overrides call RView first and correct
 * the result afterwards: one places the view from the new height alone, the others shift it from
 * where it now stands by the change in length. Sums are made in 64 bits and wrapped to 32.
 */
#include "framework/status/CornerViews.h"

#include "foundation/geometry/LongRect.h"

namespace {

// The view moved by the offset, its size kept.
void MoveBy(RView* view, int64_t dv, int64_t dh, bool invalidate) {
    const LongPoint& at = view->GetLocation();
    view->SetLocation({WrapLong(at.v + dv), WrapLong(at.h + dh)}, invalidate);
}

}  // namespace

void TBotLeftView::SuperviewFrameChanged(const LongRect& oldRect, const LongRect& newRect,
                                         bool invalidate) {
    RView::SuperviewFrameChanged(oldRect, newRect, invalidate);
    if (oldRect == newRect) return;
    const LongPoint size = GetSize();
    const int32_t height = newRect.GetLength(false);
    // In a superview 300 high, a view 20 high gets top 280 and bottom 300.
    SetFrame({WrapLong(int64_t{height} - size.v), 0, height, size.h}, invalidate);
}

void TRelBotLeftView::SuperviewFrameChanged(const LongRect& oldRect, const LongRect& newRect,
                                            bool invalidate) {
    RView::SuperviewFrameChanged(oldRect, newRect, invalidate);
    // Growing from 200 to 260 moves the view down by 60.
    MoveBy(this, int64_t{newRect.GetLength(false)} - oldRect.GetLength(false), 0, invalidate);
}

void TRelTopRightView::SuperviewFrameChanged(const LongRect& oldRect, const LongRect& newRect,
                                             bool invalidate) {
    RView::SuperviewFrameChanged(oldRect, newRect, invalidate);
    MoveBy(this, 0, int64_t{newRect.GetLength(true)} - oldRect.GetLength(true), invalidate);
}
