#pragma once
#include <cstdint>

#include "foundation/streams/RStream.h"
#include "foundation/streams/WindowReader.h"

// Byte-level helpers shared by the tagged text reader and writer. The reader takes its
// bytes through a WindowReader that stops at the end of the data, so that every stream
// ends a token alike (a file stream would fail a second read past its end).
namespace text_bytes {

constexpr WindowReader::AtDataEnd kStopAtEnd = WindowReader::AtDataEnd::kStop;

inline bool IsBlank(int32_t c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The next byte, or -1 when the data ended.
inline int32_t NextByte(RStream& stream) {
    WindowReader in(stream, kStopAtEnd);
    return in.Next();
}

// The value of an upper-case hex digit, -1 for any other byte.
inline int32_t HexDigitValue(int32_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

inline char HexDigit(uint32_t value) {
    return "0123456789ABCDEF"[value & 0xF];
}

// Reads through the next '$'; false when the data ends first.
bool PassThroughDollar(WindowReader& in);
// Up to 8 upper-case hex digits, other bytes passed over; false when a '$' came before the
// eighth digit (it is put back) or, after failure -39, when the data ended.
bool ReadHexLength(WindowReader& in, int32_t& length);

}  // namespace text_bytes
