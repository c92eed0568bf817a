#include "framework/numberfields/UnitNumberTexts.h"

#include <algorithm>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceHandle.h"
#include "framework/widgets/MeasuringUnits.h"

namespace {

constexpr int16_t kPopupGap = 5;

std::vector<RUnitNumberTextBase*>* gUnitFields = nullptr;
int16_t gCurrentUnit = 1;

FixedNumber FactorAsFixed(double factor) {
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
    extent->right -= GetPopupWidth() + kPopupGap;
}

void RUnitNumberTextBase::GetControlRect(LongRect* rect) {
    TFixedNumberText::GetControlRect(rect);
    rect->right -= GetPopupWidth() + kPopupGap;
}

void RUnitNumberTextBase::ReadFields(RObjectStream& stream) {
    TFixedNumberText::ReadFields(stream);
    unit_ = GetDefaultUnit();
    SetScale(FactorAsFixed(GetUnitFactor(unit_)));
}

double RUnitNumberTextBase::GetUnitFactor(int16_t item) {
    RResourceHandle* handle =
        item >= 1 ? GetResource(GetUnitResourceType(), static_cast<int16_t>(item - 1)) : nullptr;
    if (handle == nullptr || handle->size < 4) {
        delete handle;
        RaiseFailure(kFailNullObject, 0);
        return 1.0;
    }
    const uint8_t* bytes = handle->data;
    const auto raw = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) << 24 |
                                          static_cast<uint32_t>(bytes[1]) << 16 |
                                          static_cast<uint32_t>(bytes[2]) << 8 | bytes[3]);
    delete handle;
    return raw / 65536.0;
}

void RUnitNumberTextBase::SetUnit(int16_t item) {
    const double factor = GetUnitFactor(item);
    unit_ = item;
    SetScale(FactorAsFixed(factor));
}

int32_t RUnitNumberTextBase::GetStep(bool up) {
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
