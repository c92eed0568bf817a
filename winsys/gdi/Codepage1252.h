#pragma once
#include <cstdint>

// The Western 8-bit code page that texts are written in, as Unicode code points. Bytes
// the code page leaves undefined map to themselves.
uint32_t UnicodeOf1252(uint8_t byte);
