/*
 * Keeps one current unit for the whole program and turns unit numbers into sizes and names. Sizes
 * come from resources as big-endian floats and pass through a single 16.16 conversion, whether
 * they are handed out as fixed numbers or as doubles; names come from the unit menu. The current
 * unit is worked out at its first use and then kept until it is set again.
 */
#include "framework/widgets/MeasuringUnits.h"

#include <bit>
#include <cmath>

#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "foundation/menus/MenuItemList.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceHandle.h"
#include "foundation/strings/RHeapString.h"
#include "framework/dialogitems/ItemTexts.h"

namespace {

constexpr uint32_t kUnitSizeType = 0x4D453344;  // 'ME3D'
constexpr int16_t kUnitMenu = 1801;
constexpr int16_t kDefaultsList = 2010;
constexpr int16_t kDefaultUnitItem = 2;
constexpr int16_t kNoUnit = 0;

int16_t gCurrentUnit = kNoUnit;

int16_t DefaultUnit() {
    RHeapString text;
    LoadListText(kDefaultsList, kDefaultUnitItem, &text);
    const int32_t unit = text.IsNumber() ? text.GetLong() : 1;
    // A number that is no valid 16-bit unit, such as 0 or 40000, falls back to unit 1 instead of
    // being cut to 16 bits.
    return unit >= 1 && unit <= INT16_MAX ? static_cast<int16_t>(unit) : 1;
}

// The 'ME3D' of unit n; null when there is none.
RResourceHandle* UnitSizeResource(int16_t unit) {
    // Units count from 1 and resources from 0, so unit 1 reads resource 0 and unit 0 must not ask
    // for ID -1.
    if (unit < 1) return nullptr;
    RResourceHandle* handle = GetResource(kUnitSizeType, static_cast<int16_t>(unit - 1));
    // Callers read four bytes unchecked, so a shorter resource counts as none. A handle that is
    // returned belongs to the caller, who deletes it.
    if (handle != nullptr && handle->size < 4) {
        delete handle;
        return nullptr;
    }
    return handle;
}

}  // namespace

int16_t GetCurrent3DUnit() {
    // Setting unit 0 makes the next call here load the default again.
    if (gCurrentUnit == kNoUnit) gCurrentUnit = DefaultUnit();
    return gCurrentUnit;
}

void SetCurrent3DUnit(int16_t unit) {
    gCurrentUnit = unit;
}

FixedNumber FixedFromBigEndianFloat(const uint8_t* bytes) {
    const uint32_t word = static_cast<uint32_t>(bytes[0]) << 24 |
                          static_cast<uint32_t>(bytes[1]) << 16 |
                          static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
    const double value = std::bit_cast<float>(word);
    if (std::isnan(value)) return kFixedZero;
    // The limits are tested before scaling so that the product fits 32 bits. Within them, bytes 3F
    // C0 00 00 are 1.5 and give 98304.
    if (value >= 32767.0) return kFixedMax;
    if (value <= -32767.0) return kFixedMin;
    return TruncateToInt32(value * 65536.0);
}

void Read3DUnitEntry(int16_t unit, FixedNumber* factor, RString* name) {
    RResourceHandle* handle = UnitSizeResource(unit);
    if (handle == nullptr) {
        RaiseFailure(kFailNullObject, 0);
        return;
    }
    *factor = FixedFromBigEndianFloat(handle->data);
    delete handle;
    MenuItemList menu(kUnitMenu);
    menu.GetItemText(unit, *name);
}

double Get3DUnitFactor(int16_t unit) {
    if (unit == 0) unit = GetCurrent3DUnit();
    RResourceHandle* handle = UnitSizeResource(unit);
    if (handle == nullptr) return 1.0;
    const FixedNumber factor = FixedFromBigEndianFloat(handle->data);
    delete handle;
    return factor.raw / 65536.0;
}
