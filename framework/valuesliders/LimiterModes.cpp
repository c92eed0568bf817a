/*
 * Translates a pop-up item into a limiter mode and sets it on the sliders directly under one view,
 * without descending further.
 */
#include "framework/valuesliders/LimiterModes.h"

#include "framework/valuesliders/KVSliderBase.h"

int16_t LimiterModeOfItem(int16_t item) {
    if (item == 1) return kLimiterOff;
    if (item == 2) return kLimiterLimited;
    return kLimiterFree;
}

void ApplyLimiterItem(RView* superview, int16_t item) {
    if (superview == nullptr) return;
    const int16_t mode = LimiterModeOfItem(item);
    for (int32_t i = 1; i <= superview->CountSubviews(); ++i) {
        RView* view = superview->GetSubviewAt(i);
        // A slider class that returned a different signature would be skipped here.
        if (view->GetClassSignature() != KVSliderBase::kClassSignature) continue;
        if (auto* slider = dynamic_cast<KVSliderBase*>(view)) slider->SetLimiterMode(mode);
    }
}
