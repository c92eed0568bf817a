/* The acquire and export entries of the recording plug-in. Each notes its selectors in the
   log as the other entries do, and what it receives in the file named by
   VELMORA_RECORDING_DUMP. VELMORA_RECORDING_SCRIPT adds these settings:
     mode, width, height   what an acquire reports (RGB, 4 x 2 unless set)
     depth=D               its bits per sample (8 unless set; 1, 4 and 5 pack their pixels)
     res=R                 both resolutions, 16.16 (72.0 unless set)
     map=reverse           the plane map 2, 1, 0
     band=outside          the second band reaches one row below the image
     band=short            the row bytes of the bands one byte short of a row
     export=empty          an export asks for nothing
     export=huge           an export asks for a rectangle and planes far outside the image
   An acquire delivers the image in two bands of rows, through a buffer of the buffer
   suite, and notes a handle of the handle suite; sample p of pixel (x, y) is
   x * 7 + y * 13 + p * 50 at depth 8. An export asks for the top rows, then the rest. */
#define _POSIX_C_SOURCE 200809L

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "hostapi/PlugInBlocks.h"

typedef struct CallScript {
    int width;
    int height;
    int mode;
    int depth;
    int resolution;
    int reverseMap;
    int outsideBand;
    int shortRows;
    int emptyExport;
    int hugeExport;
    int failSelector;
    int failResult;
} CallScript;

static CallScript ReadCallScript(void) {
    CallScript script = {4, 2, kPlugInModeRGB, 8, 72 << 16, 0, 0, 0, 0, 0, -1, 0};
    const char* text = getenv("VELMORA_RECORDING_SCRIPT");
    while (text != NULL && *text != '\0') {
        int a = 0, b = 0;
        if (sscanf(text, "width=%d", &a) == 1) script.width = a;
        if (sscanf(text, "height=%d", &a) == 1) script.height = a;
        if (sscanf(text, "mode=%d", &a) == 1) script.mode = a;
        if (sscanf(text, "depth=%d", &a) == 1) script.depth = a;
        if (sscanf(text, "res=%d", &a) == 1) script.resolution = a;
        if (strncmp(text, "map=reverse", 11) == 0) script.reverseMap = 1;
        if (strncmp(text, "band=outside", 12) == 0) script.outsideBand = 1;
        if (strncmp(text, "band=short", 10) == 0) script.shortRows = 1;
        if (strncmp(text, "export=empty", 12) == 0) script.emptyExport = 1;
        if (strncmp(text, "export=huge", 11) == 0) script.hugeExport = 1;
        if (sscanf(text, "fail=%d:%d", &a, &b) == 2) {
            script.failSelector = a;
            script.failResult = b;
        }
        text = strchr(text, ' ');
        if (text != NULL) ++text;
    }
    return script;
}

static void Append(const char* variable, const char* line) {
    const char* path = getenv(variable);
    FILE* file = path != NULL ? fopen(path, "a") : NULL;
    if (file == NULL) return;
    fputs(line, file);
    fclose(file);
}

static void NoteSelector(int32_t selector) {
    char line[16];
    snprintf(line, sizeof line, "%d\n", (int)selector);
    Append("VELMORA_RECORDING_LOG", line);
}

static void Dump(const char* line) {
    Append("VELMORA_RECORDING_DUMP", line);
}

/* The band buffer of an acquire, from the buffer suite, and its bytes per row. */
static PlugInBufferID gBuffer;
static int32_t gRowBytes;

static int32_t RowBytes(const CallScript* script) {
    switch (script->depth) {
        case 1:
            return (script->width + 7) / 8;
        case 4:
            return (script->width + 1) / 2;
        case 5:
            return 2 * script->width;
        default:
            return (script->mode == kPlugInModeRGB ? 3 : 1) * script->width;
    }
}

