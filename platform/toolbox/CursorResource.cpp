/*
 * Converts a 16 by 16 cursor resource into the AND and XOR planes of a Windows cursor. The data
 * holds 32 bytes of image, 32 bytes of mask and then the hot spot. ConvertCursorResource reads it
 * bit by bit and writes planes whose size comes from CursorPlaneBytes.
 */
#include "platform/toolbox/CursorResource.h"

#include <algorithm>

#include "foundation/memory/Memory.h"
#include "foundation/resources/ResourceStream.h"

namespace {

constexpr int kImageSize = 16;
constexpr int32_t kMaskOffset = 32;
constexpr int32_t kHotSpotOffset = 64;

// The highest bit is the leftmost pixel: column 10 is bit 0x20 of the row's second byte.
bool BitAt(const uint8_t* rows, int row, int column) {
    uint8_t byte = rows[row * 2 + column / 8];
    return (byte & (0x80 >> (column % 8))) != 0;
}

void SetBit(uint8_t* plane, int32_t rowBytes, int row, int column, bool on) {
    uint8_t& byte = plane[row * rowBytes + column / 8];
    auto bit = static_cast<uint8_t>(0x80 >> (column % 8));
    byte = on ? static_cast<uint8_t>(byte | bit) : static_cast<uint8_t>(byte & ~bit);
}

}  // namespace

int32_t CursorPlaneBytes(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    // Rows are padded to 16 bits: a width of 17 takes 4 bytes a row.
    return (width + 15) / 16 * 2 * height;
}

bool ConvertCursorResource(const uint8_t* data, int32_t size, int width, int height,
                           uint8_t* andPlane, uint8_t* xorPlane, ShortPoint* hotSpot) {
    if (data == nullptr || size < kCursorResourceSize) return false;
    int32_t planeBytes = CursorPlaneBytes(width, height);
    int32_t rowBytes = planeBytes / std::max(height, 1);
    // AND 1 with XOR 0 leaves the screen unchanged, so pixels beyond the 16 by 16 image stay
    // transparent.
    FillBytes(0xFF, andPlane, planeBytes);
    FillBytes(0x00, xorPlane, planeBytes);
    const uint8_t* mask = data + kMaskOffset;
    for (int row = 0; row < std::min(height, kImageSize); ++row) {
        for (int column = 0; column < std::min(width, kImageSize); ++column) {
            bool image = BitAt(data, row, column);
            bool masked = BitAt(mask, row, column);
            SetBit(andPlane, rowBytes, row, column, !masked);
            // Masked pixels turn black where the image bit is set and white where it is clear; an
            // image bit outside the mask inverts the screen.
            SetBit(xorPlane, rowBytes, row, column, masked != image);
        }
    }
    RReadStream stream(data, size);
    stream.Seek(kHotSpotOffset);
    // The vertical coordinate is stored first.
    hotSpot->v = stream.ReadBigEndianShort();
    hotSpot->h = stream.ReadBigEndianShort();
    return true;
}
