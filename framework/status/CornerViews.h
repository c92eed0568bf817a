#pragma once
#include "framework/views/RView.h"

// Views that keep themselves at a corner or an edge of their superview when its frame
// changes, after the view's own determiners had their say. Windows use them for the
// areas at their bottom left.

// Keeps its size and sits at the superview's bottom-left corner.
class TBotLeftView : public RView {
public:
    void SuperviewFrameChanged(const LongRect& oldRect, const LongRect& newRect,
                               bool invalidate) override;
};

// Keeps its distance to the superview's bottom edge.
class TRelBotLeftView : public RView {
public:
    void SuperviewFrameChanged(const LongRect& oldRect, const LongRect& newRect,
                               bool invalidate) override;
};

// Keeps its distance to the superview's right edge.
class TRelTopRightView : public RView {
public:
    void SuperviewFrameChanged(const LongRect& oldRect, const LongRect& newRect,
                               bool invalidate) override;
};
