#pragma once
#include <cstdint>

#include "framework/dialogitems/RPopupView.h"

// The pop-up beside value sliders that switches their limiters: its item is applied to
// every value slider of its superview once it is built, at each new value and at each
// selection.
class LimiterPopup : public RPopupView {
public:
    void FinishCreate(RDocument* document) override;
    void SetValue(int32_t value, bool redraw) override;
    void* DoEvent(int32_t number, RObject* source, void* data) override;

private:
    void ApplyItem();
};
