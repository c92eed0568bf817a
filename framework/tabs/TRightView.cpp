/*
 * Moves a view sideways when its superview changes width, once the base class has handled the
 * change; the vertical place is kept.
 */
#include "framework/tabs/TRightView.h"

void TRightView::SuperviewFrameChanged(const LongRect& oldRect, const LongRect& newRect,
                                       bool invalidate) {
    RView::SuperviewFrameChanged(oldRect, newRect, invalidate);
    // In a superview 300 wide, a view 80 wide goes to 220.
    const int32_t left = (newRect.right - newRect.left) - GetSize().h;
    SetLocation({GetLocation().v, left}, invalidate);
}

void TRelRightView::SuperviewFrameChanged(const LongRect& oldRect, const LongRect& newRect,
                                          bool invalidate) {
    RView::SuperviewFrameChanged(oldRect, newRect, invalidate);
    // Going from 300 to 340 moves the view right by 40; shrinking gives a negative step.
    const int32_t grown = (newRect.right - newRect.left) - (oldRect.right - oldRect.left);
    SetLocation({GetLocation().v, GetLocation().h + grown}, invalidate);
}
