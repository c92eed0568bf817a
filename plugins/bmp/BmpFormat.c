/* The BMP format plug-in. It reads every variant of the Windows and OS/2 1.x files (see
   BmpHeader.h), and writes bitmap, greyscale, indexed and RGB images as uncompressed
   files with the 40-byte header. Pixels travel in bands of rows; the file is read and
   written with pread and pwrite on the block's descriptor. A file is outside data: its
   header, sizes and palette are checked before anything is allocated or read behind
   them, and no run of its pixels is written outside the image. */
#include <stdlib.h>
#include <string.h>

#include "plugins/bmp/BmpState.h"
#include "plugins/common/SequenceStates.h"

static void DestroyState(void* kept) {
    BmpState* state = kept;
    free(state->band);
    free(state->stored);
    free(state);
}

static void FreeState(PlugInData* data) {
    ReleaseSequenceState((void*)*data);
    *data = 0;
}

void BmpOfferBand(FormatBlock* block, const BmpState* state, int32_t top, int32_t rows) {
    if (rows <= 0) {
        block->data = NULL;
        memset(&block->rect, 0, sizeof block->rect);
        return;
    }
    block->data = state->band;
    block->rect.top = (int16_t)top;
    block->rect.left = 0;
    block->rect.bottom = (int16_t)(top + rows);
    block->rect.right = (int16_t)state->header.width;
    block->firstPlane = 0;
    block->lastPlane = (int16_t)(state->hostPlanes - 1);
    block->columnBytes = (int16_t)state->hostPlanes;
    block->rowBytes = state->hostRowBytes;
    block->planeBytes = 1;
}

int64_t BmpRowOffset(const BmpState* state, int32_t row) {
    const BmpHeader* header = &state->header;
    int32_t stored = header->topDown ? row : header->height - 1 - row;
    return (int64_t)header->pixelsAt + (int64_t)stored * state->fileStride;
}

static int16_t Start(FormatBlock* block, PlugInData* data, int reading) {
    FreeState(data);
    BmpState* state = calloc(1, sizeof *state);
    if (state == NULL) return kBmpNoMemory;
    if (!KeepSequenceState(state, DestroyState)) {
        free(state);
        return kBmpNoMemory;
    }
    *data = (PlugInData)state;
    return reading ? BmpReadStart(block, state) : BmpWriteStart(block, state);
}

static int16_t Continue(FormatBlock* block, PlugInData* data, int reading) {
    BmpState* state = (BmpState*)*data;
    if (state == NULL || !IsSequenceState(state)) return kBmpFormatError;
    return reading ? BmpReadContinue(block, state) : BmpWriteContinue(block, state);
}

__attribute__((visibility("default"))) void ENTRYPOINT1(int32_t selector, void* parameters,
                                                        PlugInData* data, int16_t* result) {
    FormatBlock* block = (FormatBlock*)parameters;
    int16_t error = kBmpNoError;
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
    if (error != kBmpNoError) FreeState(data);
    *result = error;
}