static void FillRow(uint8_t* row, int y, const CallScript* script) {
    int planes = script->mode == kPlugInModeRGB ? 3 : 1;
    for (int x = 0; x < script->width; ++x) {
        if (script->depth == 1) {
            if ((x + y) % 2 != 0) row[x / 8] |= (uint8_t)(0x80 >> (x % 8));
        } else if (script->depth == 4) {
            row[x / 2] |= (uint8_t)(((x + y) & 15) << (x % 2 == 0 ? 4 : 0));
        } else if (script->depth == 5) {
            uint16_t word = (uint16_t)((x & 31) << 10 | (y & 31) << 5 | ((x + y) & 31));
            memcpy(row + 2 * x, &word, 2);
        } else {
            for (int p = 0; p < planes; ++p)
                row[x * planes + p] = (uint8_t)(x * 7 + y * 13 + p * 50);
        }
    }
}

/* Exercises the handle suite and takes the band buffer from the buffer suite. */
static int16_t StartAcquire(AcquireBlock* block, const CallScript* script) {
    PlugInHandleSuite* handles = block->handleSuite;
    PlugInBufferSuite* buffers = block->bufferSuite;
    if (handles == NULL || handles->version != 1 || handles->count != 4 || buffers == NULL ||
        buffers->version != 2 || buffers->count != 5)
        return -30;
    PlugInHandle handle = handles->newHandle(24);
    char line[96];
    snprintf(line, sizeof line, "suites %d %d %d\n", (int)handles->getHandleSize(handle),
             (int)handles->setHandleSize(handle, 48), (int)buffers->spaceAvailable());
    Dump(line);
    handles->disposeHandle(handle);

    block->imageMode = (int16_t)script->mode;
    block->imageWidth = (int16_t)script->width;
    block->imageHeight = (int16_t)script->height;
    block->depth = (int16_t)script->depth;
    block->hResolution = block->vResolution = script->resolution;
    for (int i = 0; i < 256; ++i) {
        block->redTable[i] = (uint8_t)i;
        block->greenTable[i] = (uint8_t)(255 - i);
        block->blueTable[i] = (uint8_t)(i / 2);
    }
    if (script->width <= 0 || script->height <= 0 || script->width > 256 || script->height > 256)
        return 0;
    gRowBytes = RowBytes(script);
    if (buffers->allocateBuffer(gRowBytes * script->height, &gBuffer) != 0) return -108;
    uint8_t* bytes = (uint8_t*)buffers->lockBuffer(gBuffer, 0);
    memset(bytes, 0, (size_t)(gRowBytes * script->height));
    for (int y = 0; y < script->height; ++y) FillRow(bytes + y * gRowBytes, y, script);
    return 0;
}

/* The top half of the rows, then the rest, then nothing. */
static int16_t ContinueAcquire(AcquireBlock* block, PlugInData* data, const CallScript* script) {
    int half = script->height / 2;
    int round = (int)(*data)++;
    if (round >= 2 || gBuffer == NULL) {
        block->data = NULL;
        return 0;
    }
    uint8_t* bytes = (uint8_t*)block->bufferSuite->lockBuffer(gBuffer, 0);
    block->rect.top = (int16_t)(round == 0 ? 0 : half);
    block->rect.bottom = (int16_t)(round == 0 ? half : script->height);
    if (round == 1 && script->outsideBand) ++block->rect.bottom;
    block->rect.left = 0;
    block->rect.right = (int16_t)script->width;
    block->data = bytes + block->rect.top * gRowBytes;
    block->rowBytes = gRowBytes - (script->shortRows ? 1 : 0);
    int planes = script->mode == kPlugInModeRGB ? 3 : 1;
    block->firstPlane = 0;
    block->lastPlane = (int16_t)(planes - 1);
    block->columnBytes = (int16_t)(script->depth == 5 ? 2 : planes);
    block->planeBytes = 1;
    for (int i = 0; i < planes; ++i)
        block->planeMap[i] = (int16_t)(script->reverseMap ? planes - 1 - i : i);
    return 0;
}

