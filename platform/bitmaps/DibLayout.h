#pragma once
#include <cstdint>

#include "winsys/api/WinGDI.h"

// Bytes of one stored row of a device-independent bitmap: rows are padded to 4 bytes.
inline uint32_t DibRowSize(int32_t width, int32_t depth) {
    return static_cast<uint32_t>(((int64_t{width} * depth + 31) & ~int64_t{31}) / 8);
}

// The colour depth of a device: bits per pixel times planes.
inline int32_t DeviceBits(HDC dc) {
    return GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
}

// The depth of the bitmap a pixel map of the given depth is printed through: 32-bit pixels
// drop their unused byte and 2-bit indices widen to 4 bits, a depth bitmaps do not have.
inline uint16_t PrintedDibDepth(uint16_t mapDepth) {
    return mapDepth == 32 ? 24 : mapDepth == 2 ? 4 : mapDepth;
}
