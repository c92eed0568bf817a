#pragma once
#include <cstdint>

// Double-byte characters. On a Japanese system a lead byte of the code page and the byte
// after it form one character, and every position-based string operation counts it once;
// elsewhere a character is a byte. Character codes are 16-bit: the lead byte in the high
// byte and the trail byte in the low byte, or the byte itself.
//
// All helpers take NUL-terminated text and never step over the NUL: a lead byte just in
// front of the NUL counts as a character of its own.

bool IsDoubleByteSystem();
// The code page's lead-byte test, whatever the system's language.
bool IsLeadByte(uint8_t byte);
// 1 or 2 by the lead-byte test.
int32_t CharByteCount(uint8_t firstByte);

// Bytes of the character at text: 2 for a double-byte character when in double-byte mode
// (or, with platformTest, whenever the lead-byte test says so), else 1; 0 at the NUL.
int32_t CharBytesAt(const char* text, bool platformTest = false);

int32_t CountChars(const char* text);
uint16_t GetCharCode(const char* text);
const char* SkipChars(const char* text, int32_t count);
const char* BackChars(const char* textStart, const char* position, int32_t count);
