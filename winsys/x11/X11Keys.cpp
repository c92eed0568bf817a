/*
 * Translates X key symbols two ways: to the virtual key of a US keyboard and to the Windows-1252
 * character typed. Runs of consecutive symbols are computed, the rest looked up in tables through
 * Find. For characters the symbol first becomes a Unicode code point and then a 1252 byte. In both
 * directions 0 means there is none.
 */
#include "winsys/x11/X11Keys.h"

#include <X11/keysym.h>

#include <cstddef>

#include "winsys/api/WinKeys.h"

namespace {

// In kKeys the value is a virtual key and in kLegacySymbols a code point; kHighPunctuation holds a
// code point in keysym and its 1252 byte in value.
struct KeyPair {
    unsigned long keysym;
    int value;
};

// Symbols on the same key share its virtual key, so a shifted symbol still finds it.
constexpr KeyPair kKeys[] = {
    {XK_BackSpace, VK_BACK},
    {XK_Tab, VK_TAB},
    {XK_ISO_Left_Tab, VK_TAB},
    {XK_Return, VK_RETURN},
    {XK_KP_Enter, VK_RETURN},
    {XK_Escape, VK_ESCAPE},
    {XK_space, VK_SPACE},
    {XK_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},
    {XK_End, VK_END},
    {XK_Home, VK_HOME},
    {XK_Left, VK_LEFT},
    {XK_Up, VK_UP},
    {XK_Right, VK_RIGHT},
    {XK_Down, VK_DOWN},
    {XK_Insert, VK_INSERT},
    {XK_Delete, VK_DELETE},
    {XK_Help, VK_HELP},
    {XK_Pause, VK_PAUSE},
    {XK_Clear, VK_CLEAR},
    {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},
    {XK_Control_L, VK_CONTROL},
    {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},
    {XK_Alt_R, VK_MENU},
    {XK_Caps_Lock, VK_CAPITAL},
    {XK_Num_Lock, VK_NUMLOCK},
    {XK_Scroll_Lock, VK_SCROLL},
    {XK_Super_L, VK_LWIN},
    {XK_Super_R, VK_RWIN},
    {XK_Menu, VK_APPS},
    {XK_KP_Multiply, VK_MULTIPLY},
    {XK_KP_Add, VK_ADD},
    {XK_KP_Subtract, VK_SUBTRACT},
    {XK_KP_Decimal, VK_DECIMAL},
    {XK_KP_Divide, VK_DIVIDE},
    {XK_KP_Separator, VK_SEPARATOR},
    {XK_semicolon, VK_OEM_1},
    {XK_colon, VK_OEM_1},
    {XK_equal, VK_OEM_PLUS},
    {XK_plus, VK_OEM_PLUS},
    {XK_comma, VK_OEM_COMMA},
    {XK_less, VK_OEM_COMMA},
    {XK_minus, VK_OEM_MINUS},
    {XK_underscore, VK_OEM_MINUS},
    {XK_period, VK_OEM_PERIOD},
    {XK_greater, VK_OEM_PERIOD},
    {XK_slash, VK_OEM_2},
    {XK_question, VK_OEM_2},
    {XK_grave, VK_OEM_3},
    {XK_asciitilde, VK_OEM_3},
    {XK_bracketleft, VK_OEM_4},
    {XK_braceleft, VK_OEM_4},
    {XK_backslash, VK_OEM_5},
    {XK_bar, VK_OEM_5},
    {XK_bracketright, VK_OEM_6},
    {XK_braceright, VK_OEM_6},
    {XK_apostrophe, VK_OEM_7},
    {XK_quotedbl, VK_OEM_7},
    {XK_exclam, '1'},
    {XK_at, '2'},
    {XK_numbersign, '3'},
    {XK_dollar, '4'},
    {XK_percent, '5'},
    {XK_asciicircum, '6'},
    {XK_ampersand, '7'},
    {XK_asterisk, '8'},
    {XK_parenleft, '9'},
    {XK_parenright, '0'},
};

// The characters of 0x80-0x9F, which Windows-1252 gives to Unicode punctuation.
constexpr KeyPair kHighPunctuation[] = {
    {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
    {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
    {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
    {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
    {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F},
};

// Older symbols for characters of that range, which X keeps besides the Unicode ones.
constexpr KeyPair kLegacySymbols[] = {
    {XK_EuroSign, 0x20AC}, {XK_Scaron, 0x0160}, {XK_scaron, 0x0161}, {XK_Zcaron, 0x017D},
    {XK_zcaron, 0x017E},   {XK_OE, 0x0152},     {XK_oe, 0x0153},     {XK_Ydiaeresis, 0x0178},
};

// 0 can stand for "not found" because no table holds it as a value. The first match wins.
template <std::size_t N>
int Find(const KeyPair (&table)[N], unsigned long key) {
    for (const KeyPair& pair : table)
        if (pair.keysym == key) return pair.value;
    return 0;
}

constexpr unsigned long kUnicodeKeysyms = 0x01000000;

// Latin-1 symbols equal their code points. Unicode symbols carry theirs in the low 24 bits, so
// 0x010020AC gives 0x20AC, the same as XK_EuroSign through the table.
unsigned long CodePointOf(unsigned long keysym) {
    if (keysym >= 0x20 && keysym <= 0xFF) return keysym;
    if ((keysym & 0xFF000000) == kUnicodeKeysyms) return keysym & 0x00FFFFFF;
    return static_cast<unsigned long>(Find(kLegacySymbols, keysym));
}

}  // namespace

int VirtualKeyForKeysym(unsigned long keysym) {
    // Virtual keys of letters are the capitals' codes, so both cases share one: XK_c gives 'C'.
    if (keysym >= XK_a && keysym <= XK_z) return static_cast<int>(keysym - XK_a + 'A');
    // These symbols have their ASCII values, which are the virtual keys as well.
    if ((keysym >= XK_A && keysym <= XK_Z) || (keysym >= XK_0 && keysym <= XK_9))
        return static_cast<int>(keysym);
    if (keysym >= XK_F1 && keysym <= XK_F12) return static_cast<int>(keysym - XK_F1 + VK_F1);
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        return static_cast<int>(keysym - XK_KP_0 + VK_NUMPAD0);
    return Find(kKeys, keysym);
}

BYTE Cp1252ForKeysym(unsigned long keysym) {
    unsigned long codePoint = CodePointOf(keysym);
    // Keypad digits lie outside the ranges CodePointOf knows, so they are set here: XK_KP_5 gives
    // '5'.
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) codePoint = '0' + (keysym - XK_KP_0);
    // Outside 0x7F to 0x9F the 1252 byte equals the code point. Code points in that gap are
    // control characters; the table has no entry for them, so they give 0.
    if ((codePoint >= 0x20 && codePoint < 0x7F) || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<BYTE>(codePoint);
    return static_cast<BYTE>(Find(kHighPunctuation, codePoint));
}
