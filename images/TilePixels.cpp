/*
 * Fills a rectangle of one tile with a single pixel, copying whole bytes from 8 bits up and
 * changing masked bit fields below that.
 */
#include "images/TilePixels.h"

#include <cstring>

#include "images/ImageTile.h"
#include "images/PixelGeometry.h"
#include "images/TiledImage.h"

void SetTilePixels(TImageTile& tile, const ShortRect& part, const uint8_t* pixel) {
    const TTiledImage& image = *tile.GetOwner();
    const int16_t depth = image.GetDepth();
    const int32_t rowBytes = image.GetTileRowBytes();
    const int32_t pixelBytes = image.GetBitsPerPixel() / 8;
    auto* bytes = static_cast<uint8_t*>(tile.GetData());
    for (int32_t y = part.top; y < part.bottom; ++y) {
        uint8_t* row = bytes + ptrdiff_t(y) * rowBytes;
        for (int32_t x = part.left; x < part.right; ++x) {
            if (depth >= 8) {
                std::memcpy(row + x * pixelBytes, pixel, size_t(pixelBytes));
                continue;
            }
            // At depth 2, x = 5 gives shift 2, mask 0x30 and byte 1, so the three other pixels
            // sharing that byte keep their bits.
            const int shift = depth * (x % (8 / depth));
            const uint8_t mask = uint8_t(TopBitsMask(depth) >> shift);
            uint8_t& target = row[x * depth / 8];
            target = uint8_t((target & ~mask) | ((pixel[0] >> shift) & mask));
        }
    }
}
