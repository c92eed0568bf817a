#include <array>

#include "winsys/api/WinBase.h"
#include "winsys/control/WinsysControl.h"
#include "winsys/input/Input.h"
#include "winsys/input/KeyCharacters.h"
#include "winsys/kernel/Clock.h"
#include "winsys/messages/MessageQueue.h"
#include "winsys/system/StateReset.h"

namespace {

constexpr BYTE kDown = 0x80;
constexpr BYTE kToggled = 0x01;
constexpr LPARAM kExtended = 1 << 24;
constexpr LPARAM kContextAlt = 1 << 29;
constexpr LPARAM kWasDown = 1 << 30;
constexpr LPARAM kReleased = LPARAM{1} << 31;

// The physical state follows injection; the synchronous state follows the messages as
// the program takes them from the queue, which is what GetKeyState reports.
struct KeyState {
    std::array<BYTE, 256> physical{};
    std::array<BYTE, 256> synchronous{};
    std::array<bool, 256> pressedSinceQuery{};
    // The key or button that went down last among the messages the program took (0 after
    // the keyboard was elsewhere).
    int lastDown = 0;
};

KeyState keys;

bool IsExtendedKey(int virtualKey) {
    return (virtualKey >= VK_PRIOR && virtualKey <= VK_DOWN) || virtualKey == VK_INSERT ||
           virtualKey == VK_DELETE || virtualKey == VK_DIVIDE;
}

void Press(std::array<BYTE, 256>& state, int virtualKey, bool down, bool repeat) {
    BYTE& key = state[static_cast<size_t>(virtualKey)];
    if (down && !repeat) key ^= kToggled;
    key = down ? (key | kDown) : (key & ~kDown);
}

// With no window to take them (no focus, no active window) the keys are dropped. Those that
// are queued carry no window yet: AddressToFocus gives them one as they are read.
bool HasKeyboardWindow() {
    return GetFocus() != nullptr || GetActiveWindow() != nullptr;
}

}  // namespace

void InjectKey(int virtualKey, bool down) {
    if (virtualKey <= 0 || virtualKey > 255) return;
    bool wasDown = (keys.physical[static_cast<size_t>(virtualKey)] & kDown) != 0;
    Press(keys.physical, virtualKey, down, wasDown);
    if (down) keys.pressedSinceQuery[static_cast<size_t>(virtualKey)] = true;
    // No message will carry a key that no window takes, so the key state follows it at once.
    if (!HasKeyboardWindow()) {
        Press(keys.synchronous, virtualKey, down, wasDown);
        return;
    }
    bool alt = (keys.physical[VK_MENU] & kDown) != 0 || virtualKey == VK_MENU;
    bool control = (keys.physical[VK_CONTROL] & kDown) != 0;
    bool system = (alt && !control) || virtualKey == VK_F10;
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    LPARAM lParam = 1 | (IsExtendedKey(virtualKey) ? kExtended : 0) |
                    (alt && !control ? kContextAlt : 0) | (wasDown || !down ? kWasDown : 0) |
                    (down ? 0 : kReleased);
    MSG posted{nullptr, message, static_cast<WPARAM>(virtualKey), lParam, GetTickCount(), {0, 0}};
    GetCursorPos(&posted.pt);
    PostInputMessage(posted);
}

void ReleaseKeyUnseen(int virtualKey) {
    if (virtualKey <= 0 || virtualKey > 255) return;
    Press(keys.physical, virtualKey, false, true);
    Press(keys.synchronous, virtualKey, false, true);
}

void NoteKeyboardTakenElsewhere() {
    keys.lastDown = 0;
}

void InjectCharacter(BYTE character) {
    if (character == 0 || !HasKeyboardWindow()) return;
    MSG posted{nullptr, WM_CHAR, character, 1, GetTickCount(), {0, 0}};
    GetCursorPos(&posted.pt);
    PostInputMessage(posted);
}

