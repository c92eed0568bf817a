/* The BMP format plug-in. It reads uncompressed files of 1, 4, 8, 16 (5-5-5), 24 and 32
   bits per pixel, bottom-up and top-down, and writes bitmap, greyscale, indexed and RGB
   images. Pixels travel in bands of rows; the file is read and written with pread and
   pwrite on the block's descriptor. A file is outside data: its header, its sizes and its
   palette are checked before anything is allocated or read behind them. */
#define _XOPEN_SOURCE 700 /* pread and pwrite */

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "hostapi/PlugInBlocks.h"

enum {
    kNoError = 0,
    kFormatError = -1,
    kEndOfFile = -39,
    kIOError = -36,
    kNoMemory = -108,
    kFileHeaderSize = 14,
    kInfoHeaderSize = 40,
    kLargestSide = 30000,
    kBandRows = 64
};

typedef struct BmpState {
    int32_t width;
    int32_t height;
    int32_t bits;         /* bits per pixel in the file */
    int32_t topDown;      /* rows stored from the top */
    int32_t invertBits;   /* a 1-bit file whose palette is black, white */
    int32_t pixelsAt;     /* offset of the first stored row */
    int32_t fileStride;   /* bytes of a stored row */
    int32_t hostPlanes;   /* planes of the host's pixels */
    int32_t hostRowBytes; /* bytes of a row of the host's pixels */
    int32_t nextRow;      /* first row of the next band */
    uint8_t palette[256][3];
    uint8_t* band;
    uint8_t* fileRow;
} BmpState;

static uint32_t Little32(const uint8_t* bytes) {
    return (uint32_t)bytes[0] | (uint32_t)bytes[1] << 8 | (uint32_t)bytes[2] << 16 |
           (uint32_t)bytes[3] << 24;
}

static uint16_t Little16(const uint8_t* bytes) {
    return (uint16_t)(bytes[0] | bytes[1] << 8);
}

static void Put32(uint8_t* bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[i] = (uint8_t)(value >> (8 * i));
}

static void Put16(uint8_t* bytes, uint16_t value) {
    bytes[0] = (uint8_t)value;
    bytes[1] = (uint8_t)(value >> 8);
}

static int16_t ReadAt(int descriptor, void* buffer, size_t size, int64_t offset) {
    ssize_t got = pread(descriptor, buffer, size, (off_t)offset);
    if (got < 0) return kIOError;
    return (size_t)got == size ? kNoError : kEndOfFile;
}

static int16_t WriteAt(int descriptor, const void* buffer, size_t size, int64_t offset) {
    ssize_t put = pwrite(descriptor, buffer, size, (off_t)offset);
    return put >= 0 && (size_t)put == size ? kNoError : kIOError;
}

static void FreeState(PlugInData* data) {
    BmpState* state = (BmpState*)*data;
    if (state == NULL) return;
    free(state->band);
    free(state->fileRow);
    free(state);
    *data = 0;
}

static int32_t StrideOf(int32_t width, int32_t bits) {
    return (int32_t)((((int64_t)width * bits + 31) / 32) * 4);
}

static int IsGreyRamp(const uint8_t (*palette)[3], int32_t count) {
    if (count != 256) return 0;
    for (int32_t i = 0; i < count; ++i)
        if (palette[i][0] != i || palette[i][1] != i || palette[i][2] != i) return 0;
    return 1;
}

static int IsBlack(const uint8_t* entry) {
    return entry[0] == 0 && entry[1] == 0 && entry[2] == 0;
}

static int IsWhite(const uint8_t* entry) {
    return entry[0] == 255 && entry[1] == 255 && entry[2] == 255;
}

/* The band buffer and the row buffer, sized for one band of the host's pixels. */
static int16_t AllocateBuffers(BmpState* state) {
    state->band = malloc((size_t)state->hostRowBytes * kBandRows);
    state->fileRow = malloc((size_t)state->fileStride);
    return state->band != NULL && state->fileRow != NULL ? kNoError : kNoMemory;
}