static void FinishAcquire(AcquireBlock* block) {
    if (gBuffer != NULL) block->bufferSuite->freeBuffer(gBuffer);
    gBuffer = NULL;
    static const char name[] = "Scanned page";
    block->fileName[0] = (uint8_t)(sizeof name - 1);
    memcpy(block->fileName + 1, name, sizeof name - 1);
    block->changed = 1;
}

static int16_t Acquire(int32_t selector, AcquireBlock* block, PlugInData* data,
                       const CallScript* script) {
    switch (selector) {
        case kAcquireStart:
            *data = 0;
            gBuffer = NULL;
            return StartAcquire(block, script);
        case kAcquireContinue:
            return ContinueAcquire(block, data, script);
        case kAcquireFinish:
            FinishAcquire(block);
            return 0;
        default:
            return 0;
    }
}

/* Notes what the host describes, then asks for the top half of the rows and the rest. */
static int16_t Export(int32_t selector, ExportBlock* block, PlugInData* data,
                      const CallScript* script) {
    char line[1200];
    int half = block->imageHeight / 2;
    if (selector == kExportStart) {
        snprintf(line, sizeof line, "image %d %d %d %d %d %d %d %.*s %d\n", block->imageMode,
                 block->depth, block->planes, block->redTable[1], block->greenTable[1],
                 block->blueTable[1], block->hResolution >> 16, block->fileName[0],
                 (const char*)block->fileName + 1, block->changed);
        Dump(line);
        *data = 0;
        memset(&block->rect, 0, sizeof block->rect);
        if (script->emptyExport) return 0;
        block->rect.bottom = (int16_t)(half > 0 ? half : block->imageHeight);
        block->rect.right = block->imageWidth;
        block->firstPlane = 0;
        block->lastPlane = (int16_t)(block->planes - 1);
        if (script->hugeExport) {
            block->rect.left = -27000;
            block->rect.right = 27859;
            block->firstPlane = -25000;
            block->lastPlane = 26454;
        }
        return 0;
    }
    if (selector == kExportContinue) {
        int used = snprintf(line, sizeof line, "band %d %d %d", block->rect.top, block->rect.bottom,
                            (int)block->rowBytes);
        const uint8_t* bytes = (const uint8_t*)block->data;
        int count = (block->rect.bottom - block->rect.top) * block->rowBytes;
        for (int i = 0; i < count && used < (int)sizeof line - 4; ++i)
            used += snprintf(line + used, sizeof line - (size_t)used, " %d", bytes[i]);
        snprintf(line + used, sizeof line - (size_t)used, "\n");
        Dump(line);
        if (++*data == 1 && block->rect.bottom < block->imageHeight) {
            block->rect.top = block->rect.bottom;
            block->rect.bottom = (int16_t)(block->imageHeight + (script->outsideBand ? 1 : 0));
        } else {
            memset(&block->rect, 0, sizeof block->rect);
        }
        return 0;
    }
    if (selector == kExportFinish) block->changed = 1;
    return 0;
}

__attribute__((visibility("default"))) void ENTRYPOINT3(int32_t selector, void* parameters,
                                                        PlugInData* data, int16_t* result) {
    CallScript script = ReadCallScript();
    NoteSelector(selector);
    *result = selector == script.failSelector
                  ? (int16_t)script.failResult
                  : Acquire(selector, (AcquireBlock*)parameters, data, &script);
}

__attribute__((visibility("default"))) void ENTRYPOINT5(int32_t selector, void* parameters,
                                                        PlugInData* data, int16_t* result) {
    ENTRYPOINT3(selector, parameters, data, result);
}

__attribute__((visibility("default"))) void ENTRYPOINT4(int32_t selector, void* parameters,
                                                        PlugInData* data, int16_t* result) {
    CallScript script = ReadCallScript();
    NoteSelector(selector);
    *result = selector == script.failSelector
                  ? (int16_t)script.failResult
                  : Export(selector, (ExportBlock*)parameters, data, &script);
}
