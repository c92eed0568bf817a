#include "framework/scrollviews/RScrollViewScrollBar.h"

#include <algorithm>

#include "framework/scrollviews/RScrollView.h"

RScrollViewScrollBar::~RScrollViewScrollBar() {
    for (RScrollView* view : views_) view->SetScrollBar(nullptr, GetAxis());
}

void RScrollViewScrollBar::AttachScrollView(RScrollView* view) {
    if (std::find(views_.begin(), views_.end(), view) != views_.end()) return;
    views_.push_back(view);
    view->SetScrollBar(this, GetAxis());
}

void RScrollViewScrollBar::DetachScrollView(RScrollView* view) {
    std::erase(views_, view);
    if (view->GetScrollBar(GetAxis()) == this) view->SetScrollBar(nullptr, GetAxis());
}

void RScrollViewScrollBar::ScrollForPart(int16_t part) {
    if (views_.empty()) return RScrollBar::ScrollForPart(part);
    RScrollBar::ScrollBy(views_.front()->ScrollByPart(GetAxis(), part));
}

void RScrollViewScrollBar::ValueChanged(int32_t oldValue, int32_t newValue) {
    // The bar follows the first view's rounding: adding every view's would move it past
    // them all when several snap alike.
    int32_t rounding = 0;
    for (RScrollView* view : views_) {
        const int32_t rounded = view->ScrollToValue(GetAxis(), newValue);
        if (view == views_.front()) rounding = rounded;
    }
    if (rounding != 0) SetValue(newValue + rounding, IsShown());
    RScrollBar::ValueChanged(oldValue, GetValue());
}
