/*
 * Shows fixed-point values in a measuring unit chosen from a pop-up beside the field. The unit's
 * factor becomes the scale of the base class, so switching units rewrites the text and leaves the
 * value alone. Fields enter a process-wide list when constructed and leave it when destroyed;
 * UpdateAllUnitNumberTexts walks that list to give each field its default unit again.
 */
#include "framework/numberfields/UnitNumberTexts.h"

#include <algorithm>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceHandle.h"
#include "framework/dialogitems/RPopupView.h"
#include "framework/widgets/MeasuringUnits.h"

namespace {

constexpr int16_t kPopupGap = 5;
constexpr int32_t kFollowsRightAndBottom = 4;

// Created by the first field and deleted with the last, so null means that no unit field exists.
std::vector<RUnitNumberTextBase*>* gUnitFields = nullptr;
int16_t gCurrentUnit = 1;

FixedNumber FactorAsFixed(double factor) {
    // Clamped first because the conversion is unchecked and 16.16 cannot hold larger magnitudes.
    return FixedFromDoubleUnchecked(std::clamp(factor, -32767.0, 32767.0));
}

}  // namespace

int16_t GetCurrentUnit() {
    return gCurrentUnit;
}

void SetCurrentUnit(int16_t unit) {
    gCurrentUnit = unit;
}

RUnitNumberTextBase::RUnitNumberTextBase() {
    if (gUnitFields == nullptr) gUnitFields = new std::vector<RUnitNumberTextBase*>;
    gUnitFields->push_back(this);
}

RUnitNumberTextBase::~RUnitNumberTextBase() {
    std::erase(*gUnitFields, this);
    if (!gUnitFields->empty()) return;
    delete gUnitFields;
    gUnitFields = nullptr;
}

void UpdateAllUnitNumberTexts() {
    if (gUnitFields == nullptr) return;
    // A field may go while another one changes; work on a copy.
    const std::vector<RUnitNumberTextBase*> fields = *gUnitFields;
    for (RUnitNumberTextBase* field : fields) field->UnitsChanged();
}

void RUnitNumberTextBase::GetExtent(LongRect* extent) {
    TFixedNumberText::GetExtent(extent);
    // Gives up the right-hand strip to the pop-up and the gap, so text and frame stay clear of it;
    // a 60-wide pop-up takes 65.
    extent->right -= GetPopupWidth() + kPopupGap;
}

void RUnitNumberTextBase::GetControlRect(LongRect* rect) {
    TFixedNumberText::GetControlRect(rect);
    rect->right -= GetPopupWidth() + kPopupGap;
}

void RUnitNumberTextBase::ReadFields(RObjectStream& stream) {
    TFixedNumberText::ReadFields(stream);
    AddUnitPopup();
    unit_ = GetDefaultUnit();
    SetScale(FactorAsFixed(GetUnitFactor(unit_)));
}

void RUnitNumberTextBase::AddUnitPopup() {
    LongRect extent;
    GetExtent(&extent);
    auto* popup = new RPopupView;
    // GetExtent has already left out the strip, so the pop-up starts one gap beyond the reduced
    // edge: with a full right edge of 200 and a width of 60, the text ends at 135 and the pop-up
    // spans 140 to 200.
    RPopupView::InitPopup(popup, this, {0, extent.right + kPopupGap},
                          {GetSize().v, GetPopupWidth()}, kFollowsRightAndBottom,
                          kFollowsRightAndBottom, GetUnitMenuID(), GetDefaultUnit(), -1, -1,
                          GetTextStyle());
    popup->SetHitEvent(kUnitChangedEvent);
    popup->SetDimmed(IsDimmed(), false, false);
    popup_ = popup;
}

void* RUnitNumberTextBase::DoEvent(int32_t number, RObject* source, void* data) {
    // The source is compared as well, so the same event number from another object changes
    // nothing; the event goes on to the base class either way.
    if (number == kUnitChangedEvent && popup_ != nullptr && source == popup_)
        SetUnit(static_cast<int16_t>(popup_->GetValue()));
    return TFixedNumberText::DoEvent(number, source, data);
}

double RUnitNumberTextBase::GetUnitFactor(int16_t item) {
    // Menu items count from 1 but the size resources from 0, so item 1 reads resource 0.
    RResourceHandle* handle =
        item >= 1 ? GetResource(GetUnitResourceType(), static_cast<int16_t>(item - 1)) : nullptr;
    if (handle == nullptr || handle->size < 4) {
        // Freed before the failure is raised, so that leaving here does not leak the handle;
        // deleting null does nothing.
        delete handle;
        RaiseFailure(kFailNullObject, 0);
        return 1.0;
    }
    const uint8_t* bytes = handle->data;
    // The size is a big-endian 16.16 number: bytes 00 48 00 00 give 0x00480000, which is 72.0.
    const auto raw = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) << 24 |
                                          static_cast<uint32_t>(bytes[1]) << 16 |
                                          static_cast<uint32_t>(bytes[2]) << 8 | bytes[3]);
    delete handle;
    return raw / 65536.0;
}

void RUnitNumberTextBase::SetUnit(int16_t item) {
    // Looked up before anything is stored, so a failure leaves the unit, the pop-up and the scale
    // as they were.
    const double factor = GetUnitFactor(item);
    unit_ = item;
    // After a pick the pop-up already holds the item and is left alone; it is set only when the
    // change came from elsewhere.
    if (popup_ != nullptr && popup_->GetValue() != item) popup_->SetValue(item, true);
    SetScale(FactorAsFixed(factor));
}

int32_t RUnitNumberTextBase::GetStep(bool up) {
    // The shown number is the value divided by the factor, so adding the factor moves it by one:
    // at 72.0, a value of 144.0 goes to 216.0 and the text from 2 to 3.
    const int32_t factor = FactorAsFixed(GetUnitFactor(unit_)).raw;
    return up ? factor : -factor;
}

void RUnitNumberTextBase::Step(bool up) {
    const int64_t next = int64_t{GetValue()} + GetStep(up);
    SetValue(static_cast<int32_t>(std::clamp<int64_t>(next, INT32_MIN, INT32_MAX)), true);
}

void RUnitNumberTextBase::UnitsChanged() {
    SetUnit(GetDefaultUnit());
}

int16_t T3DUnitNumberText::GetDefaultUnit() {
    return GetCurrent3DUnit();
}

double T3DUnitNumberText::GetUnitFactor(int16_t item) {
    return Get3DUnitFactor(item);
}
