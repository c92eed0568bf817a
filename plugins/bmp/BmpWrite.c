/* Writing: an uncompressed file with the 40-byte header, rows from the bottom. Bitmaps
   take 1 bit a pixel (a set bit is black), greyscale and indexed images 8 bits with their
   ramp or table, RGB images 24 bits. */
#include <stdlib.h>
#include <string.h>

#include "plugins/bmp/BmpState.h"

enum { kFileHeaderSize = 14, kInfoHeaderSize = 40 };

/* Takes the layout from the block, then builds the headers and table in one buffer and writes them
   at offset 0. The sizes it leaves in the state are those BmpWriteStart allocates by and WriteBand
   copies by. */
static int16_t WriteHeader(FormatBlock* block, BmpState* state) {
    BmpHeader* header = &state->header;
    int32_t mode = block->imageMode;
    if (block->imageWidth <= 0 || block->imageHeight <= 0) return kBmpFormatError;
    header->width = block->imageWidth;
    header->height = block->imageHeight;
    int32_t colours = 0;
    switch (mode) {
        case kPlugInModeBitmap:
            if (block->depth != 1) return kBmpFormatError;
            header->bits = 1;
            colours = 2;
            break;
        case kPlugInModeGrey:
        case kPlugInModeIndexed:
            if (block->depth != 8 || block->planes != 1) return kBmpFormatError;
            header->bits = 8;
            colours = 256;
            break;
        case kPlugInModeRGB:
            /* More than three planes are accepted, but hostPlanes becomes 3 below, so the file
               gets colour alone. */
            if (block->depth != 8 || block->planes < 3) return kBmpFormatError;
            header->bits = 24;
            break;
        default:
            return kBmpFormatError;
    }
    state->hostPlanes = mode == kPlugInModeRGB ? 3 : 1;
    state->hostRowBytes =
        mode == kPlugInModeBitmap ? (header->width + 7) / 8 : header->width * state->hostPlanes;
    state->fileStride = BmpStride(header->width, header->bits);
    /* Gives 62 for a bitmap, 1078 for 8 bits and 54 for RGB. */
    header->pixelsAt = kFileHeaderSize + kInfoHeaderSize + (uint32_t)colours * 4;
    /* Unsigned because sides of 32767 at 24 bits come to 3221127168 bytes, more than int32_t
       holds. */
    uint32_t imageSize = (uint32_t)state->fileStride * (uint32_t)header->height;

    uint8_t bytes[kFileHeaderSize + kInfoHeaderSize + 256 * 4];
    /* The fields not set below rely on these zeros; the compression at byte 30, for one, reads as
       kBmpRgb. */
    memset(bytes, 0, sizeof bytes);
    bytes[0] = 'B';
    bytes[1] = 'M';
    BmpPut32(bytes + 2, header->pixelsAt + imageSize);
    BmpPut32(bytes + 10, header->pixelsAt);
    BmpPut32(bytes + 14, kInfoHeaderSize);
    BmpPut32(bytes + 18, (uint32_t)header->width);
    BmpPut32(bytes + 22, (uint32_t)header->height);
    BmpPut16(bytes + 26, 1);
    BmpPut16(bytes + 28, (uint16_t)header->bits);
    BmpPut32(bytes + 34, imageSize);
    BmpPut32(bytes + 38, 2835); /* 72 dots per inch */
    BmpPut32(bytes + 42, 2835);
    BmpPut32(bytes + 46, (uint32_t)colours);
    uint8_t* quads = bytes + kFileHeaderSize + kInfoHeaderSize;
    for (int32_t i = 0; i < colours; ++i) {
        uint8_t red, green, blue;
        if (mode == kPlugInModeBitmap) {
            /* White before black is also the order that DescribeIndexed takes as a bitmap without
               inverting. */
            red = green = blue = i == 0 ? 255 : 0; /* a set bit is black */
        } else if (mode == kPlugInModeGrey) {
            red = green = blue = (uint8_t)i;
        } else {
            red = block->redTable[i];
            green = block->greenTable[i];
            blue = block->blueTable[i];
        }
        quads[4 * i] = blue;
        quads[4 * i + 1] = green;
        quads[4 * i + 2] = red;
    }
    /* pixelsAt counts only the table entries in use, so the unused rest of the buffer is not
       written. */
    return BmpWriteAt(block->dataFork, bytes, header->pixelsAt, 0);
}

/* A height of 150 gives 64, 64, 22 and then 0, which BmpOfferBand takes as no data. */
static int32_t RowsOfBand(const BmpState* state) {
    int32_t rows = state->header.height - state->nextRow;
    return rows > kBmpBandRows ? kBmpBandRows : rows;
}

static int16_t WriteBand(FormatBlock* block, BmpState* state) {
    const int32_t rows = RowsOfBand(state);
    for (int32_t row = 0; row < rows; ++row) {
        const uint8_t* in = state->band + (size_t)row * (size_t)state->hostRowBytes;
        uint8_t* out = state->stored;
        /* stored still holds the previous row, so the padding has to be cleared: 5 RGB pixels fill
           15 of the row's 16 bytes. */
        memset(out, 0, (size_t)state->fileStride);
        if (state->header.bits == 24) {
            for (int32_t x = 0; x < state->header.width; ++x) {
                out[3 * x] = in[3 * x + 2];
                out[3 * x + 1] = in[3 * x + 1];
                out[3 * x + 2] = in[3 * x];
            }
        } else {
            memcpy(out, in, (size_t)state->hostRowBytes);
        }
        int16_t error = BmpWriteAt(block->dataFork, out, (size_t)state->fileStride,
                                   BmpRowOffset(state, state->nextRow + row));
        if (error != kBmpNoError) return error;
    }
    return kBmpNoError;
}

/* nextRow must be 0 on entry, because the band offered starts at row 0 while its size is counted
   from nextRow. No pixels are written yet; the first continue does that, once the host has filled
   the band. */
int16_t BmpWriteStart(FormatBlock* block, BmpState* state) {
    int16_t error = WriteHeader(block, state);
    if (error != kBmpNoError) return error;
    state->band = malloc((size_t)state->hostRowBytes * kBmpBandRows);
    state->stored = malloc((size_t)state->fileStride);
    if (state->band == NULL || state->stored == NULL) return kBmpNoMemory;
    BmpOfferBand(block, state, 0, RowsOfBand(state));
    return kBmpNoError;
}

int16_t BmpWriteContinue(FormatBlock* block, BmpState* state) {
    int16_t error = WriteBand(block, state);
    if (error != kBmpNoError) return error;
    /* Comes after WriteBand, which counts and places its rows by nextRow. The offer below then
       uses the new value, and the last one has 0 rows. */
    state->nextRow += RowsOfBand(state);
    BmpOfferBand(block, state, state->nextRow, RowsOfBand(state));
    return kBmpNoError;
}
