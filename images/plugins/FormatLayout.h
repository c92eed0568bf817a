#pragma once
#include <array>
#include <cstdint>

#include "hostapi/PlugInBlocks.h"

// How what a format plug-in reports becomes an image, and the checks its answers pass
// before any pixel moves. Every check that fails raises -1 (message 0 unless named).

inline constexpr int16_t kLargestPlugInSide = 16384;
inline constexpr int32_t kTooLargeMessage = -59230;

struct PlugInImageLayout {
    int16_t depth;       // bits per pixel of the image
    int16_t planeCount;  // 1, or the extra channels' planes plus the interleaved one
};

// The image for the mode, depth and planes that the read's start reported; a side above
// 16384 raises -1 with message -59230.
PlugInImageLayout LayoutForPlugInImage(const FormatBlock& block);

// Entry i of a greyscale image's colour table: i's bits repeated over 16 bits.
uint16_t PlugInGreyLevel(int32_t index, int16_t depth);

// The plane map for a transfer: the plug-in's own for CMYK, else without its fourth entry,
// the last place taking the two transposition bytes. Entries first..last must name
// channels of the image.
std::array<int16_t, 16> PlugInTransferMap(const FormatBlock& block, int16_t channels);

// The band that the plug-in offers or asks for: inside the image, planes inside
// 0..planes-1, steps that reach every sample of a row.
void CheckPlugInBand(const FormatBlock& block, int16_t planes);
