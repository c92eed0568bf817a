#pragma once
#include <cstdint>

// Settings that the text routines take from the platform: the user's profile values
// (decimal separator) and the system's double-byte character information. The platform
// layer installs its sources at start-up; until then the defaults of a Western system
// apply. Values are read on first use and cached; installing a source drops the cache.

// Copies the profile value of key in section into buffer (at most size bytes with the
// NUL), or defaultValue when the key is absent.
using ProfileReader = void (*)(const char* section, const char* key, const char* defaultValue,
                               char* buffer, int32_t size);

struct DoubleByteInfo {
    uint16_t systemLanguage;     // the system default language ID
    uint8_t leadByteRanges[11];  // up to five pairs of first and last lead byte, zero-ended
};
using DoubleByteInfoSource = DoubleByteInfo (*)();

void SetProfileReader(ProfileReader reader);
void SetDoubleByteInfoSource(DoubleByteInfoSource source);

// The first character of the user's "sDecimal" value in section "intl" ('.' by default).
char GetDecimalSeparator();
const DoubleByteInfo& GetDoubleByteInfo();
