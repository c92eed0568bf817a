/*
 * Tracks the focus window, the active top-level window and the mouse capture, and sends the
 * messages that go with a change. Focus and activation drive each other: SetFocus first activates
 * the window's top-level window, and ActivateTopLevel drops a focus that lies outside the new
 * active window. Handlers run during these sends and may move the focus, activate something else
 * or destroy windows. State and records are therefore looked at again after sends, before the next
 * step relies on them.
 */
#include "winsys/input/Activation.h"

#include "winsys/input/Input.h"
#include "winsys/messages/MessageQueue.h"
#include "winsys/system/StateReset.h"
#include "winsys/windows/WindowRecords.h"

namespace {

struct FocusState {
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
};

FocusState state;

// Comparing both style bits with WS_VISIBLE demands that the window is shown and not disabled. The
// window being left is refused, and so are the windows it owns.
bool CanBeActivated(HWND window, HWND leaving) {
    Window* record = LookupWindowRecord(window);
    return record != nullptr && window != leaving && !record->destroying && IsTopLevel(*record) &&
           (record->style & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE && record->owner != leaving &&
           (record->style & WS_CHILD) == 0;
}

void BroadcastAppActivation(bool active) {
    // A copy, because handlers may create or destroy top-level windows while the loop runs.
    std::vector<HWND> topLevel = DesktopRecord().children;
    for (HWND window : topLevel) SendMessageA(window, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
}

// Called while the old window is still recorded as active, so its handlers see it in
// GetActiveWindow.
void Deactivate(HWND old, HWND next) {
    SendMessageA(old, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(next));
    SendMessageA(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(next));
}

void WindowDisabled(HWND window) {
    SendMessageA(window, WM_CANCELMODE, 0, 0);
    if (state.focus != nullptr && IsDescendant(window, state.focus)) SetFocus(nullptr);
}

}  // namespace

void ActivateTopLevel(HWND window, WORD how) {
    // Ends the recursion when a handler, or SetFocus, asks for the window that is already active.
    if (state.active == window) return;
    HWND old = state.active;
    if (old != nullptr) Deactivate(old, window);
    state.active = window;
    if (window == nullptr) {
        // WM_ACTIVATEAPP goes out just when activation passes between some window and none; a
        // change from one window to another does not send it.
        if (old != nullptr) BroadcastAppActivation(false);
        SetFocus(nullptr);
        return;
    }
    if (old == nullptr) BroadcastAppActivation(true);
    // The messages so far may have activated another window or destroyed this one; the rest would
    // then report a stale activation.
    if (state.active != window || LookupWindowRecord(window) == nullptr) return;
    // SWP_NOACTIVATE raises the window without starting another activation.
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageA(window, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(old));
    SendMessageA(window, WM_ACTIVATE, MAKEWPARAM(how, IsIconic(window) ? 1 : 0),
                 reinterpret_cast<LPARAM>(old));
    // Reads state.active rather than window, since WM_ACTIVATE handlers may have moved the
    // activation on.
    if (state.focus != nullptr && !IsDescendant(state.active, state.focus)) SetFocus(nullptr);
}

void ActivateNextAfter(HWND window) {
    Window* record = LookupWindowRecord(window);
    HWND next = nullptr;
    if (record != nullptr && CanBeActivated(record->owner, window)) next = record->owner;
    for (HWND candidate : DesktopRecord().children) {
        if (next != nullptr) break;
        if (CanBeActivated(candidate, window)) next = candidate;
    }
    ActivateTopLevel(next, WA_ACTIVE);
}

void WindowHidden(HWND window) {
    if (state.active == window) {
        ActivateNextAfter(window);
    } else if (state.focus != nullptr && IsDescendant(window, state.focus)) {
        // A child hands the focus to its parent; a top-level window that is not the active one
        // leaves no focus behind.
        Window* record = LookupWindowRecord(window);
        SetFocus(record != nullptr && !IsTopLevel(*record) ? record->parent : nullptr);
    }
}

void ForgetWindow(HWND window) {
    if (state.focus == window) state.focus = nullptr;
    if (state.active == window) state.active = nullptr;
    if (state.capture == window) state.capture = nullptr;
    ForgetInputWindow(window);
}

HWND SetFocus(HWND window) {
    HWND previous = state.focus;
    if (window != nullptr) {
        Window* record = FindWindowRecord(window);
        if (record == nullptr || record->parent == nullptr) return nullptr;
        HWND top = TopLevelOf(window);
        if (state.active != top) ActivateTopLevel(top, WA_ACTIVE);
        // Activation has run handlers, which may have destroyed the window.
        if (LookupWindowRecord(window) == nullptr) return previous;
    }
    // A handler may also have set this focus already, which leaves nothing to send. For the same
    // reason the old focus is read anew below, while the answer stays the focus from before the
    // call.
    if (state.focus == window) return previous;
    HWND old = state.focus;
    state.focus = window;
    if (old != nullptr) SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    // If the WM_KILLFOCUS handler moved the focus elsewhere, this window no longer has it and gets
    // no WM_SETFOCUS.
    if (window != nullptr && state.focus == window)
        SendMessageA(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return previous;
}

HWND GetFocus() {
    return state.focus;
}

HWND SetActiveWindow(HWND window) {
    HWND previous = state.active;
    if (window == nullptr) {
        ActivateTopLevel(nullptr, WA_ACTIVE);
        return previous;
    }
    Window* record = FindWindowRecord(window);
    // Only top-level windows are activated; a child's window may be hidden or parked.
    if (record == nullptr || !IsTopLevel(*record)) return nullptr;
    ActivateTopLevel(window, WA_ACTIVE);
    return previous;
}

HWND GetActiveWindow() {
    return state.active;
}

BOOL SetForegroundWindow(HWND window) {
    if (FindWindowRecord(window) == nullptr) return FALSE;
    ActivateTopLevel(TopLevelOf(window), WA_ACTIVE);
    return TRUE;
}

HWND SetCapture(HWND window) {
    HWND previous = state.capture;
    if (window != nullptr && FindWindowRecord(window) == nullptr) return nullptr;
    // Set before the loser is told, so its handler finds the new owner in GetCapture.
    state.capture = window;
    if (previous != nullptr && previous != window) {
        ReaddressCapturedInput(previous);
        SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    }
    return previous;
}

BOOL ReleaseCapture() {
    HWND previous = state.capture;
    // Cleared first, so that a handler calling ReleaseCapture again finds no capture and causes no
    // second message.
    state.capture = nullptr;
    if (previous == nullptr) return TRUE;
    ReaddressCapturedInput(previous);
    SendMessageA(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() {
    return state.capture;
}

BOOL EnableWindow(HWND window, BOOL enable) {
    Window* record = FindWindowRecord(window);
    if (record == nullptr) return FALSE;
    bool wasDisabled = (record->style & WS_DISABLED) != 0;
    // True when the window already is in the state asked for: disabled with enable FALSE, or
    // enabled with enable TRUE. No message is sent then.
    if (wasDisabled == !enable) return wasDisabled;
    if (!enable) WindowDisabled(window);
    // Looked up again because handlers run by WindowDisabled may have destroyed the window and
    // left the old pointer dangling.
    if ((record = LookupWindowRecord(window)) == nullptr) return wasDisabled;
    if (enable)
        record->style &= ~WS_DISABLED;
    else
        record->style |= WS_DISABLED;
    SendMessageA(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) {
    Window* record = LookupWindowRecord(window);
    return record != nullptr && (record->style & WS_DISABLED) == 0;
}

// Inverting shows the other caption state; not inverting shows the true one again.
BOOL FlashWindow(HWND window, BOOL invert) {
    Window* record = FindWindowRecord(window);
    if (record == nullptr) return FALSE;
    bool previous = record->captionActive;
    bool next = invert ? !previous : TopLevelOf(window) == state.active;
    // This changes what the caption shows; state.active stays as it is.
    SendMessageA(window, WM_NCACTIVATE, next ? TRUE : FALSE, 0);
    return previous;
}

void ResetFocusState() {
    state = FocusState{};
}
