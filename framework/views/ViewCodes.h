#pragma once
#include <cstdint>

// A four-character code from its text, the first character in the high byte.
constexpr uint32_t MakeCode(const char (&text)[5]) {
    return uint32_t{static_cast<uint8_t>(text[0])} << 24 |
           uint32_t{static_cast<uint8_t>(text[1])} << 16 |
           uint32_t{static_cast<uint8_t>(text[2])} << 8 | uint32_t{static_cast<uint8_t>(text[3])};
}

inline constexpr uint32_t kViewResourceType = MakeCode("View");
inline constexpr uint32_t kPictureResourceType = MakeCode("PICT");
inline constexpr uint32_t kBlankCode = MakeCode("    ");
inline constexpr uint32_t kAnyTemplate = MakeCode("****");