/* Where the stored row of an image row lies in the file. */
static int64_t RowOffset(const BmpState* state, int32_t row) {
    int32_t stored = state->topDown ? row : state->height - 1 - row;
    return (int64_t)state->pixelsAt + (int64_t)stored * state->fileStride;
}

/* Hands the host the next band, or no data when every row has gone. */
static void OfferBand(FormatBlock* block, BmpState* state) {
    int32_t rows = state->height - state->nextRow;
    if (rows > kBandRows) rows = kBandRows;
    if (rows <= 0) {
        block->data = NULL;
        memset(&block->rect, 0, sizeof block->rect);
        return;
    }
    block->data = state->band;
    block->rect.top = (int16_t)state->nextRow;
    block->rect.left = 0;
    block->rect.bottom = (int16_t)(state->nextRow + rows);
    block->rect.right = (int16_t)state->width;
    block->firstPlane = 0;
    block->lastPlane = (int16_t)(state->hostPlanes - 1);
    block->columnBytes = (int16_t)state->hostPlanes;
    block->rowBytes = state->hostRowBytes;
    block->planeBytes = 1;
}

/* ---- Reading ---- */

static int16_t ReadHeader(FormatBlock* block, BmpState* state) {
    uint8_t header[kFileHeaderSize + kInfoHeaderSize];
    int16_t error = ReadAt(block->dataFork, header, sizeof header, 0);
    if (error != kNoError) return error;
    if (header[0] != 'B' || header[1] != 'M') return kFormatError;
    uint32_t pixelsAt = Little32(header + 10);
    uint32_t infoSize = Little32(header + 14);
    int32_t width = (int32_t)Little32(header + 18);
    int32_t height = (int32_t)Little32(header + 22);
    uint16_t planes = Little16(header + 26);
    uint16_t bits = Little16(header + 28);
    uint32_t compression = Little32(header + 30);
    uint32_t colours = Little32(header + 46);
    if (infoSize < kInfoHeaderSize || infoSize > 4096 || planes != 1 || compression != 0)
        return kFormatError;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return kFormatError;
    if (width <= 0 || width > kLargestSide || height == 0 || height < -kLargestSide ||
        height > kLargestSide)
        return kFormatError;
    if (pixelsAt > 0x7FFFFFFF) return kFormatError;
    state->width = width;
    state->topDown = height < 0;
    state->height = height < 0 ? -height : height;
    state->bits = bits;
    state->pixelsAt = (int32_t)pixelsAt;
    state->fileStride = StrideOf(width, bits);
    if ((int64_t)state->pixelsAt + (int64_t)state->fileStride * state->height > 0x7FFFFFFF)
        return kFormatError;

    if (bits > 8) {
        block->imageMode = kPlugInModeRGB;
        state->hostPlanes = 3;
    } else {
        uint32_t count = colours != 0 ? colours : 1u << bits;
        if (count > (1u << bits)) return kFormatError;
        uint8_t quads[256 * 4];
        error = ReadAt(block->dataFork, quads, count * 4, kFileHeaderSize + infoSize);
        if (error != kNoError) return error;
        for (uint32_t i = 0; i < count; ++i) {
            state->palette[i][0] = quads[4 * i + 2];
            state->palette[i][1] = quads[4 * i + 1];
            state->palette[i][2] = quads[4 * i];
        }
        state->hostPlanes = 1;
        int twoTone = bits == 1 && count == 2;
        if (twoTone && IsWhite(state->palette[0]) && IsBlack(state->palette[1])) {
            block->imageMode = kPlugInModeBitmap;
        } else if (twoTone && IsBlack(state->palette[0]) && IsWhite(state->palette[1])) {
            block->imageMode = kPlugInModeBitmap;
            state->invertBits = 1;
        } else if (IsGreyRamp((const uint8_t(*)[3])state->palette, (int32_t)count)) {
            block->imageMode = kPlugInModeGrey;
        } else {
            block->imageMode = kPlugInModeIndexed;
            for (uint32_t i = 0; i < 256; ++i) {
                block->redTable[i] = state->palette[i][0];
                block->greenTable[i] = state->palette[i][1];
                block->blueTable[i] = state->palette[i][2];
            }
        }
    }
    int bitmap = block->imageMode == kPlugInModeBitmap;
    state->hostRowBytes = bitmap ? (width + 7) / 8 : width * state->hostPlanes;
    block->imageWidth = (int16_t)width;
    block->imageHeight = (int16_t)state->height;
    block->depth = bitmap ? 1 : 8;
    block->planes = (int16_t)state->hostPlanes;
    return kNoError;
}

