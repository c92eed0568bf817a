#pragma once
#include <cstdint>

#include "platform/ports/PixelMap.h"

// Conversion of a caller's pixel map into the rows of a device-independent bitmap that a
// device can draw: 24-bit pixels for true-colour devices, device palette indices (standard
// palette indices through gPaletteIndexMap, dithered or not) for 8- and 4-bit devices.
// Output rows are bottom-up, each padded to 4 bytes; dithering counts rows from the
// bottom of the area built and columns from its left. Source pixels outside the pixel map
// are read from its nearest edge; indices of depths 2, 4 and 8 without a table entry read
// as black; depth 16 pixels are 5-5-5 with red in bits 10 to 14.

enum class ConvertedForm { kNone, kTrueColor, kIndexed };

// kNone for device depths the conversions do not serve (1 or 2 bits).
ConvertedForm FormForDeviceDepth(int32_t deviceBits);
uint16_t ConvertedBitCount(ConvertedForm form);
uint32_t ConvertedRowBytes(int32_t width, ConvertedForm form);
// Whether the pixel map can be read: pixels, a depth of 1, 2, 4, 8, 16 or 32, a positive size and
// row bytes that hold a row.
bool IsReadablePixelMap(const PixelMapDesc& pixelMap);

// The whole pixel map at its own size.
void ConvertSameSize(const PixelMapDesc& pixelMap, ConvertedForm form, bool dither, uint8_t* bits);

// Magnification by pixel replication: 0 when the rounded factor exceeds 64, else the
// shift (1 to 6) that makes each source pixel a 2^shift square. Images draw at up to 64
// times their size.
int32_t MagnificationShift(int32_t sourceWidth, int32_t sourceHeight, int32_t destinationWidth,
                           int32_t destinationHeight);

// One band of a magnified drawing: the device rectangle it covers, where the
// destination's top-left lies and the source column it starts from.
struct MagnifiedBand {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t destinationLeft = 0;
    int32_t destinationTop = 0;
    int32_t sourceLeft = 0;
    int32_t shift = 1;
};
void ConvertMagnifiedBand(const PixelMapDesc& pixelMap, ConvertedForm form, bool dither,
                          const MagnifiedBand& band, uint8_t* bits);

// Reduction to width x height: each pixel averages four samples of the source columns
// sourceLeft .. sourceLeft + sourceWidth - 1 and the pixel map's full height.
void ConvertReduced(const PixelMapDesc& pixelMap, int32_t sourceLeft, int32_t sourceWidth,
                    int32_t width, int32_t height, ConvertedForm form, bool dither, uint8_t* bits);
