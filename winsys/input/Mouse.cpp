/*
 * Turns injected mouse input into queued window messages, and finishes their handling when the
 * program reads them. On the way in, the Inject functions update the cursor and the physical
 * buttons before RouteMouse picks the target window, tells presses from double clicks and posts
 * the message. On the way out, AddressToCapture and AddressToPointer can retarget a message, and
 * InputMessageRetrieved updates the key state, asks for a cursor and lets a press activate its
 * window. Both halves depend on client and non-client mouse messages running in the same order, so
 * that a fixed offset converts one into the other.
 */
#include <algorithm>
#include <cstdlib>

#include "winsys/api/WinBase.h"
#include "winsys/control/WinsysControl.h"
#include "winsys/input/Activation.h"
#include "winsys/input/Input.h"
#include "winsys/messages/MessageQueue.h"
#include "winsys/system/StateReset.h"
#include "winsys/windows/WindowRecords.h"

namespace {

constexpr UINT kDoubleClickTime = 500;

// In the order of the client-area button messages.
enum MouseAction { kPress = 0, kRelease = 1, kDoubleClick = 2, kMove = 3 };

struct LastClick {
    HWND window = nullptr;
    MouseButton button = MouseButton::Left;
    DWORD time = 0;
    POINT point{0, 0};
    bool valid = false;
};

// The cursor moves through InjectMouseMove alone; lastClick holds the latest plain press, which
// the next press is compared with.
struct MouseState {
    POINT cursor{0, 0};
    LastClick lastClick;
};

MouseState mouse;

int ButtonKey(MouseButton button) {
    switch (button) {
        case MouseButton::Left:
            return VK_LBUTTON;
        case MouseButton::Right:
            return VK_RBUTTON;
        default:
            return VK_MBUTTON;
    }
}

UINT ClientMessage(MouseButton button, MouseAction action) {
    // A move must leave here, because adding kMove to a button's first message would run into the
    // next button's messages. For the others the sum works: WM_LBUTTONDOWN + kDoubleClick is
    // WM_LBUTTONDBLCLK.
    if (action == kMove) return WM_MOUSEMOVE;
    UINT first = button == MouseButton::Left    ? WM_LBUTTONDOWN
                 : button == MouseButton::Right ? WM_RBUTTONDOWN
                                                : WM_MBUTTONDOWN;
    return first + static_cast<UINT>(action);
}

WPARAM KeyFlags() {
    WPARAM flags = 0;
    // Uses the physical state, not the one GetKeyState reports, which lags until the program reads
    // its messages.
    if (IsPhysicallyDown(VK_LBUTTON)) flags |= MK_LBUTTON;
    if (IsPhysicallyDown(VK_RBUTTON)) flags |= MK_RBUTTON;
    if (IsPhysicallyDown(VK_MBUTTON)) flags |= MK_MBUTTON;
    if (IsPhysicallyDown(VK_SHIFT)) flags |= MK_SHIFT;
    if (IsPhysicallyDown(VK_CONTROL)) flags |= MK_CONTROL;
    return flags;
}

LPARAM Pack(POINT point) {
    // Each coordinate keeps its low 16 bits, so -5 is stored as 0xFFFB and a reader must take the
    // word as signed. Negative values arise when a captured mouse is left of or above the window.
    return MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
}

bool IsDoubleClick(HWND window, MouseButton button, bool clientArea, DWORD now) {
    const LastClick& last = mouse.lastClick;
    Window* record = LookupWindowRecord(window);
    // In the client area the window class must ask for double clicks with CS_DBLCLKS; on the frame
    // they come regardless of the class.
    bool classAllows =
        !clientArea || (record != nullptr && (record->windowClass->style & CS_DBLCLKS) != 0);
    return classAllows && last.valid && last.window == window && last.button == button &&
           now - last.time <= kDoubleClickTime &&
           std::abs(mouse.cursor.x - last.point.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
           std::abs(mouse.cursor.y - last.point.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
}

// A press is a double click or a plain press; a double click starts a new series.
MouseAction PressKind(HWND window, MouseButton button, bool clientArea, DWORD now) {
    if (IsDoubleClick(window, button, clientArea, now)) {
        // Without this a third quick press would count as another double click. Three fast presses
        // give press, double click, press.
        mouse.lastClick.valid = false;
        return kDoubleClick;
    }
    mouse.lastClick = {window, button, now, mouse.cursor, true};
    return kPress;
}

// Mouse input over a disabled window (or one inside it) is refused with an error cursor.
bool RefusedByDisabledWindow(HWND window, UINT message) {
    // Walks from the window outwards; the first disabled window found gets the HTERROR cursor
    // message. The window without a parent is not tested.
    for (Window* record = LookupWindowRecord(window);
         record != nullptr && record->parent != nullptr;
         record = LookupWindowRecord(record->parent)) {
        if ((record->style & WS_DISABLED) == 0) continue;
        SendMessageA(record->handle, WM_SETCURSOR, reinterpret_cast<WPARAM>(record->handle),
                     MAKELPARAM(static_cast<WORD>(HTERROR), static_cast<WORD>(message)));
        return true;
    }
    return false;
}

void RouteMouse(MouseButton button, MouseAction action) {
    HWND window = GetCapture();
    // With a capture no hit test runs, so the input counts as client-area input wherever the
    // cursor is.
    LRESULT hit = HTCLIENT;
    if (window == nullptr) window = HitWindow(mouse.cursor, hit);
    if (window == nullptr) return;
    bool clientArea = hit == HTCLIENT;
    DWORD now = GetTickCount();
    if (action == kPress) action = PressKind(window, button, clientArea, now);
    UINT message = ClientMessage(button, action);
    if (!clientArea) message = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    // A capture is exempt from the check, so a window that holds it keeps receiving input even
    // when disabled. The message number must be final by now, since the refusal passes it on.
    if (GetCapture() == nullptr && RefusedByDisabledWindow(window, message)) return;
    MSG posted{window, message, 0, 0, now, mouse.cursor};
    if (clientArea) {
        POINT local = mouse.cursor;
        ScreenToClient(window, &local);
        posted.wParam = KeyFlags();
        posted.lParam = Pack(local);
    } else {
        // Non-client messages carry the hit code in place of the key flags, and screen coordinates
        // in place of client ones.
        posted.wParam = static_cast<WPARAM>(hit);
        posted.lParam = Pack(mouse.cursor);
    }
    PostInputMessage(posted);
}

bool IsButtonDown(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
           message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK ||
           message == WM_MBUTTONDBLCLK || message == WM_NCLBUTTONDOWN ||
           message == WM_NCRBUTTONDOWN || message == WM_NCMBUTTONDOWN ||
           message == WM_NCLBUTTONDBLCLK || message == WM_NCRBUTTONDBLCLK ||
           message == WM_NCMBUTTONDBLCLK;
}

void NoteButtons(UINT message) {
    // Shifts non-client messages onto the client range so one set of comparisons serves both:
    // WM_NCLBUTTONDOWN becomes WM_LBUTTONDOWN. The wheel message lies above the range and is
    // dropped by the next test.
    UINT client = message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK
                      ? message - WM_NCMOUSEMOVE + WM_MOUSEMOVE
                      : message;
    if (client == WM_MOUSEMOVE || client < WM_LBUTTONDOWN || client > WM_MBUTTONDBLCLK) return;
    int button = client <= WM_LBUTTONDBLCLK   ? VK_LBUTTON
                 : client <= WM_RBUTTONDBLCLK ? VK_RBUTTON
                                              : VK_MBUTTON;
    bool up = client == WM_LBUTTONUP || client == WM_RBUTTONUP || client == WM_MBUTTONUP;
    // A double click counts as a press, since it replaces the second button-down message.
    NoteButtonRetrieved(button, !up);
}

HWND EnclosingMdiChild(HWND window) {
    for (Window* record = LookupWindowRecord(window);
         record != nullptr && record->parent != nullptr;
         record = LookupWindowRecord(record->parent))
        if ((record->exStyle & WS_EX_MDICHILD) != 0) return record->handle;
    return nullptr;
}

// A press in a window other than the active one asks it whether to activate; the answer
// may also swallow the press.
bool ActivateOnPress(const MSG& message, LRESULT hit) {
    HWND window = message.hwnd;
    if (window == GetActiveWindow()) return true;
    HWND top = TopLevelOf(window);
    LRESULT answer =
        SendMessageA(window, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                     MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(message.message)));
    if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) {
        // A press in a child of the active window also gets this far; its top-level window is
        // already active, so just the enclosing MDI child, if there is one, is told.
        if (top != nullptr && top != GetActiveWindow()) ActivateTopLevel(top, WA_CLICKACTIVE);
        HWND mdiChild = EnclosingMdiChild(window);
        if (mdiChild != nullptr) SendMessageA(mdiChild, WM_CHILDACTIVATE, 0, 0);
    }
    // Eating the press and activating are separate choices: MA_NOACTIVATE activates nothing but
    // still delivers the press.
    return answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT;
}

bool IsNonClientMouse(UINT message) {
    return message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK;
}

bool IsClientMouse(UINT message) {
    return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK;
}

}  // namespace

