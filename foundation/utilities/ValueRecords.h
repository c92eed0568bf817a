#pragma once
#include <cstdint>

// Four-character codes name resource types, tags, identifiers and kinds: four bytes
// stored as one 32-bit value, the first character in the high byte.
constexpr uint32_t FourCharCode(const char (&code)[5]) {
    return uint32_t{static_cast<uint8_t>(code[0])} << 24 |
           uint32_t{static_cast<uint8_t>(code[1])} << 16 |
           uint32_t{static_cast<uint8_t>(code[2])} << 8 | uint32_t{static_cast<uint8_t>(code[3])};
}

// The code that matches any type.
inline constexpr uint32_t kWildcardCode = FourCharCode("****");
