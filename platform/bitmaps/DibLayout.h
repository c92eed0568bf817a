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
