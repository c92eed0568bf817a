#pragma once
#include <cstdint>

struct RGB16;

// The colour table that 8-bit bitmaps start with: 256 entries of blue, green, red, 0,
// made once from 'clut' resource 8 of the resource chain with each component raised to
// the power 0.6. Reading the resource raises as ReadColorTableResource does (-5 when it
// is missing); the table is then made again on the next call.
inline constexpr int16_t kDefaultClutID = 8;

const uint8_t* DefaultColorTable();

// The table entry of a 16-bit colour after the gamma of the default table.
void GammaCorrectedEntry(const RGB16& color, uint8_t entry[4]);
