#pragma once
#include "framework/drawers/FrameDrawers.h"

// The sunken frame around a scroll view and its bars in the 3D look: an outer ring of
// shadow and highlight, an inner one of dark shadow and face. The edges where bars stand
// are left to the bars; without the top edge the frame opens upwards.
class RScrollViewFrameDrawer : public RFrameDrawer {
public:
    static constexpr uint32_t kIdentifier = 0x7366726D;  // 'sfrm'

    explicit RScrollViewFrameDrawer(bool topEdge = true) : topEdge_(topEdge) {
        identifier_ = kIdentifier;
    }
    uint32_t GetIdentifier() override { return kIdentifier; }
    void Draw(RView* view, const LongRect& rect) override;

private:
    bool topEdge_;
};

// One line with the default pen along the row just above the scroll view.
class RScrollViewTopLineDrawer : public RFrameDrawer {
public:
    RScrollViewTopLineDrawer() { identifier_ = RScrollViewFrameDrawer::kIdentifier; }
    uint32_t GetIdentifier() override { return RScrollViewFrameDrawer::kIdentifier; }
    void Draw(RView* view, const LongRect& rect) override;
};
