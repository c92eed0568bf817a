#pragma once
#include <cstdint>

// Four-character codes: document types, creators and file extensions, the first
// character in the high byte.
inline constexpr uint32_t kAnyFileType = 0x2A2A2A2A;  // '****'

// The first three characters of the code, high byte first, in lower case, then a NUL
// (a zero byte ends the text early). The buffer holds at least four bytes.
void FourCharCodeToText(uint32_t code, char* buffer);
// Up to four characters of the text in upper case, the first in the high byte; missing
// characters are zero bytes.
uint32_t TextToFourCharCode(const char* text);

// A code whose first three bytes are "***" stands for any type, whatever its fourth.
uint32_t NormalizeTypeCode(uint32_t code);

// The extension code of a file name: up to three characters after its last '.', in
// upper case, with a zero fourth byte; 0 when the name has no '.'.
uint32_t ExtensionCodeOfName(const char* name);
