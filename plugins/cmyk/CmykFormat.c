/* A test format plug-in that reads ".cmk" files: the text "CMYK", the width and height as
   16-bit little-endian numbers (1 to 1024 each), then the cyan, magenta, yellow and black
   planes of 8-bit samples, one after the other, rows top to bottom. It reports a CMYK image
   and offers it as one band of four planes; it writes nothing. */
#define _XOPEN_SOURCE 700 /* pread */

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "hostapi/PlugInBlocks.h"

enum { kHeaderBytes = 8, kLargestSide = 1024, kFormatError = -207 };

static uint8_t* gPlanes;

static int ReadAll(int descriptor, void* buffer, size_t size, off_t offset) {
    return pread(descriptor, buffer, size, offset) == (ssize_t)size;
}

static int16_t Start(FormatBlock* block) {
    uint8_t header[kHeaderBytes];
    if (!ReadAll(block->dataFork, header, sizeof header, 0) || memcmp(header, "CMYK", 4) != 0)
        return kFormatError;
    int width = header[4] | header[5] << 8;
    int height = header[6] | header[7] << 8;
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide)
        return kFormatError;
    block->imageMode = kPlugInModeCMYK;
    block->imageWidth = (int16_t)width;
    block->imageHeight = (int16_t)height;
    block->depth = 8;
    block->planes = 4;
    return 0;
}

/* The whole image once, then nothing. */
static int16_t Continue(FormatBlock* block) {
    if (gPlanes != NULL) {
        block->data = NULL;
        return 0;
    }
    size_t planeBytes = (size_t)block->imageWidth * (size_t)block->imageHeight;
    gPlanes = malloc(4 * planeBytes);
    if (gPlanes == NULL) return -108;
    /* A failing read continue gets no finish call: the buffer goes at once. */
    if (!ReadAll(block->dataFork, gPlanes, 4 * planeBytes, kHeaderBytes)) {
        free(gPlanes);
        gPlanes = NULL;
        return kFormatError;
    }
    block->data = gPlanes;
    block->rect.top = 0;
    block->rect.left = 0;
    block->rect.bottom = block->imageHeight;
    block->rect.right = block->imageWidth;
    block->firstPlane = 0;
    block->lastPlane = 3;
    block->columnBytes = 1;
    block->rowBytes = block->imageWidth;
    block->planeBytes = (int32_t)planeBytes;
    return 0;
}

__attribute__((visibility("default"))) void ENTRYPOINT1(int32_t selector, void* parameters,
                                                        PlugInData* data, int16_t* result) {
    FormatBlock* block = (FormatBlock*)parameters;
    (void)data;
    switch (selector) {
        case kFormatReadStart:
            free(gPlanes);
            gPlanes = NULL;
            *result = Start(block);
            return;
        case kFormatReadContinue:
            *result = Continue(block);
            return;
        case kFormatReadFinish:
            free(gPlanes);
            gPlanes = NULL;
            *result = 0;
            return;
        default:
            *result = selector <= kFormatReadFinish ? 0 : kFormatError;
    }
}
