#pragma once
#include <cstdint>

#include "foundation/geometry/ShortRect.h"

// Small arithmetic of tile grids and rectangles shared by the cursor, the iterators and
// the drawing code.

// The quotient rounded towards minus infinity, so that points left of or above a grid's
// origin fall in the cells before it.
inline int32_t FloorDivide(int32_t value, int32_t divisor) {
    const int32_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// No pixel inside: inverted rectangles count as empty too.
inline bool IsEmptyRect(const ShortRect& rect) {
    return rect.left >= rect.right || rect.top >= rect.bottom;
}

// The bits of a pixel of 1, 2 or 4 bits when it stands in the top of its byte.
inline uint8_t TopBitsMask(int16_t depth) {
    return uint8_t(0xFF00 >> depth);
}
