/*
 * Converts positions and sizes between layout units of 8 x 16 and pixels, in place. ScalingUnits
 * reads the system's base units and gates both directions, so a pair is scaled in h and v together
 * or left as it was.
 */
#include "platform/toolbox/DialogUnits.h"

#include <algorithm>

#include "winsys/api/WinUser.h"

namespace {

constexpr int64_t kLayoutWidth = 8;
constexpr int64_t kLayoutHeight = 16;

struct BaseUnits {
    int64_t width;
    int64_t height;
};

// The system's base units, when they call for scaling.
bool ScalingUnits(BaseUnits* units) {
    LONG packed = GetDialogBaseUnits();
    units->width = LOWORD(static_cast<DWORD>(packed));
    units->height = HIWORD(static_cast<DWORD>(packed));
    return units->width > kLayoutWidth && units->height > kLayoutHeight;
}

DialogUnitsSwitch gUsesDialogUnits = nullptr;

// Multiplies in 64 bits before dividing, so the product cannot overflow, and drops the fraction.
// With a base width of 10, 7 becomes 7 * 10 / 8 = 8, and 8 goes back to 8 * 8 / 10 = 6.
int32_t Scaled(int32_t value, int64_t multiplier, int64_t divisor) {
    int64_t result = value * multiplier / divisor;
    return static_cast<int32_t>(std::clamp<int64_t>(result, INT32_MIN, INT32_MAX));
}

}  // namespace

void ScaleFromDialogUnits(int32_t* h, int32_t* v) {
    BaseUnits units;
    if (!ScalingUnits(&units)) return;
    *h = Scaled(*h, units.width, kLayoutWidth);
    *v = Scaled(*v, units.height, kLayoutHeight);
}

void ScaleToDialogUnits(int32_t* h, int32_t* v) {
    BaseUnits units;
    if (!ScalingUnits(&units)) return;
    *h = Scaled(*h, kLayoutWidth, units.width);
    *v = Scaled(*v, kLayoutHeight, units.height);
}

void InstallDialogUnitsSwitch(DialogUnitsSwitch uses) {
    gUsesDialogUnits = uses;
}

bool UsesDialogUnits() {
    return gUsesDialogUnits != nullptr && gUsesDialogUnits();
}
