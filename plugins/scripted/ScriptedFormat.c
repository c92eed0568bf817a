/* A plug-in whose answers come from a file, so that a fuzzer can answer every field the
   host takes from a plug-in: entry 1 reads files as a format plug-in, entry 2 acquires,
   entry 3 exports (both described below, where they read). A format read's file,
   little-endian:
     start:     mode, width, height, depth, planes (16 bits each), horizontal and vertical
                resolution (32 bits each), a table seed byte, a resources byte (0 none,
                1 a host handle, 2 a pointer that is no handle), the handle's length
                (16 bits, below 512) and that many bytes, then the size the block claims
                for them (32 bits);
     then each continue: a byte (0 ends the transfer), top, left, bottom, right, first
                plane, last plane, column bytes (16 bits each), row bytes and plane bytes
                (32 bits each), sixteen plane-map bytes.
   A band's samples lie in a buffer of the plug-in's own, filled with the rest of the
   file. The plug-in never offers a band whose non-negative steps reach past its buffer;
   what it offers otherwise, negative steps included, is the host's to refuse. A running
   out of file answers -207 on any selector. */
#define _XOPEN_SOURCE 700 /* pread, O_CLOEXEC */

#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "hostapi/PlugInBlocks.h"

enum { kFormatError = -207, kBufferBytes = 1 << 16, kLargestSide = 300, kLargestResources = 512 };

static uint8_t gBuffer[kBufferBytes];
static uint8_t gNotAHandle[64];
static PlugInHandle gResources;

typedef struct Reader {
    int descriptor;
    off_t offset;
    int failed;
} Reader;

static void ReadBytes(Reader* reader, void* bytes, size_t size) {
    if (reader->failed || pread(reader->descriptor, bytes, size, reader->offset) != (ssize_t)size) {
        reader->failed = 1;
        memset(bytes, 0, size);
        return;
    }
    reader->offset += (off_t)size;
}

static int16_t Read16(Reader* reader) {
    uint8_t bytes[2];
    ReadBytes(reader, bytes, 2);
    return (int16_t)(bytes[0] | bytes[1] << 8);
}

static int32_t Read32(Reader* reader) {
    uint8_t bytes[4];
    ReadBytes(reader, bytes, 4);
    return (int32_t)((uint32_t)bytes[0] | (uint32_t)bytes[1] << 8 | (uint32_t)bytes[2] << 16 |
                     (uint32_t)bytes[3] << 24);
}

static void ReleaseResources(FormatBlock* block) {
    if (gResources != NULL) block->handleSuite->disposeHandle(gResources);
    gResources = NULL;
}

static int16_t Start(FormatBlock* block, Reader* reader) {
    block->imageMode = Read16(reader);
    block->imageWidth = Read16(reader);
    block->imageHeight = Read16(reader);
    block->depth = Read16(reader);
    block->planes = Read16(reader);
    block->hResolution = Read32(reader);
    block->vResolution = Read32(reader);
    uint8_t seed = 0, kind = 0;
    ReadBytes(reader, &seed, 1);
    for (int i = 0; i < 256; ++i) {
        block->redTable[i] = (uint8_t)(i + seed);
        block->greenTable[i] = (uint8_t)(i * seed);
        block->blueTable[i] = (uint8_t)(i ^ seed);
    }
    ReadBytes(reader, &kind, 1);
    uint16_t length = (uint16_t)Read16(reader) % kLargestResources;
    if (kind == 1) {
        gResources = block->handleSuite->newHandle(length);
        if (gResources != NULL) ReadBytes(reader, gResources->data, length);
        block->imageResources = gResources;
    } else if (kind == 2) {
        block->imageResources = (PlugInHandle)gNotAHandle;
    }
    block->imageResourcesSize = Read32(reader);
    if (reader->failed) return kFormatError;
    /* Sizes the host accepts but that would only make the run slow. */
    if ((block->imageWidth > kLargestSide && block->imageWidth <= 16384) ||
        (block->imageHeight > kLargestSide && block->imageHeight <= 16384))
        return kFormatError;
    return 0;
}

