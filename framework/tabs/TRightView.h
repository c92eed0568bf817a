#pragma once
#include "framework/views/RView.h"

// Views that stay at the right edge of their superview when it changes width: flush right,
// or at the distance from the edge they had.
class TRightView : public RView {
public:
    void SuperviewFrameChanged(const LongRect& oldRect, const LongRect& newRect,
                               bool invalidate) override;
};

class TRelRightView : public RView {
public:
    void SuperviewFrameChanged(const LongRect& oldRect, const LongRect& newRect,
                               bool invalidate) override;
};
