/* Converts little-endian fields byte by byte, whatever the machine's own byte order, and moves
   file data at explicit offsets, so the descriptor's own position is neither used nor changed. A
   reader must be started before its first read; it then keeps its own place in the file between
   calls. */
#define _XOPEN_SOURCE 700 /* pread and pwrite */

#include "plugins/bmp/BmpFile.h"

#include <unistd.h>

uint32_t BmpLittle32(const uint8_t* bytes) {
    /* Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 would
       overflow an int. */
    return (uint32_t)bytes[0] | (uint32_t)bytes[1] << 8 | (uint32_t)bytes[2] << 16 |
           (uint32_t)bytes[3] << 24;
}

uint16_t BmpLittle16(const uint8_t* bytes) {
    return (uint16_t)(bytes[0] | bytes[1] << 8);
}

void BmpPut32(uint8_t* bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[i] = (uint8_t)(value >> (8 * i));
}

void BmpPut16(uint8_t* bytes, uint16_t value) {
    bytes[0] = (uint8_t)value;
    bytes[1] = (uint8_t)(value >> 8);
}

int16_t BmpReadAt(int descriptor, void* buffer, size_t size, int64_t offset) {
    ssize_t got = pread(descriptor, buffer, size, (off_t)offset);
    if (got < 0) return kBmpIOError;
    return (size_t)got == size ? kBmpNoError : kBmpEndOfFile;
}

int16_t BmpWriteAt(int descriptor, const void* buffer, size_t size, int64_t offset) {
    ssize_t put = pwrite(descriptor, buffer, size, (off_t)offset);
    return put >= 0 && (size_t)put == size ? kBmpNoError : kBmpIOError;
}

void BmpStartReader(BmpReader* reader, int descriptor, int64_t offset) {
    reader->descriptor = descriptor;
    reader->next = offset;
    reader->at = 0;
    reader->count = 0;
}

int16_t BmpReadNext(BmpReader* reader, uint8_t* bytes, int32_t size) {
    for (int32_t i = 0; i < size; ++i) {
        /* Also true just after the start, when both are 0, so the first read fills the buffer. */
        if (reader->at == reader->count) {
            ssize_t got = pread(reader->descriptor, reader->buffer, sizeof reader->buffer,
                                (off_t)reader->next);
            if (got < 0) return kBmpIOError;
            if (got == 0) return kBmpEndOfFile;
            /* Advancing by the count received keeps the position right when a block comes back
               shorter than the buffer. */
            reader->next += got;
            reader->at = 0;
            reader->count = (int32_t)got;
        }
        bytes[i] = reader->buffer[reader->at++];
    }
    return kBmpNoError;
}
