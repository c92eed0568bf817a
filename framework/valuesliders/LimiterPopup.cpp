/*
 * Funnels creation, value changes and hits into ApplyItem, which passes the pop-up's current value
 * to its sibling sliders.
 */
#include "framework/valuesliders/LimiterPopup.h"

#include "foundation/objects/ClassRegistry.h"
#include "framework/valuesliders/LimiterModes.h"

REGISTER_CLASS(LimiterPopup)

void LimiterPopup::FinishCreate(RDocument* document) {
    RPopupView::FinishCreate(document);
    ApplyItem();
}

void LimiterPopup::SetValue(int32_t value, bool redraw) {
    RPopupView::SetValue(value, redraw);
    // Follows the base call because ApplyItem reads the value back with GetValue.
    ApplyItem();
}

void* LimiterPopup::DoEvent(int32_t number, RObject* source, void* data) {
    if (number == kHitEvent) ApplyItem();
    return RPopupView::DoEvent(number, source, data);
}

void LimiterPopup::ApplyItem() {
    ApplyLimiterItem(GetSuperview(), static_cast<int16_t>(GetValue()));
}
