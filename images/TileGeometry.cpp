/*
 * Works out how pixels of a given depth and plane count lie in a tile buffer, and from that the
 * buffer bytes and the tile size. ChooseLayout comes first and its answer must be checked: a
 * refused depth leaves bitsPerPixel 0, by which ChooseTileSize would divide.
 */
#include "images/TileGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int16_t kMaxPlanes = kChannelOrderSize;
constexpr int16_t kInterleavedPlanes = 4;

int16_t StoredPlanes(const TileLayout& layout) {
    return std::max(layout.planes, kInterleavedPlanes);
}

}  // namespace

bool ChooseLayout(int16_t depth, int16_t planes, TileLayout* layout) {
    if (planes < 1 || planes > kMaxPlanes) return false;
    *layout = {};
    layout->planes = planes;
    for (int16_t i = 0; i < kChannelOrderSize; ++i) layout->channelOrder[i] = i;
    if (depth == 24 || depth == 32) {
        // Red, green and blue live in bytes 2, 1 and 0 of the word 0x00RRGGBB.
        layout->channelOrder[0] = 2;
        layout->channelOrder[2] = 0;
    }
    if (planes > 1 || depth == 24 || depth == 32) {
        layout->bitsPerChannel = 8;
        // A single 24-bit plane has three channels but still takes 32 bits a pixel.
        layout->channels = planes == 1 && depth == 24 ? 3 : 4;
        layout->bitsPerPixel = 32;
        return true;
    }
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16) return false;
    layout->bitsPerChannel = depth;
    layout->channels = 1;
    layout->bitsPerPixel = depth;
    return true;
}

int32_t RowBytes(const TileLayout& layout, int32_t tileWidth) {
    const int64_t bits = static_cast<int64_t>(tileWidth) * layout.bitsPerPixel;
    // 33 pixels of depth 1 need two words, so 8 bytes.
    return static_cast<int32_t>((bits + 31) / 32 * 4);
}

int64_t BufferBytes(const TileLayout& layout, int32_t tileWidth, int32_t tileHeight) {
    if (layout.planes > 1)
        return static_cast<int64_t>(tileWidth) * tileHeight * StoredPlanes(layout);
    return static_cast<int64_t>(RowBytes(layout, tileWidth)) * tileHeight;
}

TileSize ChooseTileSize(const TileLayout& layout, int32_t tileBytes) {
    const int64_t bits = layout.planes > 1 ? 8 * StoredPlanes(layout) : layout.bitsPerPixel;
    // 16384 bytes at 32 bits hold 4096 pixels: width 64, 256 bytes a row, 64 rows.
    int32_t width = static_cast<int32_t>(std::sqrt(static_cast<double>(tileBytes) * 8 / bits));
    // The floor of 4 keeps bytesPerRow above zero for very small buffers.
    width = std::max((width + 3) / 4 * 4, 4);
    const int64_t bytesPerRow = BufferBytes(layout, width, 1);
    return {width, static_cast<int32_t>(tileBytes / bytesPerRow)};
}

bool FitsImageBounds(int32_t width, int32_t height) {
    return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide;
}
