/* The headers of a BMP file: the file header, then the OS/2 1.x core header (12 bytes)
   or a Windows information header (40 bytes and the longer ones that add masks, colour
   space and profile), the colour masks and the colour table. */
#ifndef VELMORA_PLUGINS_BMP_BMPHEADER_H
#define VELMORA_PLUGINS_BMP_BMPHEADER_H

#include <stdint.h>

enum {
    kBmpRgb = 0,
    kBmpRle8 = 1,
    kBmpRle4 = 2,
    kBmpBitFields = 3,
    kBmpAlphaBitFields = 6,
    kBmpLargestSide = 30000
};

typedef struct BmpHeader {
    int32_t width;
    int32_t height; /* rows, whatever their order */
    int32_t topDown;
    int32_t bits;
    int32_t compression; /* kBmpRgb, kBmpRle8, kBmpRle4 or kBmpBitFields */
    uint32_t pixelsAt;
    uint32_t masks[4];       /* red, green, blue, alpha: the pixel's fields at 16 and 32 bits */
    int32_t colours;         /* entries of the colour table, at most 256 */
    uint8_t palette[256][3]; /* red, green, blue; black past the table's entries */
} BmpHeader;

/* Reads and checks the headers and the colour table. The masks of an uncompressed file of
   16 or 32 bits are the defaults (5-5-5; 8-8-8 with no alpha). */
int16_t ReadBmpHeader(int descriptor, BmpHeader* header);

/* Bytes of a stored row. */
int32_t BmpStride(int32_t width, int32_t bits);

#endif
