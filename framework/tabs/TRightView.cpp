#include "framework/tabs/TRightView.h"

// Frames come from templates and may be anything: the sums wrap at 32 bits, as every
// coordinate sum of views does.

void TRightView::SuperviewFrameChanged(const LongRect& oldRect, const LongRect& newRect,
                                       bool invalidate) {
    RView::SuperviewFrameChanged(oldRect, newRect, invalidate);
    const int32_t left = WrapLong(int64_t{newRect.GetLength(true)} - GetSize().h);
    SetLocation({GetLocation().v, left}, invalidate);
}

void TRelRightView::SuperviewFrameChanged(const LongRect& oldRect, const LongRect& newRect,
                                          bool invalidate) {
    RView::SuperviewFrameChanged(oldRect, newRect, invalidate);
    const int64_t grown = int64_t{newRect.GetLength(true)} - oldRect.GetLength(true);
    SetLocation({GetLocation().v, WrapLong(GetLocation().h + grown)}, invalidate);
}