void AddressToCapture(MSG& message) {
    HWND capture = GetCapture();
    if (capture == nullptr || message.hwnd == capture) return;
    if (IsNonClientMouse(message.message)) {
        message.message = message.message - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
        // The old wParam held a hit code, which would be misread as key flags in a client message.
        // A message that was already a client one keeps its flags.
        message.wParam = KeyFlags();
    } else if (!IsClientMouse(message.message)) {
        return;
    }
    // Starts from the screen point in pt, because lParam may be relative to the window the message
    // was first meant for.
    POINT local = message.pt;
    ScreenToClient(capture, &local);
    message.hwnd = capture;
    message.lParam = Pack(local);
}

void AddressToPointer(MSG& message) {
    if (!IsClientMouse(message.message)) return;
    LRESULT hit = HTCLIENT;
    HWND window = HitWindow(message.pt, hit);
    if (window == nullptr) return;
    message.hwnd = window;
    if (hit == HTCLIENT) {
        POINT local = message.pt;
        ScreenToClient(window, &local);
        message.lParam = Pack(local);
    } else {
        message.message = message.message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        message.wParam = static_cast<WPARAM>(hit);
        message.lParam = Pack(message.pt);
    }
}

bool InputMessageRetrieved(const MSG& message) {
    if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) {
        NoteKeyRetrieved(message);
        return true;
    }
    NoteButtons(message.message);
    if (message.message == WM_MOUSEWHEEL || LookupWindowRecord(message.hwnd) == nullptr)
        return true;
    bool nonClient = message.message >= WM_NCMOUSEMOVE && message.message <= WM_NCMBUTTONDBLCLK;
    LRESULT hit = nonClient ? static_cast<LRESULT>(message.wParam) : HTCLIENT;
    if (GetCapture() == nullptr)
        SendMessageA(message.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(message.hwnd),
                     MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(message.message)));
    // The window is looked up again because its procedure has just run for WM_SETCURSOR and may
    // have destroyed it.
    if (!IsButtonDown(message.message) || LookupWindowRecord(message.hwnd) == nullptr) return true;
    return ActivateOnPress(message, hit);
}

