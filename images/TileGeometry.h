#pragma once
#include <cstdint>

#include "images/TiledImage.h"

// How a requested depth and plane count are stored, and the tile sizes that follow.
//
// With several planes every plane of a tile holds tile width x tile height bytes: the
// first four planes' worth are the interleaved 32-bit pixels, channel c >= 4 is plane c,
// c x plane size bytes into the buffer, rows of tile width bytes. Tiles are sized so that
// at least four planes fit.

inline constexpr int32_t kMaxImageSide = 0x7FFF;
inline constexpr int32_t kMaxGridCell = 0x7FFE;
inline constexpr int64_t kMaxTileBytes = 0x7FFFFFFF;
inline constexpr int32_t kDeviceResolution = 0x480000;

struct TileLayout {
    int16_t planes;
    int16_t bitsPerChannel;
    int16_t channels;
    int16_t bitsPerPixel;
    int16_t channelOrder[kChannelOrderSize];
};

struct TileSize {
    int32_t width;
    int32_t height;
};

// False for a depth other than 1, 2, 4, 8, 16, 24 or 32 with one plane, or a plane count
// outside 1 ... 16.
bool ChooseLayout(int16_t depth, int16_t planes, TileLayout* layout);
// Row bytes of a tile row: whole 32-bit words.
int32_t RowBytes(const TileLayout& layout, int32_t tileWidth);
// The bytes a tile of that size needs, in 64 bits.
int64_t BufferBytes(const TileLayout& layout, int32_t tileWidth, int32_t tileHeight);
// The tile size for buffers of tileBytes: width from the square root of the pixels a
// buffer holds, rounded up to a multiple of 4; as many rows as then fit. A height of 0
// means that not even one row fits.
TileSize ChooseTileSize(const TileLayout& layout, int32_t tileBytes);
// Sides of 1 to 32767: what the 16-bit bounds of an image can hold.
bool FitsImageBounds(int32_t width, int32_t height);