static int64_t Positive(int64_t value) {
    return value > 0 ? value : 0;
}

/* A band as the plug-in describes it, in the fields that format and acquire blocks share. */
typedef struct Band {
    PlugInRect rect;
    int16_t firstPlane;
    int16_t lastPlane;
    int16_t columnBytes;
    int32_t rowBytes;
    int32_t planeBytes;
    int16_t planeMap[16];
} Band;

static void ReadRect(Reader* reader, PlugInRect* rect) {
    rect->top = Read16(reader);
    rect->left = Read16(reader);
    rect->bottom = Read16(reader);
    rect->right = Read16(reader);
}

/* 1 and the band, 0 at the end of the transfer, or an error; the buffer holds the rest of
   the file. */
static int16_t ReadBand(Reader* reader, Band* band) {
    uint8_t more = 0;
    ReadBytes(reader, &more, 1);
    if (reader->failed) return kFormatError;
    if (more == 0) return 0;
    ReadRect(reader, &band->rect);
    band->firstPlane = Read16(reader);
    band->lastPlane = Read16(reader);
    band->columnBytes = Read16(reader);
    band->rowBytes = Read32(reader);
    band->planeBytes = Read32(reader);
    uint8_t map[16];
    ReadBytes(reader, map, sizeof map);
    for (int i = 0; i < 16; ++i) band->planeMap[i] = (int8_t)map[i];
    if (reader->failed) return kFormatError;
    ssize_t got = pread(reader->descriptor, gBuffer, sizeof gBuffer, reader->offset);
    (void)got;
    if (band->columnBytes >= 0 && band->rowBytes >= 0 && band->planeBytes >= 0) {
        int64_t rows = Positive((int64_t)band->rect.bottom - band->rect.top);
        int64_t columns = Positive((int64_t)band->rect.right - band->rect.left);
        int64_t planes = Positive((int64_t)band->lastPlane - band->firstPlane + 1);
        int64_t step = band->columnBytes > 2 ? band->columnBytes : 2;
        int64_t reach = rows * band->rowBytes + columns * step + planes * band->planeBytes + 4;
        if (reach > kBufferBytes) return kFormatError;
    }
    return 1;
}

/* Format and acquire blocks name the band's fields alike. */
#define OFFER_BAND(block, band)                                            \
    do {                                                                   \
        (block)->rect = (band).rect;                                       \
        (block)->firstPlane = (band).firstPlane;                           \
        (block)->lastPlane = (band).lastPlane;                             \
        (block)->columnBytes = (band).columnBytes;                         \
        (block)->rowBytes = (band).rowBytes;                               \
        (block)->planeBytes = (band).planeBytes;                           \
        memcpy((block)->planeMap, (band).planeMap, sizeof(band).planeMap); \
    } while (0)

static int16_t Continue(FormatBlock* block, Reader* reader) {
    Band band;
    int16_t found = ReadBand(reader, &band);
    block->data = found == 1 ? gBuffer : NULL;
    if (found != 1) return found;
    OFFER_BAND(block, band);
    return 0;
}

__attribute__((visibility("default"))) void ENTRYPOINT1(int32_t selector, void* parameters,
                                                        PlugInData* data, int16_t* result) {
    FormatBlock* block = (FormatBlock*)parameters;
    Reader reader = {block->dataFork, (off_t)*data, 0};
    switch (selector) {
        case kFormatReadStart:
            gResources = NULL;
            reader.offset = 0;
            *result = Start(block, &reader);
            break;
        case kFormatReadContinue:
            ReleaseResources(block);
            *result = Continue(block, &reader);
            break;
        case kFormatReadFinish:
            ReleaseResources(block);
            *result = 0;
            break;
        default:
            *result = 0;
            break;
    }
    *data = (PlugInData)reader.offset;
    if (*result != 0) ReleaseResources(block);
}

