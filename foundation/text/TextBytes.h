#pragma once
#include <cstdint>

#include "foundation/streams/RStream.h"

// Byte-level helpers shared by the tagged text reader and writer.
namespace text_bytes {

inline bool IsBlank(int32_t c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The next byte, or -1 when the data ended.
inline int32_t NextByte(RStream& stream) {
    uint8_t byte = 0;
    stream.Read(&byte, 1);
    return stream.GetLastCount() == 1 ? byte : -1;
}

// The value of an upper-case hex digit, -1 for any other byte.
inline int32_t HexDigitValue(int32_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads through the next '$'; false when the data ends first.
inline bool PassThroughDollar(RStream& stream) {
    for (int32_t c; (c = NextByte(stream)) >= 0;)
        if (c == '$') return true;
    return false;
}

inline char HexDigit(uint32_t value) {
    return "0123456789ABCDEF"[value & 0xF];
}

}  // namespace text_bytes
