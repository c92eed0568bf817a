#pragma once
#include <cstdint>

#include "foundation/geometry/ShortRect.h"

class TImageTile;

// Sets every pixel of the part (tile coordinates) of a resident tile to one pixel, given
// as the cursor reads and writes it: a pixel below 8 bits in the top bits of its byte,
// wider ones as their bytes in memory. Only the interleaved pixels change.
void SetTilePixels(TImageTile& tile, const ShortRect& part, const uint8_t* pixel);
