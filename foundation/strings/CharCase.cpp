/*
 * Maps a byte to the other case in steps: ASCII letters by arithmetic, then the accented range
 * whose cases lie 0x20 apart, then a table of irregular pairs. On a double-byte system only the
 * ASCII step applies.
 */
#include "foundation/strings/CharCase.h"

#include "foundation/strings/DoubleByte.h"

namespace {

// Upper and lower pairs of the Western code page outside ASCII.
constexpr uint8_t kPairs[][2] = {{0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}};

bool IsWesternUpper(uint8_t byte) {
    // 0xD7 is the multiplication sign and 0xF7 the division sign; neither has a case, so both
    // ranges leave them out.
    return byte >= 0xC0 && byte <= 0xDE && byte != 0xD7;
}
bool IsWesternLower(uint8_t byte) {
    return byte >= 0xE0 && byte <= 0xFE && byte != 0xF7;
}

}  // namespace

uint8_t UpperCaseByte(uint8_t byte) {
    if (byte >= 'a' && byte <= 'z') return static_cast<uint8_t>(byte - 0x20);
    if (byte < 0x80 || IsDoubleByteSystem()) return byte;
    if (IsWesternLower(byte)) return static_cast<uint8_t>(byte - 0x20);
    for (const auto& pair : kPairs)
        if (byte == pair[1]) return pair[0];
    return byte;
}

uint8_t LowerCaseByte(uint8_t byte) {
    if (byte >= 'A' && byte <= 'Z') return static_cast<uint8_t>(byte + 0x20);
    if (byte < 0x80 || IsDoubleByteSystem()) return byte;
    if (IsWesternUpper(byte)) return static_cast<uint8_t>(byte + 0x20);
    for (const auto& pair : kPairs)
        if (byte == pair[0]) return pair[1];
    return byte;
}