static uint8_t Expand5(uint32_t value) {
    return (uint8_t)(value << 3 | value >> 2);
}

/* One stored row into the host's pixels. */
static void ConvertRow(const BmpState* state, int bitmap, const uint8_t* in, uint8_t* out) {
    int32_t width = state->width;
    if (bitmap) {
        for (int32_t i = 0; i < state->hostRowBytes; ++i)
            out[i] = state->invertBits ? (uint8_t)~in[i] : in[i];
        if (width % 8 != 0) out[state->hostRowBytes - 1] &= (uint8_t)(0xFF << (8 - width % 8));
        return;
    }
    for (int32_t x = 0; x < width; ++x) {
        switch (state->bits) {
            case 1:
                out[x] = (uint8_t)(in[x / 8] >> (7 - x % 8) & 1);
                break;
            case 4:
                out[x] = (uint8_t)(in[x / 2] >> (x % 2 ? 0 : 4) & 15);
                break;
            case 8:
                out[x] = in[x];
                break;
            case 16: {
                uint32_t pixel = Little16(in + 2 * x);
                out[3 * x] = Expand5(pixel >> 10 & 31);
                out[3 * x + 1] = Expand5(pixel >> 5 & 31);
                out[3 * x + 2] = Expand5(pixel & 31);
                break;
            }
            default: {
                const uint8_t* pixel = in + x * (state->bits / 8);
                out[3 * x] = pixel[2];
                out[3 * x + 1] = pixel[1];
                out[3 * x + 2] = pixel[0];
                break;
            }
        }
    }
}

static int16_t ReadBand(FormatBlock* block, BmpState* state) {
    int32_t rows = state->height - state->nextRow;
    if (rows > kBandRows) rows = kBandRows;
    int bitmap = block->imageMode == kPlugInModeBitmap;
    for (int32_t row = 0; row < rows; ++row) {
        int16_t error = ReadAt(block->dataFork, state->fileRow, (size_t)state->fileStride,
                               RowOffset(state, state->nextRow + row));
        if (error != kNoError) return error;
        ConvertRow(state, bitmap, state->fileRow,
                   state->band + (size_t)row * (size_t)state->hostRowBytes);
    }
    return kNoError;
}

/* ---- Writing ---- */

