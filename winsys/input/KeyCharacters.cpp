/*
 * Maps virtual keys to the characters they type on a US layout, from fixed tables and ranges with
 * no state. CharacterForKey applies the modifiers and falls back on UnshiftedCharacter for keys
 * they leave alone. In both, 0 means that the key types nothing.
 */
#include "winsys/input/KeyCharacters.h"

#include <cstring>

#include "winsys/api/WinKeys.h"

namespace {

struct SymbolKey {
    int virtualKey;
    char plain;
    char shifted;
};

constexpr SymbolKey kSymbolKeys[] = {
    {VK_OEM_1, ';', ':'},     {VK_OEM_PLUS, '=', '+'},   {VK_OEM_COMMA, ',', '<'},
    {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},
    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},      {VK_OEM_5, '\\', '|'},
    {VK_OEM_6, ']', '}'},     {VK_OEM_7, '\'', '"'},     {VK_SPACE, ' ', ' '},
    {VK_MULTIPLY, '*', '*'},  {VK_ADD, '+', '+'},        {VK_SUBTRACT, '-', '-'},
    {VK_DECIMAL, '.', '.'},   {VK_DIVIDE, '/', '/'},
};

// Indexed by the digit itself: Shift+2 takes element 2, '@'.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

const SymbolKey* FindSymbol(int virtualKey) {
    for (const SymbolKey& key : kSymbolKeys)
        if (key.virtualKey == virtualKey) return &key;
    return nullptr;
}

BYTE ControlCharacter(int virtualKey) {
    // Letter keys have the codes of upper-case ASCII, so Ctrl+C gives 'C' - 'A' + 1 = 3.
    if (virtualKey >= 'A' && virtualKey <= 'Z') return static_cast<BYTE>(virtualKey - 'A' + 1);
    switch (virtualKey) {
        case VK_OEM_4:
            return 27;
        case VK_OEM_5:
            return 28;
        case VK_OEM_6:
            return 29;
        case VK_SPACE:
            return ' ';
        case VK_RETURN:
            return '\n';
        case VK_BACK:
            return 0x7F;
        case VK_CANCEL:
            return 3;
        default:
            return 0;
    }
}

}  // namespace

BYTE UnshiftedCharacter(int virtualKey) {
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        return static_cast<BYTE>(virtualKey);
    // Keypad digits have their own key codes but type the same characters: VK_NUMPAD5 gives '5'.
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9)
        return static_cast<BYTE>('0' + virtualKey - VK_NUMPAD0);
    switch (virtualKey) {
        case VK_BACK:
            return 8;
        case VK_TAB:
            return 9;
        case VK_RETURN:
            return '\r';
        case VK_ESCAPE:
            return 27;
        default:
            break;
    }
    const SymbolKey* symbol = FindSymbol(virtualKey);
    return symbol != nullptr ? static_cast<BYTE>(symbol->plain) : 0;
}

BYTE CharacterForKey(int virtualKey, KeyModifiers modifiers) {
    // Control is decided first and ignores Shift and Caps Lock; a digit with Control types
    // nothing.
    if (modifiers.control) return ControlCharacter(virtualKey);
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        // Shift and Caps Lock cancel out: either one alone gives upper case, both together lower
        // case.
        bool upper = modifiers.shift != modifiers.capsLock;
        return static_cast<BYTE>(upper ? virtualKey : virtualKey - 'A' + 'a');
    }
    if (virtualKey >= '0' && virtualKey <= '9' && modifiers.shift)
        return static_cast<BYTE>(kShiftedDigits[virtualKey - '0']);
    const SymbolKey* symbol = FindSymbol(virtualKey);
    if (symbol != nullptr && modifiers.shift) return static_cast<BYTE>(symbol->shifted);
    // Reached by unshifted digits and symbols, and by keys that Shift does not change, such as
    // Enter, Tab and the keypad digits.
    return UnshiftedCharacter(virtualKey);
}
