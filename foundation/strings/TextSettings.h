#pragma once
#include <cstdint>

// Settings that the text routines take from the platform: the user's profile values
// (decimal separator) and the system's double-byte character information, through the
// text hooks (FoundationHooks.h). Until the platform layer installs its sources the
// defaults of a Western system apply. Values are read on first use and cached; a source
// installed since drops the cache.

// Copies the profile value of key in section into buffer (at most size bytes with the
// NUL), or defaultValue when the key is absent.
using ProfileReader = void (*)(const char* section, const char* key, const char* defaultValue,
                               char* buffer, int32_t size);

struct DoubleByteInfo {
    uint16_t systemLanguage;     // the system default language ID
    uint8_t leadByteRanges[11];  // up to five pairs of first and last lead byte, zero-ended
};
using DoubleByteInfoSource = DoubleByteInfo (*)();

// The defaults: the key's default value, and a Western system without lead bytes.
void ReadDefaultProfile(const char* section, const char* key, const char* defaultValue,
                        char* buffer, int32_t size);
DoubleByteInfo WesternSystem();

// The first character of the user's "sDecimal" value in section "intl" ('.' by default).
char GetDecimalSeparator();
const DoubleByteInfo& GetDoubleByteInfo();
