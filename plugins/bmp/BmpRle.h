/* Run-length coded pixels of 8 and 4 bits. The code is read from front to back: rows from
   the bottom, each a series of runs of one index (two alternating indices at 4 bits) and
   absolute runs of indices padded to 16 bits, with escapes for the end of a row, the end
   of the image and a move right and up. */
#ifndef VELMORA_PLUGINS_BMP_BMPRLE_H
#define VELMORA_PLUGINS_BMP_BMPRLE_H

#include <stdint.h>

#include "plugins/bmp/BmpFile.h"

typedef struct BmpRle {
    BmpReader reader;
    int32_t width;
    int32_t rowPixels; /* pixels of a stored row with its padding, which runs may fill */
    int32_t height;
    int32_t fourBits;
    int32_t x;     /* the next pixel */
    int32_t y;     /* its stored row, counted from the first stored */
    int32_t ended; /* the end of the image was coded */
} BmpRle;

void BmpStartRle(BmpRle* rle, int descriptor, int64_t offset, int32_t width, int32_t height,
                 int32_t fourBits);

/* Decodes the stored rows first to first + rows - 1, which follow those decoded before,
   into rows of width indices, the first stored row first. Pixels the code skips are 0,
   those it puts in a row's padding are dropped. A run or move that leaves the padded row
   or the image is kBmpRunOutside; the code ending before the image
   does is kBmpEndOfFile. */
int16_t BmpDecodeRleRows(BmpRle* rle, int32_t first, int32_t rows, uint8_t* indices);

#endif
