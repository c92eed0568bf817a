/* Reading: the image the headers describe, in the host's modes, and its bands in the
   order the rows are stored. Files of 1 bit with a white and a black entry are bitmaps,
   files of 8 bits with the grey ramp greyscale, other files of 8 bits or fewer indexed;
   deeper files are RGB, with a fourth plane when their pixels carry alpha. */
#include <stdlib.h>
#include <string.h>

#include "plugins/bmp/BmpState.h"

/* Only an 8-bit file with a full table can pass; a grey table with fewer entries stays indexed. */
static int IsGreyRamp(const BmpHeader* header) {
    if (header->colours != 256) return 0;
    for (int32_t i = 0; i < 256; ++i)
        for (int32_t c = 0; c < 3; ++c)
            if (header->palette[i][c] != i) return 0;
    return 1;
}

static int IsGrey(const uint8_t* entry, uint8_t level) {
    return entry[0] == level && entry[1] == level && entry[2] == level;
}

static int IsCompressed(const BmpHeader* header) {
    return header->compression == kBmpRle8 || header->compression == kBmpRle4;
}

static void DescribeIndexed(FormatBlock* block, BmpState* state) {
    const BmpHeader* header = &state->header;
    /* A table cut to one entry is not two-tone, although its zeroed second entry would pass for
       black; such a file becomes indexed. */
    const int twoTone = header->bits == 1 && header->colours == 2;
    if (twoTone && IsGrey(header->palette[0], 255) && IsGrey(header->palette[1], 0)) {
        block->imageMode = kPlugInModeBitmap;
    } else if (twoTone && IsGrey(header->palette[0], 0) && IsGrey(header->palette[1], 255)) {
        block->imageMode = kPlugInModeBitmap;
        /* A set bit means black in the host's bitmaps, but here index 0 is black, so ConvertRow
           has to flip the bits. */
        state->invertBits = 1;
    } else if (IsGreyRamp(header)) {
        block->imageMode = kPlugInModeGrey;
    } else {
        block->imageMode = kPlugInModeIndexed;
        /* Copies past header->colours as well, so the host's tables are black beyond the file's
           own entries. */
        for (int32_t i = 0; i < 256; ++i) {
            block->redTable[i] = header->palette[i][0];
            block->greenTable[i] = header->palette[i][1];
            block->blueTable[i] = header->palette[i][2];
        }
    }
}

/* The fourth byte of an uncompressed 32-bit pixel is unused, but writers put alpha there:
   it is alpha when some pixel's is not 0. */
static int16_t FindReservedAlpha(int descriptor, BmpState* state) {
    const BmpHeader* header = &state->header;
    /* Stops at the first byte that is not 0, but goes through the whole image when there is none.
       The rows pass through state->stored, which must be allocated by now. */
    for (int32_t row = 0; row < header->height; ++row) {
        int16_t error = BmpReadAt(descriptor, state->stored, (size_t)state->fileStride,
                                  (int64_t)header->pixelsAt + (int64_t)row * state->fileStride);
        if (error != kBmpNoError) return error;
        for (int32_t x = 0; x < header->width; ++x) {
            if (state->stored[4 * x + 3] != 0) {
                /* Picks the top byte of the little-endian pixel, the one at 4 * x + 3. It has to
                   be set before BmpMakeFields builds the channels from the masks. */
                state->header.masks[3] = 0xFF000000u;
                return kBmpNoError;
            }
        }
    }
    return kBmpNoError;
}

/* The order matters: the header sizes stored, FindReservedAlpha reads into stored and may add the
   alpha mask, the fields made from the masks decide hostPlanes, and hostPlanes sizes the band.
   nextRow is not set here, so it must be 0 on entry. After an error, buffers already allocated
   stay in the state. */
int16_t BmpReadStart(FormatBlock* block, BmpState* state) {
    BmpHeader* header = &state->header;
    int16_t error = ReadBmpHeader(block->dataFork, header);
    if (error != kBmpNoError) return error;
    const int compressed = IsCompressed(header);
    state->fileStride = BmpStride(header->width, header->bits);
    /* Decoded indices take a byte each even at 4 bits, so a compressed image 100 pixels wide needs
       6400 bytes for its 64 rows. */
    state->stored =
        malloc(compressed ? (size_t)header->width * kBmpBandRows : (size_t)state->fileStride);
    if (state->stored == NULL) return kBmpNoMemory;
    state->hostPlanes = 1;
    if (header->bits <= 8) {
        DescribeIndexed(block, state);
    } else {
        block->imageMode = kPlugInModeRGB;
        if (header->bits == 32 && header->compression == kBmpRgb)
            error = FindReservedAlpha(block->dataFork, state);
        if (error == kBmpNoError && header->bits != 24)
            error = BmpMakeFields(header->masks, header->bits, &state->fields);
        if (error != kBmpNoError) return error;
        state->hostPlanes = header->bits != 24 && state->fields.channel[3].largest != 0 ? 4 : 3;
    }
    const int bitmap = block->imageMode == kPlugInModeBitmap;
    /* A bitmap 10 pixels wide takes 2 bytes a row; an RGB image of that width with alpha takes 40. */
    state->hostRowBytes = bitmap ? (header->width + 7) / 8 : header->width * state->hostPlanes;
    state->band = malloc((size_t)state->hostRowBytes * kBmpBandRows);
    if (state->band == NULL) return kBmpNoMemory;
    if (compressed)
        BmpStartRle(&state->rle, block->dataFork, header->pixelsAt, header->width, header->height,
                    header->compression == kBmpRle4);
    /* The casts keep the values, since ReadBmpHeader admits no side above 30000. */
    block->imageWidth = (int16_t)header->width;
    block->imageHeight = (int16_t)header->height;
    block->depth = bitmap ? 1 : 8;
    block->planes = (int16_t)state->hostPlanes;
    block->data = NULL; /* the first band comes with the first continue */
    return kBmpNoError;
}

