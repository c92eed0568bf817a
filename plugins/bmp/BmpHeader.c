/*
 * Turns the first bytes of a BMP file into a checked BmpHeader: the size and row order, the depth,
 * the coding, the place of the pixels, and either a palette or colour masks. ReadBmpHeader reads
 * the fixed fields and refuses what it does not accept, and only then goes on to the table for
 * depths up to 8 bits or to the masks for deeper ones. ReadPalette relies on those checks, because
 * the depth sizes the table and the pixel offset bounds it. After an error code the header may be
 * partly filled.
 */
#include "plugins/bmp/BmpHeader.h"

#include <string.h>

#include "plugins/bmp/BmpFile.h"

enum {
    kFileHeaderSize = 14,
    kCoreHeaderSize = 12,
    kInfoHeaderSize = 40,
    kOs2InfoHeaderSize = 64, /* OS/2 2.x: compressions 3 and 4 mean other codings there */
    kLargestInfoHeader = 4096
};

/* Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 is 4
   words, so the row takes 16 bytes. */
int32_t BmpStride(int32_t width, int32_t bits) {
    return (int32_t)((((int64_t)width * bits + 31) / 32) * 4);
}

/* kBmpAlphaBitFields needs no case because ReadBmpHeader has already turned it into kBmpBitFields.
   Codings 4 and 5 reach the default and are refused. */
static int KnownDepth(int32_t compression, int32_t bits, int core) {
    switch (compression) {
        case kBmpRgb:
            return bits == 1 || bits == 4 || bits == 8 || bits == 24 ||
                   (!core && (bits == 16 || bits == 32));
        case kBmpRle8:
            return bits == 8;
        case kBmpRle4:
            return bits == 4;
        case kBmpBitFields:
            return bits == 16 || bits == 32;
        default:
            return 0;
    }
}

/* Runs for 24-bit files too, though BmpReadStart makes no fields from their masks. The fourth mask
   of 0 means no alpha unless FindReservedAlpha sets it later. */
static void DefaultMasks(BmpHeader* header) {
    static const uint32_t k16[4] = {0x7C00, 0x03E0, 0x001F, 0};
    static const uint32_t k32[4] = {0xFF0000, 0xFF00, 0xFF, 0};
    memcpy(header->masks, header->bits == 16 ? k16 : k32, sizeof header->masks);
}

/* The masks of a bit-field file follow the first 40 bytes of the information header,
   inside the longer headers, else just behind it. Answers where they end. */
static int16_t ReadMasks(int descriptor, int32_t count, BmpHeader* header, uint32_t* end) {
    uint8_t bytes[16];
    const uint32_t masksAt = kFileHeaderSize + kInfoHeaderSize;
    int16_t error = BmpReadAt(descriptor, bytes, 4 * (size_t)count, masksAt);
    if (error != kBmpNoError) return error;
    for (int32_t c = 0; c < 4; ++c) header->masks[c] = c < count ? BmpLittle32(bytes + 4 * c) : 0;
    *end = masksAt + 4 * (uint32_t)count;
    return kBmpNoError;
}

static int16_t ReadPalette(int descriptor, uint32_t tableAt, uint32_t entrySize, uint32_t declared,
                           BmpHeader* header) {
    uint32_t count = declared != 0 ? declared : 1u << header->bits;
    /* Holds count to 256 at most, the room in both entries and header->palette. */
    if (count > 1u << header->bits) return kBmpFormatError;
    /* A table cut short by the pixels holds what fits. */
    if (header->pixelsAt < tableAt + count * entrySize)
        count = header->pixelsAt > tableAt ? (header->pixelsAt - tableAt) / entrySize : 0;
    /* With pixels at 854 and 4-byte entries from 54, 800 / 4 leaves 200 of 256 entries. A gap
       smaller than one entry leaves none, and the file is refused. */
    if (count == 0) return kBmpFormatError;
    uint8_t entries[256 * 4];
    int16_t error = BmpReadAt(descriptor, entries, count * entrySize, tableAt);
    if (error != kBmpNoError) return error;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = entries + i * entrySize; /* blue, green, red */
        header->palette[i][0] = entry[2];
        header->palette[i][1] = entry[1];
        header->palette[i][2] = entry[0];
    }
    header->colours = (int32_t)count;
    return kBmpNoError;
}

