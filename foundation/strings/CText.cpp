/*
 * Measures, copies and compares NUL-terminated texts byte by byte, with no regard to double-byte
 * characters.
 */
#include "foundation/strings/CText.h"

#include <cstring>

int32_t TextLength(const char* text) {
    return static_cast<int32_t>(std::strlen(text));
}

char* CopyText(char* destination, const char* source) {
    size_t bytes = std::strlen(source) + 1;
    // memmove, so the two texts may overlap.
    std::memmove(destination, source, bytes);
    return destination + bytes;
}

int32_t CompareText(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (*a != *b) return static_cast<uint8_t>(*a) - static_cast<uint8_t>(*b);
    }
    // A prefix counts as equal: "ab" against "abc" gives 0, so 0 does not prove the texts
    // identical.
    return 0;
}

bool SameLetterIgnoringCase(char a, char b) {
    if (a == b) return true;
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c; };
    return upper(a) == upper(b) && upper(a) >= 'A' && upper(a) <= 'Z';
}
