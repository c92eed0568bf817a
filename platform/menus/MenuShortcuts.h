#pragma once
#include <cstdint>

#include "winsys/api/Windows.h"

class RString;

// Keyboard shortcuts of menu bars. A 'CMNU' item's key byte k names a character and a
// modifier set, always with Ctrl: 32 to 95 Ctrl, 96 to 159 Ctrl+Shift, 160 to 223 Ctrl+Alt,
// the rest Ctrl+Shift+Alt; the character shown is ((k + 32) mod 64) + 32. The texts that
// name the modifiers are items 1 to 4 of 'STR#' 252.

// One shortcut: a modifier virtual key (0 none, or kCharacterShortcut for an item's key
// byte), the virtual key or key byte, the command and the message it sends.
struct MenuShortcut {
    uint16_t modifier;
    uint16_t key;
    uint16_t command;
    uint16_t message;
};

inline constexpr uint16_t kCharacterShortcut = 0xFFFF;
inline constexpr int16_t kShortcutPrefixList = 252;

uint8_t ShortcutDisplayCharacter(uint8_t key);
// The 'STR#' 252 item that names the key byte's modifiers.
int16_t ShortcutPrefixIndex(uint8_t key);
// Appends a tab, the modifier text and the character of the key byte.
void AppendShortcutText(RString& text, uint8_t key);

// The key byte that a key-down message with Ctrl held stands for: the key's character,
// upper case, moved into the range of the modifiers held.
uint8_t ShortcutCharacterOfKey(UINT virtualKey, bool shift, bool alt);

// Rewrites a key-down message that matches an enabled shortcut of a listed bar (or any
// shortcut that sends WM_SYSCOMMAND) into the shortcut's command message; one addressed to
// the document area goes to the active document window. Answers whether it did.
bool TranslateMenuShortcut(MSG* message);
