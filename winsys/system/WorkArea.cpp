/*
 * Keeps the work area, with an empty rectangle meaning the whole screen, whose size is then read
 * at each call.
 */
#include "winsys/system/WorkArea.h"

#include "winsys/api/WinBase.h"
#include "winsys/api/WinUser.h"
#include "winsys/system/StateReset.h"

namespace {

RECT gWorkArea{};

RECT Screen() {
    return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

}  // namespace

RECT WorkArea() {
    return IsRectEmpty(&gWorkArea) ? Screen() : gWorkArea;
}

void SetWorkArea(const RECT* area) {
    RECT screen = Screen();
    // The area is clipped to the screen. One that lies wholly outside, such as {1100, 0, 1200,
    // 100} on a 1024-wide screen, counts as empty.
    if (area == nullptr || !IntersectRect(&gWorkArea, area, &screen)) SetRectEmpty(&gWorkArea);
}

void ResetWorkArea() {
    SetRectEmpty(&gWorkArea);
}

BOOL SystemParametersInfoA(UINT action, UINT, void* pvParam, UINT) {
    if (action != SPI_GETWORKAREA || pvParam == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *static_cast<RECT*>(pvParam) = WorkArea();
    return TRUE;
}