// Keys typed ahead go to the window that has the focus when the program reads them (a
// dialog opened by earlier keys takes the keys queued behind them); without a focus they go
// to the active window as system keys, and with neither to no window, so that the program
// still sees them and the key state still follows them.
void AddressToFocus(MSG& message) {
    if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST) return;
    message.hwnd = GetFocus();
    if (message.hwnd != nullptr) return;
    message.hwnd = GetActiveWindow();
    switch (message.message) {
        case WM_KEYDOWN:
            message.message = WM_SYSKEYDOWN;
            break;
        case WM_KEYUP:
            message.message = WM_SYSKEYUP;
            break;
        case WM_CHAR:
            message.message = WM_SYSCHAR;
            break;
        default:
            break;
    }
}

void NoteKeyRetrieved(const MSG& message) {
    if (message.wParam == 0 || message.wParam > 255) return;
    bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    Press(keys.synchronous, static_cast<int>(message.wParam), down,
          (message.lParam & kWasDown) != 0);
    if (down) keys.lastDown = static_cast<int>(message.wParam);
}

void NoteButtonRetrieved(int virtualKey, bool down) {
    Press(keys.synchronous, virtualKey, down, false);
    if (down) keys.lastDown = virtualKey;
}

int LastKeyDownRetrieved() {
    return keys.lastDown;
}

void NotePhysicalButton(int virtualKey, bool down) {
    Press(keys.physical, virtualKey, down, false);
    if (down) keys.pressedSinceQuery[static_cast<size_t>(virtualKey)] = true;
}

bool IsPhysicallyDown(int virtualKey) {
    return virtualKey > 0 && virtualKey < 256 &&
           (keys.physical[static_cast<size_t>(virtualKey)] & kDown) != 0;
}

SHORT GetKeyState(int virtualKey) {
    if (virtualKey <= 0 || virtualKey > 255) return 0;
    BYTE key = keys.synchronous[static_cast<size_t>(virtualKey)];
    return static_cast<SHORT>(((key & kDown) != 0 ? 0xFF80 : 0) | (key & kToggled));
}

// The low bit tells whether the key went down since the previous query.
SHORT GetAsyncKeyState(int virtualKey) {
    if (virtualKey <= 0 || virtualKey > 255) return 0;
    size_t index = static_cast<size_t>(virtualKey);
    bool pressed = keys.pressedSinceQuery[index];
    keys.pressedSinceQuery[index] = false;
    return static_cast<SHORT>(((keys.physical[index] & kDown) != 0 ? 0x8000 : 0) |
                              (pressed ? 1 : 0));
}

UINT MapVirtualKeyA(UINT code, UINT mapType) {
    if (mapType != MAPVK_VK_TO_CHAR || code > 255) return 0;
    return UnshiftedCharacter(static_cast<int>(code));
}

// Key downs that type a character post WM_CHAR (WM_SYSCHAR for system keys) with the
// key's parameters; answers whether the message was a key message at all.
BOOL TranslateMessage(const MSG* message) {
    if (message == nullptr) return FALSE;
    UINT kind = message->message;
    if (kind != WM_KEYDOWN && kind != WM_KEYUP && kind != WM_SYSKEYDOWN && kind != WM_SYSKEYUP)
        return FALSE;
    if (kind == WM_KEYUP || kind == WM_SYSKEYUP) return TRUE;
    bool control = GetKeyState(VK_CONTROL) < 0;
    bool alt = GetKeyState(VK_MENU) < 0;
    if (control && alt) return TRUE;
    KeyModifiers modifiers{GetKeyState(VK_SHIFT) < 0, (GetKeyState(VK_CAPITAL) & 1) != 0, control};
    BYTE character = CharacterForKey(static_cast<int>(message->wParam), modifiers);
    if (character != 0)
        PostMessageA(message->hwnd, kind == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR, character,
                     message->lParam);
    return TRUE;
}

void ResetInputState() {
    keys = KeyState{};
}
