#pragma once
#include <vector>

#include "framework/controls/RScrollBar.h"

class RScrollView;

// A scroll bar that scrolls the scroll views attached to it: an arrow or page step asks the
// first of them for the amount and moves by it; a thumb released at a value scrolls each
// of them there and corrects the bar by the first one's rounding.
class RScrollViewScrollBar : public RScrollBar {
public:
    ~RScrollViewScrollBar() override;

    // The bar joins the view's bars along its axis.
    void AttachScrollView(RScrollView* view);
    // Forgets the view; the view forgets the bar itself.
    void DetachScrollView(RScrollView* view);
    const std::vector<RScrollView*>& GetScrollViews() const { return views_; }

    void ScrollForPart(int16_t part) override;
    void ValueChanged(int32_t oldValue, int32_t newValue) override;

private:
    std::vector<RScrollView*> views_;
};
