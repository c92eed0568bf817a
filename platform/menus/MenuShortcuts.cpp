/*
 * Turns key-down messages into menu commands and builds the shortcut text shown in menu items.
 * TranslateMenuShortcut folds the key and the held modifiers into one key byte, then searches the
 * listed bars for a shortcut that matches and may run. The display functions split such a byte
 * again into modifier text and character, so both directions must keep the same ranges.
 */
#include "platform/menus/MenuShortcuts.h"

#include "foundation/menus/MenuSet.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/FixedStrings.h"
#include "platform/menus/KeyTable.h"
#include "platform/menus/RWinMenuBar.h"
#include "platform/toolbox/ShellWindows.h"

namespace {

bool IsHeld(int virtualKey) {
    return GetKeyState(virtualKey) < 0;
}

bool Matches(const MenuShortcut& shortcut, UINT virtualKey, bool control, uint8_t character) {
    if (shortcut.modifier == kCharacterShortcut) return control && shortcut.key == character;
    // A shortcut with modifier 0 matches whatever modifiers are held.
    return shortcut.key == virtualKey && (shortcut.modifier == 0 || IsHeld(shortcut.modifier));
}

bool Counts(const MenuShortcut& shortcut) {
    return shortcut.message == WM_SYSCOMMAND || IsCommandEnabled(shortcut.command);
}

const MenuShortcut* FindShortcut(UINT virtualKey, bool control, uint8_t character) {
    // Bars and shortcuts are numbered from 1, and the first match that counts wins; a disabled one
    // is passed over and the search goes on.
    for (int32_t b = 1; b <= CountListedMenuBars(); ++b) {
        const auto* bar = dynamic_cast<const RWinMenuBar*>(GetListedMenuBar(b));
        if (bar == nullptr) continue;
        for (int32_t i = 1; i <= bar->CountShortcuts(); ++i) {
            const MenuShortcut& shortcut = bar->ShortcutAt(i);
            if (Matches(shortcut, virtualKey, control, character) && Counts(shortcut))
                return &shortcut;
        }
    }
    return nullptr;
}

}  // namespace

uint8_t ShortcutDisplayCharacter(uint8_t key) {
    // Undoes the modifier offset: 65, 129, 193 and 1 all give 65, 'A'.
    return static_cast<uint8_t>((key + 32) % 64 + 32);
}

int16_t ShortcutPrefixIndex(uint8_t key) {
    if (key >= 32 && key <= 95) return 1;
    if (key >= 96 && key <= 159) return 2;
    if (key >= 160 && key <= 223) return 3;
    return 4;
}

void AppendShortcutText(RString& text, uint8_t key) {
    RString63 prefix;
    ReadResourceString(prefix, kShortcutPrefixList, ShortcutPrefixIndex(key));
    text.AppendChar('\t');
    text.Append(prefix);
    text.AppendChar(ShortcutDisplayCharacter(key));
}

uint8_t ShortcutCharacterOfKey(UINT virtualKey, bool shift, bool alt) {
    auto character = static_cast<uint8_t>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_CHAR));
    if (character == 0) {
        uint8_t keyCode = 0;
        MapKeyToCharacter(static_cast<int32_t>(virtualKey), shift, &character, &keyCode, false);
    }
    if (character >= 'a' && character <= 'z') character = static_cast<uint8_t>(character - 32);
    // The byte wraps round: 'A' (65) becomes 1 with both, 193 with Alt and 129 with Shift, while
    // '!' (33) with both becomes 225. ShortcutPrefixIndex therefore gives 4 at both ends of the
    // byte range.
    if (shift && alt) return static_cast<uint8_t>(character - 64);
    if (alt) return static_cast<uint8_t>(character + 128);
    if (shift) return static_cast<uint8_t>(character + 64);
    return character;
}

bool TranslateMenuShortcut(MSG* message) {
    if (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN) return false;
    const auto virtualKey = static_cast<UINT>(message->wParam);
    // A modifier pressed by itself is no shortcut; its state is read when the next key arrives.
    if (virtualKey == VK_SHIFT || virtualKey == VK_CONTROL || virtualKey == VK_MENU) return false;
    const bool control = IsHeld(VK_CONTROL);
    const uint8_t character =
        control ? ShortcutCharacterOfKey(virtualKey, IsHeld(VK_SHIFT), IsHeld(VK_MENU)) : 0;
    const MenuShortcut* shortcut = FindShortcut(virtualKey, control, character);
    if (shortcut == nullptr) return false;
    message->message = shortcut->message;
    message->wParam = shortcut->command;
    message->lParam = 0x10000;
    HWND client = GetMDIClientWindow();
    if (client != nullptr && message->hwnd == client)
        message->hwnd = reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0));
    return true;
}
