#pragma once
// The program's texts are 8-bit Windows-1252; sources are UTF-8.

#include <cstdint>
#include <optional>
#include <string_view>

namespace rescomp {

// The Windows-1252 byte of a Unicode character, or nothing when the set has no such character.
std::optional<uint8_t> ToWindows1252(char32_t character);

// The Unicode character of a Windows-1252 byte; the five undefined bytes stand for themselves.
char32_t FromWindows1252(uint8_t byte);

// Decodes one UTF-8 character at the start of text; answers its byte length (0 for a
// malformed, overlong or surrogate sequence).
int DecodeUtf8(std::string_view text, char32_t& character);

}  // namespace rescomp
