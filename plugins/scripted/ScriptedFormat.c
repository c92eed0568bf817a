/* A format plug-in whose answers to the host's read come from the file it reads, so that a
   fuzzer can answer every field the host takes from a plug-in. The file, little-endian:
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
#define _XOPEN_SOURCE 700 /* pread */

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

static int16_t Continue(FormatBlock* block, Reader* reader) {
    uint8_t more = 0;
    ReadBytes(reader, &more, 1);
    if (reader->failed) return kFormatError;
    if (more == 0) {
        block->data = NULL;
        return 0;
    }
    block->rect.top = Read16(reader);
    block->rect.left = Read16(reader);
    block->rect.bottom = Read16(reader);
    block->rect.right = Read16(reader);
    block->firstPlane = Read16(reader);
    block->lastPlane = Read16(reader);
    block->columnBytes = Read16(reader);
    block->rowBytes = Read32(reader);
    block->planeBytes = Read32(reader);
    uint8_t map[16];
    ReadBytes(reader, map, sizeof map);
    for (int i = 0; i < 16; ++i) block->planeMap[i] = (int8_t)map[i];
    if (reader->failed) return kFormatError;
    ssize_t got = pread(reader->descriptor, gBuffer, sizeof gBuffer, reader->offset);
    (void)got;
    if (block->columnBytes >= 0 && block->rowBytes >= 0 && block->planeBytes >= 0) {
        int64_t rows = Positive((int64_t)block->rect.bottom - block->rect.top);
        int64_t columns = Positive((int64_t)block->rect.right - block->rect.left);
        int64_t planes = Positive((int64_t)block->lastPlane - block->firstPlane + 1);
        int64_t step = block->columnBytes > 2 ? block->columnBytes : 2;
        int64_t reach = rows * block->rowBytes + columns * step + planes * block->planeBytes + 4;
        if (reach > kBufferBytes) return kFormatError;
    }
    block->data = gBuffer;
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
