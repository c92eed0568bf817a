/* The BMP plug-in's result codes and its access to the file: positioned reads and writes
   on the block's descriptor, little-endian fields, and a buffered reader for data that is
   read from front to back. */
#ifndef VELMORA_PLUGINS_BMP_BMPFILE_H
#define VELMORA_PLUGINS_BMP_BMPFILE_H

#include <stddef.h>
#include <stdint.h>

enum {
    kBmpNoError = 0,
    kBmpFormatError = -1, /* not a variant of the format, or an impossible field */
    kBmpIOError = -36,
    kBmpEndOfFile = -39, /* the file ends inside its header, palette or pixels */
    kBmpNoMemory = -108,
    kBmpBadMask = -30500,   /* a colour mask without bits, split, or outside the pixel */
    kBmpRunOutside = -30501 /* a compressed run or delta leaves the image */
};

uint32_t BmpLittle32(const uint8_t* bytes);
uint16_t BmpLittle16(const uint8_t* bytes);
void BmpPut32(uint8_t* bytes, uint32_t value);
void BmpPut16(uint8_t* bytes, uint16_t value);

int16_t BmpReadAt(int descriptor, void* buffer, size_t size, int64_t offset);
int16_t BmpWriteAt(int descriptor, const void* buffer, size_t size, int64_t offset);

/* Reads the file in order from an offset, a block at a time. */
typedef struct BmpReader {
    int descriptor;
    int64_t next; /* file offset of the byte after the buffered ones */
    int32_t at;
    int32_t count;
    uint8_t buffer[4096];
} BmpReader;

void BmpStartReader(BmpReader* reader, int descriptor, int64_t offset);
/* The next size bytes; the end of the file before them is kBmpEndOfFile. */
int16_t BmpReadNext(BmpReader* reader, uint8_t* bytes, int32_t size);

#endif