int16_t ReadBmpHeader(int descriptor, BmpHeader* header) {
    memset(header, 0, sizeof *header);
    uint8_t bytes[kFileHeaderSize + kInfoHeaderSize];
    /* Asks for just 26 bytes because a whole file with the core header can be shorter than 54: 26,
       two 3-byte entries and one 4-byte row make 36. */
    int16_t error = BmpReadAt(descriptor, bytes, kFileHeaderSize + kCoreHeaderSize, 0);
    if (error != kBmpNoError) return error;
    if (bytes[0] != 'B' || bytes[1] != 'M') return kBmpFormatError;
    header->pixelsAt = BmpLittle32(bytes + 10);
    const uint32_t infoSize = BmpLittle32(bytes + 14);
    const uint8_t* info = bytes + kFileHeaderSize;
    const int core = infoSize == kCoreHeaderSize;
    int64_t height;
    uint32_t planes, declared = 0;
    if (core) {
        header->width = BmpLittle16(info + 4);
        height = BmpLittle16(info + 6);
        planes = BmpLittle16(info + 8);
        header->bits = BmpLittle16(info + 10);
    } else {
        if (infoSize < kInfoHeaderSize || infoSize > kLargestInfoHeader) return kBmpFormatError;
        /* Reads again from offset 0, so that info, which points into bytes, now covers all 40
           bytes of the header. */
        error = BmpReadAt(descriptor, bytes, sizeof bytes, 0);
        if (error != kBmpNoError) return error;
        header->width = (int32_t)BmpLittle32(info + 4);
        height = (int32_t)BmpLittle32(info + 8);
        planes = BmpLittle16(info + 12);
        header->bits = BmpLittle16(info + 14);
        uint32_t compression = BmpLittle32(info + 16);
        if (compression > kBmpAlphaBitFields ||
            (infoSize == kOs2InfoHeaderSize && compression >= kBmpBitFields))
            return kBmpFormatError;
        /* Later code then meets a single bit-field coding. The mask count further down goes back
           to the raw value in info to tell the two apart. */
        header->compression =
            compression == kBmpAlphaBitFields ? kBmpBitFields : (int32_t)compression;
        declared = BmpLittle32(info + 32);
    }
    if (planes != 1 || !KnownDepth(header->compression, header->bits, core)) return kBmpFormatError;
    if (header->width <= 0 || header->width > kBmpLargestSide || height == 0 ||
        height < -kBmpLargestSide || height > kBmpLargestSide)
        return kBmpFormatError;
    header->topDown = height < 0;
    header->height = (int32_t)(height < 0 ? -height : height);
    /* Compressed rows run from the bottom only. */
    if (header->topDown && (header->compression == kBmpRle8 || header->compression == kBmpRle4))
        return kBmpFormatError;
    const uint32_t headersEnd = kFileHeaderSize + infoSize;
    if (header->pixelsAt < headersEnd || header->pixelsAt > 0x7FFFFFFF) return kBmpFormatError;
    /* The length of run-length data does not follow from the sides, so it is not tested here. The
       sum needs 64 bits: 30000 by 30000 pixels of 32 bits are 3600000000 bytes. */
    if (header->compression == kBmpRgb || header->compression == kBmpBitFields) {
        int64_t end = (int64_t)header->pixelsAt +
                      (int64_t)BmpStride(header->width, header->bits) * header->height;
        if (end > 0x7FFFFFFF) return kBmpFormatError;
    }

    if (header->bits <= 8)
        return ReadPalette(descriptor, headersEnd, core ? 3 : 4, declared, header);
    if (header->compression == kBmpBitFields) {
        /* The alpha mask: in headers of 56 bytes and more, or asked for by the coding. */
        const int32_t count =
            BmpLittle32(info + 16) == kBmpAlphaBitFields || infoSize >= 56 ? 4 : 3;
        uint32_t masksEnd = 0;
        error = ReadMasks(descriptor, count, header, &masksEnd);
        if (error != kBmpNoError) return error;
        /* The test against headersEnd does not cover this: a 40-byte header ends at 54, but three
           masks behind it end at 66. */
        if (header->pixelsAt < masksEnd) return kBmpFormatError;
    } else {
        DefaultMasks(header);
    }
    return kBmpNoError;
}
