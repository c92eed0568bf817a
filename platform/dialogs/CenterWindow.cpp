/*
 * Centres a window on the primary screen by moving it, without resizing, reordering or activating
 * it.
 */
#include "platform/dialogs/CenterWindow.h"

#include "winsys/api/Windows.h"

namespace {

int HalfRoundedDown(int value) {
    // Plain division would round toward zero: -3 gives -(4 / 2) = -2 here, not -1.
    return value >= 0 ? value / 2 : -((1 - value) / 2);
}

}  // namespace

void CenterWindowOnScreen(HWND window) {
    RECT frame{};
    if (!GetWindowRect(window, &frame)) return;
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    const int left = HalfRoundedDown(GetSystemMetrics(SM_CXSCREEN) - width);
    const int top = HalfRoundedDown(GetSystemMetrics(SM_CYSCREEN) - height);
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