/* An uncompressed stored row into the host's pixels. */
static void ConvertRow(const BmpState* state, int bitmap, const uint8_t* in, uint8_t* out) {
    const int32_t width = state->header.width;
    if (bitmap) {
        for (int32_t i = 0; i < state->hostRowBytes; ++i)
            out[i] = state->invertBits ? (uint8_t)~in[i] : in[i];
        /* For a width of 10, 0xFF << 6 cut to a byte is 0xC0, which keeps the two pixels of the
           last byte. This comes after the inversion, which would turn padding bits of 0 into 1. */
        if (width % 8 != 0) out[state->hostRowBytes - 1] &= (uint8_t)(0xFF << (8 - width % 8));
        return;
    }
    const int32_t planes = state->hostPlanes;
    for (int32_t x = 0; x < width; ++x) {
        switch (state->header.bits) {
            case 1:
                /* The leftmost pixel is the highest bit: pixel 10 is bit 5 of byte 1. */
                out[x] = (uint8_t)(in[x / 8] >> (7 - x % 8) & 1);
                break;
            case 4:
                out[x] = (uint8_t)(in[x / 2] >> (x % 2 ? 0 : 4) & 15);
                break;
            case 8:
                out[x] = in[x];
                break;
            case 24:
                /* The file stores blue, green, red, while the host's pixels begin with red. */
                out[3 * x] = in[3 * x + 2];
                out[3 * x + 1] = in[3 * x + 1];
                out[3 * x + 2] = in[3 * x];
                break;
            default: {
                uint32_t pixel =
                    state->header.bits == 16 ? BmpLittle16(in + 2 * x) : BmpLittle32(in + 4 * x);
                for (int32_t c = 0; c < planes; ++c)
                    out[planes * x + c] = BmpFieldValue(&state->fields, c, pixel);
                break;
            }
        }
    }
}

/* Bands follow the file, so a bottom-up image reaches the host from its lowest band upwards: a
   height of 150 gives image rows 86 to 149, then 22 to 85, then 0 to 21. nextRow moves on only
   after a band has succeeded, and once it equals the height, further calls offer no data. */
int16_t BmpReadContinue(FormatBlock* block, BmpState* state) {
    const BmpHeader* header = &state->header;
    const int32_t first = state->nextRow;
    int32_t rows = header->height - first;
    if (rows > kBmpBandRows) rows = kBmpBandRows;
    if (rows <= 0) {
        BmpOfferBand(block, state, 0, 0);
        return kBmpNoError;
    }
    const int compressed = IsCompressed(header);
    if (compressed) {
        int16_t error = BmpDecodeRleRows(&state->rle, first, rows, state->stored);
        if (error != kBmpNoError) return error;
    }
    const int bitmap = block->imageMode == kPlugInModeBitmap;
    for (int32_t i = 0; i < rows; ++i) {
        /* The first stored row of a bottom-up file is the lowest, so in a band of 64 rows i = 0
           goes to row 63. */
        const int32_t bandRow = header->topDown ? i : rows - 1 - i;
        uint8_t* out = state->band + (size_t)bandRow * (size_t)state->hostRowBytes;
        if (compressed) {
            /* Coded files have 4 or 8 bits and are never bitmaps, so hostRowBytes equals the width
               and the indices need no conversion, only their place in the band. */
            memcpy(out, state->stored + (size_t)i * (size_t)header->width, (size_t)header->width);
            continue;
        }
        int16_t error =
            BmpReadAt(block->dataFork, state->stored, (size_t)state->fileStride,
                      (int64_t)header->pixelsAt + (int64_t)(first + i) * state->fileStride);
        if (error != kBmpNoError) return error;
        ConvertRow(state, bitmap, state->stored, out);
    }
    BmpOfferBand(block, state, header->topDown ? first : header->height - first - rows, rows);
    state->nextRow += rows;
    return kBmpNoError;
}
