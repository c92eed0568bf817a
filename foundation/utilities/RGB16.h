#pragma once
#include <cstdint>

// A colour of ports, bitmaps and window backgrounds: 16 bits per component, of which
// devices use the high byte.
struct RGB16 {
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;

    friend bool operator==(const RGB16&, const RGB16&) = default;
};
