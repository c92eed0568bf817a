#pragma once
#include <cstdint>

// Helpers for NUL-terminated texts.
int32_t TextLength(const char* text);
// Copies source through its NUL; answers the address after the copied NUL.
char* CopyText(char* destination, const char* source);
// The difference of the first differing bytes; 0 when the texts agree up to the end of
// the shorter one.
int32_t CompareText(const char* a, const char* b);
// Equal bytes, or the same letter A-Z in the other case.
bool SameLetterIgnoringCase(char a, char b);
