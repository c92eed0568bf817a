/*
 * Decodes run-length coded rows a band at a time. BmpStartRle sets the starting point, and each
 * BmpDecodeRleRows call goes on from the reader, x and y that the last call left in the BmpRle.
 * Bands therefore have to be asked for in order, and going back means starting again.
 */
#include "plugins/bmp/BmpRle.h"

#include <string.h>

#include "plugins/bmp/BmpHeader.h"

enum { kEndOfRow = 0, kEndOfImage = 1, kMove = 2 };

void BmpStartRle(BmpRle* rle, int descriptor, int64_t offset, int32_t width, int32_t height,
                 int32_t fourBits) {
    BmpStartReader(&rle->reader, descriptor, offset);
    rle->width = width;
    /* A width of 5 at 4 bits has a stride of 4 bytes, so 8 pixels. A run of 6 from x = 0 is
       accepted: five indices are stored and x becomes 6. */
    rle->rowPixels = BmpStride(width, fourBits ? 4 : 8) * (fourBits ? 2 : 1);
    rle->height = height;
    rle->fourBits = fourBits;
    rle->x = 0;
    rle->y = 0;
    rle->ended = 0;
}

/* Index i of a run: a byte per index, or two indices a byte, the high one first. */
static uint8_t IndexOf(const BmpRle* rle, const uint8_t* bytes, int32_t i) {
    if (!rle->fourBits) return bytes[i];
    return (uint8_t)(i % 2 == 0 ? bytes[i / 2] >> 4 : bytes[i / 2] & 15);
}

static int16_t Absolute(BmpRle* rle, int32_t count, uint8_t* row) {
    /* count is 3 to 255, as 0 to 2 are escapes, so the padded size is at most 256. Five indices at
       4 bits take 3 bytes, padded to 4. */
    uint8_t bytes[256];
    int32_t size = rle->fourBits ? (count + 1) / 2 : count;
    size += size % 2; /* padded to 16 bits */
    int16_t error = BmpReadNext(&rle->reader, bytes, size);
    if (error != kBmpNoError) return error;
    for (int32_t i = 0; i < count && rle->x + i < rle->width; ++i)
        row[rle->x + i] = IndexOf(rle, bytes, i);
    rle->x += count;
    return kBmpNoError;
}

int16_t BmpDecodeRleRows(BmpRle* rle, int32_t first, int32_t rows, uint8_t* indices) {
    memset(indices, 0, (size_t)rows * (size_t)rle->width);
    /* A move may carry y beyond this band. The skipped rows stay 0, and later calls read no code
       until their band reaches y. */
    while (!rle->ended && rle->y < first + rows && rle->y < rle->height) {
        uint8_t* row = indices + (size_t)(rle->y - first) * (size_t)rle->width;
        uint8_t pair[2];
        int16_t error = BmpReadNext(&rle->reader, pair, 2);
        if (error != kBmpNoError) return error;
        if (pair[0] > 0) {
            if (pair[0] > rle->rowPixels - rle->x) return kBmpRunOutside;
            const uint8_t colours[2] = {rle->fourBits ? pair[1] >> 4 : pair[1],
                                        rle->fourBits ? pair[1] & 15 : pair[1]};
            for (int32_t i = 0; i < pair[0] && rle->x + i < rle->width; ++i)
                row[rle->x + i] = colours[i % 2];
            rle->x += pair[0];
            continue;
        }
        switch (pair[1]) {
            case kEndOfRow:
                rle->x = 0;
                ++rle->y;
                break;
            case kEndOfImage:
                rle->ended = 1;
                break;
            case kMove: {
                uint8_t move[2];
                error = BmpReadNext(&rle->reader, move, 2);
                if (error != kBmpNoError) return error;
                /* x may come to rest at the end of the padded row, but y has to stay on a row of
                   the image. */
                if (move[0] > rle->rowPixels - rle->x || move[1] >= rle->height - rle->y)
                    return kBmpRunOutside;
                rle->x += move[0];
                rle->y += move[1];
                break;
            }
            default:
                if (pair[1] > rle->rowPixels - rle->x) return kBmpRunOutside;
                error = Absolute(rle, pair[1], row);
                if (error != kBmpNoError) return error;
                break;
        }
    }
    return kBmpNoError;
}
