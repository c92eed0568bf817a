/*
 * Supplies mouse-tracking loops with button, key and pointer state and keeps messages flowing
 * while they run. The button flags hold what the setters last stored, whereas keys and pointer are
 * read from the system on each call. IsMouseButtonHeld joins the flags, the client's queue and the
 * message pump into the one test that such a loop repeats.
 */
#include "platform/toolbox/ToolboxInput.h"

#include <algorithm>

#include "platform/toolbox/ShellWindows.h"
#include "platform/toolbox/ToolboxClient.h"
#include "winsys/api/WinUser.h"

namespace {

uint8_t leftButtonDown = 0;
uint8_t rightButtonDown = 0;

bool IsHeld(int virtualKey) {
    // The high bit tells that the key is down now; the low bit, a press since an earlier query, is
    // masked off.
    return (GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

int16_t ClampToShort(LONG value) {
    return static_cast<int16_t>(std::clamp<LONG>(value, -32767, 32767));
}

bool IsButtonRelease(UINT message) {
    return message == WM_LBUTTONUP || message == WM_RBUTTONUP;
}

// Messages the pump takes away unseen: cursor shapes and system keys belong to the loop
// that the tracking interrupted.
bool IsSwallowed(UINT message) {
    return message == WM_SETCURSOR || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

// Everything but WM_PAINT, the lower range first.
bool TakeMessage(HWND frame, MSG& message) {
    constexpr UINT kFlags = PM_REMOVE | PM_NOYIELD;
    // WM_PAINT is 0x000F, so the two ranges are 0 to 0x000E and 0x0010 to 0xFFFF. The second is
    // tried only when the first has nothing waiting.
    return PeekMessageA(&message, frame, 0, WM_PAINT - 1, kFlags) ||
           PeekMessageA(&message, frame, WM_PAINT + 1, 0xFFFF, kFlags);
}

}  // namespace

void SetLeftButtonDown(bool down) {
    leftButtonDown = down ? 1 : 0;
}

void SetRightButtonDown(bool down) {
    rightButtonDown = down ? 1 : 0;
}

bool IsLeftButtonDown() {
    return leftButtonDown != 0;
}

bool IsRightButtonDown() {
    return rightButtonDown != 0;
}

uint16_t GetModifierKeys() {
    uint16_t keys = 0;
    // The bits add up: Control and Shift held together give 1 + 8 = 9.
    if (IsHeld(VK_CONTROL)) keys |= kControlKeyDown;
    if (IsHeld(VK_MENU)) keys |= kAltKeyDown;
    if (IsHeld(VK_SHIFT)) keys |= kShiftKeyDown;
    // Caps Lock is a toggle, whose state is in the low bit of GetKeyState, not in the high bit
    // that means held.
    if ((GetKeyState(VK_CAPITAL) & 1) != 0) keys |= kCapsLockOn;
    return keys;
}

uint16_t IsEscapeKeyDown() {
    return static_cast<uint16_t>(GetAsyncKeyState(VK_ESCAPE));
}

void GetMouseScreenPosition(ShortPoint* point) {
    POINT cursor{0, 0};
    GetCursorPos(&cursor);
    point->h = ClampToShort(cursor.x);
    point->v = ClampToShort(cursor.y);
}

bool PumpPaintMessages() {
    HWND frame = GetFrameWindow();
    MSG message;
    while (TakeMessage(frame, message)) {
        if (IsButtonRelease(message.message)) {
            // The pump must return right after posting; going round again would take the same
            // release off the queue once more. A release of either button ends it.
            PostMessageA(message.hwnd, message.message, message.wParam, message.lParam);
            return false;
        }
        if (IsSwallowed(message.message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return true;
}

bool IsMouseButtonHeldUnpumped() {
    return (IsLeftButtonDown() || IsRightButtonDown()) && !GetToolboxClient().IsMouseUpQueued();
}

bool IsMouseButtonHeld() {
    // The pump runs only when the first test holds, so no message is dispatched once the button is
    // known to be up.
    return IsMouseButtonHeldUnpumped() && PumpPaintMessages();
}
