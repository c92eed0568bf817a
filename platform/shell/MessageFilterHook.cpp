/*
 * Catches left and right arrow keys in menu loops through a message filter hook. The hook
 * procedure and the code tracking a pop-up menu share two variables: the tracking window, set from
 * outside, and the key that closed the menu, collected once afterwards.
 */
#include "platform/shell/MessageFilterHook.h"

#include "platform/shell/ShellState.h"
#include "platform/toolbox/ToolboxInput.h"

namespace {

HWND gPopupMenuWindow = nullptr;
WPARAM gClosingArrowKey = 0;

bool IsArrowKeyDown(const MSG& message) {
    return message.message == WM_KEYDOWN &&
           (message.wParam == VK_LEFT || message.wParam == VK_RIGHT);
}

LRESULT MessageFilterProc(int code, WPARAM wParam, LPARAM lParam) {
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    if (code >= 0 && message != nullptr && IsArrowKeyDown(*message)) {
        // Answering 1 keeps the message from the menu loop. This test comes first, so the key held
        // with an arrow wins even over an open pop-up menu.
        if ((GetModifierKeys() & kControlKeyDown) != 0) return 1;
        if (gPopupMenuWindow != nullptr) {
            gClosingArrowKey = message->wParam;
            PostMessageA(gPopupMenuWindow, WM_KEYDOWN, VK_ESCAPE, 0);
            PostMessageA(gPopupMenuWindow, WM_KEYUP, VK_ESCAPE, 0);
            return 1;
        }
    }
    return CallNextHookEx(GetShellState().messageFilterHook, code, wParam, lParam);
}

}  // namespace

void InstallMessageFilterHook() {
    ShellState& state = GetShellState();
    // Installing twice keeps the first hook, so a single removal is enough.
    if (state.messageFilterHook == nullptr)
        state.messageFilterHook = SetWindowsHookExA(WH_MSGFILTER, MessageFilterProc, nullptr, 0);
}

void RemoveMessageFilterHook() {
    ShellState& state = GetShellState();
    if (state.messageFilterHook != nullptr) UnhookWindowsHookEx(state.messageFilterHook);
    state.messageFilterHook = nullptr;
}

void SetOwnPopupMenuWindow(HWND trackingWindow) {
    gPopupMenuWindow = trackingWindow;
}

WPARAM TakeArrowKeyThatClosedMenu() {
    WPARAM key = gClosingArrowKey;
    gClosingArrowKey = 0;
    return key;
}
