#pragma once
#include <cstdint>

#include "foundation/utilities/RGB16.h"

// Colours and pixel buffers shared by the graphics ports and the offscreen bitmaps.

// Describes pixels that stay in their owner's memory: an image tile, a band of a
// rendered picture. Rows run top-down from baseAddress, rowBytes apart. The fields keep
// their stored order; the two addresses are pointer-sized.
//
// Depth 32 pixels are the bytes blue, green, red, alpha. Depth 16 pixels are built from
// the 16-bit colour components: ((component & mask) << shift) for each one, the shifts
// taken modulo 32, and the high half of the sum folded onto the low half.
struct PixelMapDesc {
    void* baseAddress = nullptr;
    int16_t width = 0;
    int16_t height = 0;
    uint16_t depth = 0;
    uint16_t unused = 0;
    // For depth 8: 1 for one index byte per pixel, 4 for an index in the first byte of
    // each 32-bit word.
    uint16_t pixelStep = 0;
    uint16_t rowBytes = 0;
    // Entries of 4 bytes: blue, green, red and one byte not read. Null when none.
    const uint8_t* colorTable = nullptr;
    uint16_t colorCount = 0;
    uint16_t redMask = 0;
    uint16_t greenMask = 0;
    uint16_t blueMask = 0;
    uint16_t redShift = 0;
    uint16_t greenShift = 0;
    uint16_t blueShift = 0;
    uint16_t reserved = 0;
};
