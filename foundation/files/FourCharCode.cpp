/*
 * Converts between four-character codes and text, upper case going into a code and lower case
 * coming out.
 */
#include "foundation/files/FourCharCode.h"

#include "foundation/strings/CharCase.h"

void FourCharCodeToText(uint32_t code, char* buffer) {
    for (int i = 0; i < 3; ++i) {
        auto byte = static_cast<uint8_t>(code >> (24 - 8 * i));
        buffer[i] = static_cast<char>(LowerCaseByte(byte));
        if (byte == 0) return;
    }
    buffer[3] = '\0';
}

uint32_t TextToFourCharCode(const char* text) {
    uint32_t code = 0;
    for (int i = 0; i < 4; ++i) {
        auto byte = static_cast<uint8_t>(*text);
        // The pointer stays on the NUL, so "ab" gives 0x41420000 without reading further.
        if (byte != 0) ++text;
        code = code << 8 | UpperCaseByte(byte);
    }
    return code;
}

uint32_t NormalizeTypeCode(uint32_t code) {
    return (code >> 8) == (kAnyFileType >> 8) ? kAnyFileType : code;
}

uint32_t ExtensionCodeOfName(const char* name) {
    const char* dot = nullptr;
    for (const char* p = name; *p != '\0'; ++p)
        if (*p == '.') dot = p;
    if (dot == nullptr) return 0;
    char extension[4] = {};
    // "photo.jpeg" gives "jpe"; the zero-filled array supplies the final NUL.
    for (int i = 0; i < 3 && dot[i + 1] != '\0'; ++i) extension[i] = dot[i + 1];
    return TextToFourCharCode(extension);
}
