#pragma once
#include <cstdint>

// The five 8 x 8 ordered-dither patterns: level k sets k of every eight pixels, a set bit
// choosing the second colour of a pair. Each row word keeps the row in its low byte,
// bit 7 the leftmost pixel.
inline constexpr int kDitherLevels = 5;
extern const uint16_t kDitherPatternRows[kDitherLevels][8];

// The 64 pixels of a pattern as bytes of 0 or 1, row by row, leftmost first.
void ExpandPattern8x8(const uint16_t rows[8], uint8_t pixels[64]);
