#pragma once
#include <cstdint>
#include <vector>

// Writes version 2 pictures that hold one pixel map at the top of the frame: a packed 8-bit
// map with its own colour table (the program's reader skips the table, so its pixels show
// in the default colours), or a direct 32-bit map of three packed planes (red, green, blue).

struct PictColor {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

struct PictImage {
    int32_t width = 0;
    int32_t height = 0;
    // Indexed images hold one byte per pixel and their palette; direct ones hold red,
    // green and blue bytes per pixel and no palette.
    bool indexed = false;
    std::vector<PictColor> palette;
    std::vector<uint8_t> pixels;
};

// The largest picture side the program reads, and the widest direct picture, whose rows
// of four bytes a pixel must fit 15 bits of row bytes.
inline constexpr int32_t kMostPictSide = 16384;
inline constexpr int32_t kMostDirectWidth = 0x7FFF / 4;

// PackBits: repeats of 3 to 128 bytes as a flag byte 257 - n and the byte, everything else
// as literal runs of at most 128 bytes.
void PackBitsAppend(const uint8_t* row, int32_t count, std::vector<uint8_t>& out);

// The picture's bytes; the image must be 1 to kMostPictSide pixels each way (direct ones at
// most kMostDirectWidth wide), with 1 to 256 palette entries when indexed.
std::vector<uint8_t> WritePict(const PictImage& image);