void ForgetInputWindow(HWND window) {
    // Keeps a press in a window that is gone from pairing with a later press under the same handle
    // value.
    if (mouse.lastClick.window == window) mouse.lastClick.valid = false;
}

void InjectMouseMove(int x, int y) {
    // The cursor stays on the screen: at a width of 640, an x of 700 becomes 639.
    mouse.cursor = {std::clamp(x, 0, GetSystemMetrics(SM_CXSCREEN) - 1),
                    std::clamp(y, 0, GetSystemMetrics(SM_CYSCREEN) - 1)};
    RouteMouse(MouseButton::Left, kMove);
}

void InjectMouseButton(MouseButton button, bool down) {
    // Must come before routing, so that the key flags of a press include its own button and those
    // of a release do not.
    NotePhysicalButton(ButtonKey(button), down);
    RouteMouse(button, down ? kPress : kRelease);
}

// The wheel turns for the focus window, else the active one.
void InjectMouseWheel(int delta) {
    HWND window = GetFocus() != nullptr ? GetFocus() : GetActiveWindow();
    if (window == nullptr) return;
    // The high word holds the signed delta, -120 as 0xFF88, and the low word the key flags. Unlike
    // button messages, the wheel carries screen coordinates.
    WPARAM wParam =
        MAKEWPARAM(static_cast<WORD>(KeyFlags()), static_cast<WORD>(static_cast<SHORT>(delta)));
    PostInputMessage(
        MSG{window, WM_MOUSEWHEEL, wParam, Pack(mouse.cursor), GetTickCount(), mouse.cursor});
}

POINT CursorPosition() {
    return mouse.cursor;
}

BOOL GetCursorPos(POINT* point) {
    if (point == nullptr) return FALSE;
    *point = CursorPosition();
    return TRUE;
}

void ResetMouseState() {
    mouse = MouseState{};
}
