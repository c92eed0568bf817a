/*
 * Splits NUL-terminated text into characters of one or two bytes. CharBytesAt decides for one
 * position; counting, reading, skipping and stepping back build on its answer, and its 0 at the
 * NUL ends their walks. The system language and the lead-byte ranges are asked from
 * GetDoubleByteInfo at each test.
 */
#include "foundation/strings/DoubleByte.h"

#include <cstring>

#include "foundation/strings/TextSettings.h"

namespace {
constexpr uint8_t kJapaneseLanguage = 17;
}

bool IsDoubleByteSystem() {
    // Only the low byte of the language value is compared.
    return (GetDoubleByteInfo().systemLanguage & 0xFF) == kJapaneseLanguage;
}

bool IsLeadByte(uint8_t byte) {
    const uint8_t* range = GetDoubleByteInfo().leadByteRanges;
    // Up to five pairs of first and last lead byte, both inclusive; a 0 in first place ends the
    // list early.
    for (int i = 0; i < 10 && range[i] != 0; i += 2) {
        if (byte >= range[i] && byte <= range[i + 1]) return true;
    }
    return false;
}

int32_t CharByteCount(uint8_t firstByte) {
    return IsLeadByte(firstByte) ? 2 : 1;
}

int32_t CharBytesAt(const char* text, bool platformTest) {
    uint8_t first = static_cast<uint8_t>(text[0]);
    if (first == 0) return 0;
    bool doubleByte = (platformTest || IsDoubleByteSystem()) && IsLeadByte(first);
    return doubleByte && text[1] != '\0' ? 2 : 1;
}

int32_t CountChars(const char* text) {
    if (!IsDoubleByteSystem()) return static_cast<int32_t>(std::strlen(text));
    int32_t count = 0;
    for (int32_t step; (step = CharBytesAt(text)) != 0; text += step) ++count;
    return count;
}

uint16_t GetCharCode(const char* text) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text);
    if (CharBytesAt(text) == 2) return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
    return bytes[0];
}

const char* SkipChars(const char* text, int32_t count) {
    for (int32_t step; count > 0 && (step = CharBytesAt(text)) != 0; --count) text += step;
    return text;
}

const char* BackChars(const char* textStart, const char* position, int32_t count) {
    // Lead bytes can only be told from trail bytes by walking from the start.
    int32_t before = 0;
    // A position in the middle of a double-byte character counts that character as lying before
    // it.
    for (const char* p = textStart; p < position; p += CharBytesAt(p)) {
        if (*p == '\0') break;
        ++before;
    }
    // With 5 characters before the position and a count of 2, this walks 3 from the start; a count
    // of 5 or more answers the start itself.
    return SkipChars(textStart, before > count ? before - count : 0);
}
