#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The Western 8-bit code page that texts are written in, as Unicode code points. Bytes
// the code page leaves undefined map to themselves.
uint32_t UnicodeOf1252(uint8_t byte);
// The text in UTF-8, as other programs of the desktop read names.
std::string Utf8Of1252(std::string_view text);
