#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "winsys/api/WinKeys.h"
#include "winsys/x11/X11Keys.h"

namespace {

struct Case {
    unsigned long keysym;
    int virtualKey;
    int character;
};

// Shifted symbols find their key on the US layout; characters come in Windows-1252.
TEST(X11KeysTest, SymbolsBecomeVirtualKeysAndCharacters) {
    const Case cases[] = {
        {XK_q, 'Q', 'q'},
        {XK_Q, 'Q', 'Q'},
        {XK_7, '7', '7'},
        {XK_ampersand, '7', '&'},
        {XK_colon, VK_OEM_1, ':'},
        {XK_F10, VK_F10, 0},
        {XK_KP_3, VK_NUMPAD0 + 3, '3'},
        {XK_Left, VK_LEFT, 0},
        {XK_Return, VK_RETURN, 0},
        {XK_Alt_R, VK_MENU, 0},
        {XK_eacute, 0, 0xE9},
        {XK_EuroSign, 0, 0x80},
        {0x01002122, 0, 0x99},  // the trade mark sign as a Unicode symbol
        {XK_oe, 0, 0x9C},
        {0x01000416, 0, 0},  // a Cyrillic letter has no place in the code page
        {XK_VoidSymbol, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VirtualKeyForKeysym(c.keysym), c.virtualKey) << std::hex << c.keysym;
        EXPECT_EQ(Cp1252ForKeysym(c.keysym), c.character) << std::hex << c.keysym;
    }
}

}  // namespace
