#pragma once
#include <cstdint>

// Which parts of a new text style or text box replace a text's own when it is rebuilt;
// each is 0 or 1.
struct TextChanges {
    uint8_t font = 0;  // name, number, technology and variants; the flags then fall back
    uint8_t styleFlags = 0;
    uint8_t size = 0;
    uint8_t characterSpacingH = 0;
    uint8_t characterSpacingV = 0;
    uint8_t wordSpacingH = 0;
    uint8_t wordSpacingV = 0;
    uint8_t baselineShift = 0;
    uint8_t kerning = 0;
    uint8_t leading = 0;
    uint8_t alignment = 0;
    uint8_t scale = 0;
    uint8_t indent = 0;
};
