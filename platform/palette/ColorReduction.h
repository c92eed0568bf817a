#pragma once
#include <cstdint>

// Reduction of 8-bit colour components to indices of the standard palette: 0-19 the
// system colours, 20 + 36 r + 6 g + b the 6 x 6 x 6 cube (levels of 51), 236-245 the
// greys the cube lacks. Results pass through gPaletteIndexMap, so they are device indices.
// Everything is table-driven: no division per pixel.

inline constexpr uint8_t kStandardBlackIndex = 20;
inline constexpr uint8_t kStandardWhiteIndex = 235;

// The 16 x 16 ordered-dither thresholds, 0..50.
extern const uint8_t kDitherMatrix[16][16];
// The standard index of grey 17 k for k = 0..15, then white.
extern const uint8_t kGreyRamp[17];

// Standard index (before the device map) of the nearest cube colour; exact greys take the
// grey ramp.
uint8_t NearestStandardIndex(uint8_t red, uint8_t green, uint8_t blue);
// Standard index with ordered dithering at the pixel (row, column) of the area being built.
uint8_t DitheredStandardIndex(uint8_t red, uint8_t green, uint8_t blue, int32_t row,
                              int32_t column);

// The device index of a colour, dithered or not.
uint8_t ReduceColor(uint8_t red, uint8_t green, uint8_t blue, bool dither, int32_t row,
                    int32_t column);
