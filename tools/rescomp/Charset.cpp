/*
 * Converts between Unicode characters and Windows-1252 bytes, and takes single characters out of
 * UTF-8 text. Bytes below 0x80 and from 0xA0 up equal their Unicode values, so both directions
 * need the table only for the 32 bytes between.
 */
#include "tools/rescomp/Charset.h"

namespace rescomp {

namespace {

// Characters of bytes 0x80 to 0x9F; 0 marks the five bytes the set leaves undefined.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

std::optional<uint8_t> ToWindows1252(char32_t character) {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return static_cast<uint8_t>(character);
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] != 0 && kHighControls[i] == character)
            return static_cast<uint8_t>(0x80 + i);
    }
    return std::nullopt;
}

char32_t FromWindows1252(uint8_t byte) {
    if (byte < 0x80 || byte >= 0xA0 || kHighControls[byte - 0x80] == 0) return byte;
    return kHighControls[byte - 0x80];
}

int DecodeUtf8(std::string_view text, char32_t& character) {
    if (text.empty()) return 0;
    const auto lead = static_cast<uint8_t>(text[0]);
    int length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        character = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        // smallest is the first value that needs this many bytes; the check after the loop uses it
        // to refuse overlong forms such as C0 80, which would decode to 0.
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        return 0;
    }
    if (static_cast<int>(text.size()) < length) return 0;
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<uint8_t>(text[i]);
        if ((next & 0xC0) != 0x80) return 0;
        // Each further byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    // The result is stored only on success, so the caller's character is unchanged when the answer
    // is 0.
    character = value;
    return length;
}

}  // namespace rescomp
