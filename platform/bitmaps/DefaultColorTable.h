#pragma once
#include <cstdint>

class RReadStream;
struct RGB16;

// The colour table that 8-bit bitmaps start with: 256 entries of blue, green, red, 0,
// made once from 'clut' resource 8 with each component raised to the power 0.6. Without
// that resource the same layout is built in: the 6 x 6 x 6 cube from white down, ramps of
// red, green, blue and grey, then black.
inline constexpr int16_t kDefaultClutID = 8;

const uint8_t* DefaultColorTable();

// Reads up to 256 colours of a 'clut' resource (seed, flags, count - 1, then value, red,
// green, blue per entry); answers how many it read. Raises -2 for more than 256.
int32_t ReadClutColors(RReadStream& stream, RGB16 colors[256]);
// The table entry of a 16-bit colour after the gamma of the default table.
void GammaCorrectedEntry(const RGB16& color, uint8_t entry[4]);
