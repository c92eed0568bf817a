/* A format and a filter plug-in for tests: it notes every selector it receives, one number a line,
   in the file named by VELMORA_RECORDING_LOG, and follows VELMORA_RECORDING_SCRIPT, a list of
   settings "name=value" separated by spaces: width, height   the size its read reports (4 x 2
   unless set) mode            the mode its read reports (RGB unless set) fail=S:R        selector S
   answers R Its image is RGB of 8 bits; a read offers one band of the whole image and a write asks
   for one. The filter asks for the filter rectangle three rounds running, marking the in
   buffer it gets; a continue that finds its mark still there notes "k" (the buffer was
   kept, not read again). */
#define _POSIX_C_SOURCE 200809L

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "hostapi/PlugInBlocks.h"

typedef struct Script {
    int width;
    int height;
    int mode;
    int failSelector;
    int failResult;
    int revisit;
} Script;

static uint8_t gBand[3 * 64 * 64];

static Script ReadScript(void) {
    Script script = {4, 2, kPlugInModeRGB, -1, 0, 0};
    const char* text = getenv("VELMORA_RECORDING_SCRIPT");
    while (text != NULL && *text != '\0') {
        int a = 0, b = 0;
        if (sscanf(text, "width=%d", &a) == 1) script.width = a;
        if (sscanf(text, "height=%d", &a) == 1) script.height = a;
        if (sscanf(text, "mode=%d", &a) == 1) script.mode = a;
        if (strncmp(text, "filter=revisit", 14) == 0) script.revisit = 1;
        if (sscanf(text, "fail=%d:%d", &a, &b) == 2) {
            script.failSelector = a;
            script.failResult = b;
        }
        text = strchr(text, ' ');
        if (text != NULL) ++text;
    }
    return script;
}

static void Note(int32_t selector) {
    const char* path = getenv("VELMORA_RECORDING_LOG");
    FILE* log = path != NULL ? fopen(path, "a") : NULL;
    if (log == NULL) return;
    fprintf(log, "%d\n", (int)selector);
    fclose(log);
}

/* The whole image as one band, when it fits the buffer. */
static int16_t OfferBand(FormatBlock* block) {
    if (block->imageWidth * block->imageHeight > 64 * 64) return -1;
    block->data = gBand;
    block->rect.top = 0;
    block->rect.left = 0;
    block->rect.bottom = block->imageHeight;
    block->rect.right = block->imageWidth;
    block->firstPlane = 0;
    block->lastPlane = 2;
    block->columnBytes = 3;
    block->planeBytes = 1;
    block->rowBytes = 3 * block->imageWidth;
    return 0;
}

static int16_t Run(int32_t selector, FormatBlock* block, PlugInData* data, const Script* script) {
    switch (selector) {
        case kFormatReadStart:
            block->imageMode = (int16_t)script->mode;
            block->imageWidth = (int16_t)script->width;
            block->imageHeight = (int16_t)script->height;
            block->depth = 8;
            block->planes = 3;
            *data = 0;
            return 0;
        case kFormatReadContinue:
            if (*data != 0) {
                block->data = NULL;
                return 0;
            }
            *data = 1;
            for (size_t i = 0; i < sizeof gBand; ++i) gBand[i] = (uint8_t)(i * 7);
            return OfferBand(block);
        case kFormatWriteStart:
        case kFormatEstimateStart:
        case kFormatOptionsStart:
            block->data = NULL;
            if (selector == kFormatWriteStart) return OfferBand(block);
            return 0;
        case kFormatWriteContinue:
            block->data = NULL;
            return 0;
        default:
            return 0;
    }
}

static void NoteKept(void) {
    const char* path = getenv("VELMORA_RECORDING_LOG");
    FILE* log = path != NULL ? fopen(path, "a") : NULL;
    if (log == NULL) return;
    fprintf(log, "k\n");
    fclose(log);
}

static int16_t Filter(int32_t selector, FilterBlock* block, PlugInData* data) {
    enum { kMark = 0xA5, kRounds = 3 };
    if (selector == kFilterStart) {
        *data = 0;
        block->inRect = block->outRect = block->filterRect;
        block->inFirstPlane = block->outFirstPlane = 0;
        block->inLastPlane = block->outLastPlane = (int16_t)(block->planes - 1);
        return 0;
    }
    if (selector != kFilterContinue) return 0;
    uint8_t* in = (uint8_t*)block->inData;
    if (in == NULL) return -1;
    if (*data > 0 && in[0] == kMark) NoteKept();
    in[0] = kMark;
    if (++*data == kRounds) {
        memset(&block->inRect, 0, sizeof block->inRect);
        memset(&block->outRect, 0, sizeof block->outRect);
    }
    return 0;
}

/* Inverts the whole rectangle, then asks for its top half again and adds one to what
   the out band holds there: the host must hand back the pixels written before. */
static int16_t Revisit(int32_t selector, FilterBlock* block, PlugInData* data) {
    if (selector == kFilterStart) {
        *data = 0;
        block->inRect = block->outRect = block->filterRect;
        block->inFirstPlane = block->outFirstPlane = 0;
        block->inLastPlane = block->outLastPlane = (int16_t)(block->planes - 1);
        return 0;
    }
    if (selector != kFilterContinue) return 0;
    const PlugInRect band = block->outRect;
    const int32_t bytes = (band.right - band.left) * block->planes;
    if (block->inData == NULL || block->outData == NULL) return -1;
    for (int32_t row = 0; row < band.bottom - band.top; ++row) {
        const uint8_t* in = (const uint8_t*)block->inData + (intptr_t)row * block->inRowBytes;
        uint8_t* out = (uint8_t*)block->outData + (intptr_t)row * block->outRowBytes;
        for (int32_t i = 0; i < bytes; ++i)
            out[i] = *data == 0 ? (uint8_t)~in[i] : (uint8_t)(out[i] + 1);
    }
    if (++*data == 1) {
        block->inRect.bottom = block->outRect.bottom =
            (int16_t)(band.top + (band.bottom - band.top) / 2);
    } else {
        memset(&block->inRect, 0, sizeof block->inRect);
        memset(&block->outRect, 0, sizeof block->outRect);
    }
    return 0;
}

__attribute__((visibility("default"))) void ENTRYPOINT2(int32_t selector, void* parameters,
                                                        PlugInData* data, int16_t* result) {
    Script script = ReadScript();
    Note(selector);
    FilterBlock* block = (FilterBlock*)parameters;
    *result = selector == script.failSelector ? (int16_t)script.failResult
              : script.revisit                ? Revisit(selector, block, data)
                                              : Filter(selector, block, data);
}

__attribute__((visibility("default"))) void ENTRYPOINT1(int32_t selector, void* parameters,
                                                        PlugInData* data, int16_t* result) {
    Script script = ReadScript();
    Note(selector);
    *result = selector == script.failSelector
                  ? (int16_t)script.failResult
                  : Run(selector, (FormatBlock*)parameters, data, &script);
}