static int16_t WriteHeader(FormatBlock* block, BmpState* state) {
    int32_t mode = block->imageMode;
    if (block->imageWidth <= 0 || block->imageHeight <= 0) return kFormatError;
    state->width = block->imageWidth;
    state->height = block->imageHeight;
    int32_t colours = 0;
    switch (mode) {
        case kPlugInModeBitmap:
            if (block->depth != 1) return kFormatError;
            state->bits = 1;
            colours = 2;
            break;
        case kPlugInModeGrey:
        case kPlugInModeIndexed:
            if (block->depth != 8 || block->planes != 1) return kFormatError;
            state->bits = 8;
            colours = 256;
            break;
        case kPlugInModeRGB:
            if (block->depth != 8 || block->planes < 3) return kFormatError;
            state->bits = 24;
            break;
        default:
            return kFormatError;
    }
    state->hostPlanes = mode == kPlugInModeRGB ? 3 : 1;
    state->hostRowBytes =
        mode == kPlugInModeBitmap ? (state->width + 7) / 8 : state->width * state->hostPlanes;
    state->fileStride = StrideOf(state->width, state->bits);
    state->pixelsAt = kFileHeaderSize + kInfoHeaderSize + colours * 4;
    uint32_t imageSize = (uint32_t)state->fileStride * (uint32_t)state->height;

    uint8_t header[kFileHeaderSize + kInfoHeaderSize + 256 * 4];
    memset(header, 0, sizeof header);
    header[0] = 'B';
    header[1] = 'M';
    Put32(header + 2, (uint32_t)state->pixelsAt + imageSize);
    Put32(header + 10, (uint32_t)state->pixelsAt);
    Put32(header + 14, kInfoHeaderSize);
    Put32(header + 18, (uint32_t)state->width);
    Put32(header + 22, (uint32_t)state->height);
    Put16(header + 26, 1);
    Put16(header + 28, (uint16_t)state->bits);
    Put32(header + 34, imageSize);
    Put32(header + 38, 2835); /* 72 dots per inch */
    Put32(header + 42, 2835);
    Put32(header + 46, (uint32_t)colours);
    uint8_t* quads = header + kFileHeaderSize + kInfoHeaderSize;
    for (int32_t i = 0; i < colours; ++i) {
        uint8_t red, green, blue;
        if (mode == kPlugInModeBitmap) {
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
    return WriteAt(block->dataFork, header, (size_t)state->pixelsAt, 0);
}

static int16_t WriteBand(FormatBlock* block, BmpState* state) {
    int32_t rows = state->height - state->nextRow;
    if (rows > kBandRows) rows = kBandRows;
    for (int32_t row = 0; row < rows; ++row) {
        const uint8_t* in = state->band + (size_t)row * (size_t)state->hostRowBytes;
        uint8_t* out = state->fileRow;
        memset(out, 0, (size_t)state->fileStride);
        if (state->bits == 24) {
            for (int32_t x = 0; x < state->width; ++x) {
                out[3 * x] = in[3 * x + 2];
                out[3 * x + 1] = in[3 * x + 1];
                out[3 * x + 2] = in[3 * x];
            }
        } else {
            memcpy(out, in, (size_t)state->hostRowBytes);
        }
        int16_t error = WriteAt(block->dataFork, out, (size_t)state->fileStride,
                                RowOffset(state, state->nextRow + row));
        if (error != kNoError) return error;
    }
    return kNoError;
}

/* ---- The entry ---- */

static int16_t Start(FormatBlock* block, PlugInData* data, int reading) {
    FreeState(data);
    BmpState* state = calloc(1, sizeof *state);
    if (state == NULL) return kNoMemory;
    *data = (PlugInData)state;
    int16_t error = reading ? ReadHeader(block, state) : WriteHeader(block, state);
    if (error == kNoError) error = AllocateBuffers(state);
    if (error != kNoError) return error;
    if (reading) {
        block->data = NULL; /* the first band comes with the first continue */
        return kNoError;
    }
    OfferBand(block, state);
    return kNoError;
}

static int16_t Continue(FormatBlock* block, PlugInData* data, int reading) {
    BmpState* state = (BmpState*)*data;
    if (state == NULL) return kFormatError;
    int16_t error = reading ? ReadBand(block, state) : WriteBand(block, state);
    if (error != kNoError) return error;
    if (reading) {
        OfferBand(block, state);
        state->nextRow += block->rect.bottom - block->rect.top;
        return kNoError;
    }
    state->nextRow +=
        state->height - state->nextRow < kBandRows ? state->height - state->nextRow : kBandRows;
    OfferBand(block, state);
    return kNoError;
}

__attribute__((visibility("default"))) void ENTRYPOINT1(int32_t selector, void* parameters,
                                                        PlugInData* data, int16_t* result) {
    FormatBlock* block = (FormatBlock*)parameters;
    int16_t error = kNoError;
    switch ((int16_t)selector) {
        case kFormatReadStart:
            error = Start(block, data, 1);
            break;
        case kFormatReadContinue:
            error = Continue(block, data, 1);
            break;
        case kFormatWriteStart:
            error = Start(block, data, 0);
            break;
        case kFormatWriteContinue:
            error = Continue(block, data, 0);
            break;
        case kFormatReadFinish:
        case kFormatWriteFinish:
            FreeState(data);
            break;
        case kFormatEstimateStart:
        case kFormatOptionsStart:
            block->data = NULL;
            break;
        default:
            break;
    }
    if (error != kNoError) FreeState(data);
    *result = error;
}
