#pragma once
#include <cstdint>

// The inside of a quoted text (WriteQuotedString's form: a backslash before each '\\', '"'
// and 0x01) for as many of the length bytes of text as fit in room bytes of out, an escape
// pair never split; text and length move past the bytes taken. Answers the bytes stored.
int32_t EscapeQuotedText(const char*& text, int32_t& length, char* out, int32_t room);
