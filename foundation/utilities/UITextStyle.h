#pragma once
#include <cstdint>

// The text style of the user interface, as the settings record holds it: face bits
// (1 bold, 2 italic, ...), a byte not used, the size in points, the measured line height
// (0 until measured) and a NUL-terminated font name of at most 31 characters. The default
// is plain 12-point "A", which stands for the user-interface font.
struct UITextStyle {
    uint8_t face = 0;
    uint8_t unused = 0;
    int16_t size = 12;
    int16_t lineHeight = 0;
    char fontName[32] = {'A'};
};
