/*
 * Links one bar to several scroll views along the bar's axis. The bar lists its views and each
 * view's slot for that axis points back to the bar, so attaching and detaching update both sides.
 * A part step asks one view how far to move, while a new value goes to each view in turn.
 */
#include "framework/scrollviews/RScrollViewScrollBar.h"

#include <algorithm>
#include <limits>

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
    // The slot is cleared only while it still names this bar; a view that has since been given
    // another bar keeps it.
    if (view->GetScrollBar(GetAxis()) == this) view->SetScrollBar(nullptr, GetAxis());
}

void RScrollViewScrollBar::ScrollForPart(int16_t part) {
    if (views_.empty()) return RScrollBar::ScrollForPart(part);
    RScrollBar::ScrollBy(views_.front()->ScrollByPart(GetAxis(), part));
}

void RScrollViewScrollBar::ValueChanged(int32_t oldValue, int32_t newValue) {
    // Every linked view snaps on its own; the bar moves by their roundings together.
    int64_t rounding = 0;
    for (RScrollView* view : views_) rounding += view->ScrollToValue(GetAxis(), newValue);
    if (rounding != 0) {
        const int64_t value = std::clamp<int64_t>(int64_t{newValue} + rounding,
                                                  std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max());
        SetValue(static_cast<int32_t>(value), IsShown());
    }
    // Reads the value back, so the base class hears the corrected value and not the requested one.
    RScrollBar::ValueChanged(oldValue, GetValue());
}