/* The acquire and export entries have no file of their own: they read the one that
   VELMORA_SCRIPTED_INPUT names, from the offset kept in their private data. */
static Reader OpenScript(PlugInData* data, int32_t selector, int32_t start) {
    const char* path = getenv("VELMORA_SCRIPTED_INPUT");
    Reader reader = {path != NULL ? open(path, O_RDONLY | O_CLOEXEC) : -1,
                     selector == start ? 0 : (off_t)*data, 0};
    if (reader.descriptor < 0) reader.failed = 1;
    return reader;
}

static void CloseScript(Reader* reader, PlugInData* data) {
    if (reader->descriptor >= 0) close(reader->descriptor);
    *data = (PlugInData)reader->offset;
}

/* Acquire: start reads mode, width, height, depth (16 bits each), the two resolutions
   (32 bits each) and a table seed byte; each continue a band as a format read's does. */
static int16_t Acquire(int32_t selector, AcquireBlock* block, Reader* reader) {
    if (selector == kAcquireStart) {
        block->imageMode = Read16(reader);
        block->imageWidth = Read16(reader);
        block->imageHeight = Read16(reader);
        block->depth = Read16(reader);
        block->hResolution = Read32(reader);
        block->vResolution = Read32(reader);
        uint8_t seed = 0;
        ReadBytes(reader, &seed, 1);
        for (int i = 0; i < 256; ++i) {
            block->redTable[i] = (uint8_t)(i + seed);
            block->greenTable[i] = (uint8_t)(i * seed);
            block->blueTable[i] = (uint8_t)(i ^ seed);
        }
        if (reader->failed) return kFormatError;
        if ((block->imageWidth > kLargestSide && block->imageWidth <= 16384) ||
            (block->imageHeight > kLargestSide && block->imageHeight <= 16384))
            return kFormatError;
        return 0;
    }
    if (selector != kAcquireContinue) return 0;
    Band band;
    int16_t found = ReadBand(reader, &band);
    block->data = found == 1 ? gBuffer : NULL;
    if (found != 1) return found;
    OFFER_BAND(block, band);
    return 0;
}

/* Export: start and each continue read a byte (0 asks for nothing more), a rectangle and
   the first and last planes (16 bits each); each continue first reads every byte the host
   handed over. */
static int16_t Export(int32_t selector, ExportBlock* block, Reader* reader) {
    if (selector == kExportContinue) {
        const volatile uint8_t* bytes = (const uint8_t*)block->data;
        int64_t count = (int64_t)(block->rect.bottom - block->rect.top) * block->rowBytes;
        uint8_t sum = 0;
        for (int64_t i = 0; bytes != NULL && i < count; ++i) sum = (uint8_t)(sum + bytes[i]);
        (void)sum;
    }
    if (selector != kExportStart && selector != kExportContinue) return 0;
    uint8_t more = 0;
    ReadBytes(reader, &more, 1);
    memset(&block->rect, 0, sizeof block->rect);
    if (more == 0 || reader->failed) return reader->failed ? kFormatError : 0;
    ReadRect(reader, &block->rect);
    block->firstPlane = Read16(reader);
    block->lastPlane = Read16(reader);
    return reader->failed ? kFormatError : 0;
}

__attribute__((visibility("default"))) void ENTRYPOINT2(int32_t selector, void* parameters,
                                                        PlugInData* data, int16_t* result) {
    Reader reader = OpenScript(data, selector, kAcquireStart);
    *result = reader.failed ? kFormatError : Acquire(selector, (AcquireBlock*)parameters, &reader);
    CloseScript(&reader, data);
}

__attribute__((visibility("default"))) void ENTRYPOINT3(int32_t selector, void* parameters,
                                                        PlugInData* data, int16_t* result) {
    Reader reader = OpenScript(data, selector, kExportStart);
    *result = reader.failed ? kFormatError : Export(selector, (ExportBlock*)parameters, &reader);
    CloseScript(&reader, data);
}
