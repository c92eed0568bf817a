/*
 * Converts Windows-1252 bytes to code points, and whole texts from there to UTF-8, so both
 * directions of use share one table.
 */
#include "winsys/gdi/Codepage1252.h"

namespace {

// 0x80 to 0x9F; 0 marks the five undefined bytes.
const uint16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

uint32_t UnicodeOf1252(uint8_t byte) {
    // Outside this range the code page agrees with the first 256 code points of Unicode.
    if (byte < 0x80 || byte > 0x9F) return byte;
    uint16_t mapped = kHigh[byte - 0x80];
    return mapped ? mapped : byte;
}

std::string Utf8Of1252(std::string_view text) {
    std::string utf8;
    for (char c : text) {
        const uint32_t code = UnicodeOf1252(static_cast<uint8_t>(c));
        if (code < 0x80) {
            utf8 += static_cast<char>(code);
        } else if (code < 0x800) {
            // Byte 0xE9 is code 0xE9 and becomes C3 A9.
            utf8 += static_cast<char>(0xC0 | code >> 6);
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            // Three bytes are enough, as the largest code in the table is 0x2122. The euro sign,
            // byte 0x80, is 0x20AC and becomes E2 82 AC.
            utf8 += static_cast<char>(0xE0 | code >> 12);
            utf8 += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return utf8;
}
