#pragma once
#include <cstdint>

#include "foundation/utilities/RGB16.h"

// Pixel values and colours. A pixel value is the 32-bit number that stands for one pixel:
// the colour index for images with a colour table, the 5-5-5 pixel in the upper 16 bits
// for 16-bit images (red in bits 26-30, green 21-25, blue 16-20), 0x00RRGGBB otherwise.
// Colour-table entries are 0x00RRGGBB with 8-bit components.

// A table entry as a colour: each 8-bit component times 256.
RGB16 ExpandColorEntry(uint32_t entry);

// With a table (count above 0): the nearest entry, by the largest of the three component
// differences; an exact match ends the search and the first of equally near entries
// wins.
uint32_t ColorToPixelValue(int16_t depth, const uint32_t* table, int32_t count, const RGB16& color);

// With a table: the entry named by the low byte (black when the table is shorter).
RGB16 PixelValueToColor(int16_t depth, const uint32_t* table, int32_t count, uint32_t pixel);

// The pixel value repeated over a whole 32-bit word, as new tiles are filled: every
// pixel position of the word for depths of 8 or less, both halves for 16 bits.
uint32_t ReplicatePixelValue(int16_t depth, uint32_t pixel);
