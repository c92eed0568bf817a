/*
 * Caches the decimal separator and the double-byte information, each beside the hook function that
 * supplied it. The getters compare the installed hook with the remembered one and ask again only
 * when it differs. A value that changes behind the same hook is therefore not noticed.
 */
#include "foundation/strings/TextSettings.h"

#include <cstring>

#include "foundation/hooks/FoundationHooks.h"

namespace {

// Each cached value remembers the source it came from.
ProfileReader gSeparatorSource = nullptr;
char gDecimalSeparator = '.';
DoubleByteInfoSource gDoubleByteSource = nullptr;
DoubleByteInfo gDoubleByteInfo{};

}  // namespace

void ReadDefaultProfile(const char*, const char*, const char* defaultValue, char* buffer,
                        int32_t size) {
    if (size <= 0) return;
    // strncpy writes no NUL when the value fills the space, hence the explicit one below.
    std::strncpy(buffer, defaultValue, static_cast<size_t>(size - 1));
    buffer[size - 1] = '\0';
}

DoubleByteInfo WesternSystem() {
    return DoubleByteInfo{0x0409, {0}};
}

char GetDecimalSeparator() {
    const ProfileReader reader = GetFoundationHooks().text.readProfile;
    if (reader != gSeparatorSource) {
        char value[8] = {};
        reader("intl", "sDecimal", ".", value, sizeof value);
        gDecimalSeparator = value[0] != '\0' ? value[0] : '.';
        gSeparatorSource = reader;
    }
    return gDecimalSeparator;
}

// The reference is to the cache itself, which a call after a change of source overwrites.
const DoubleByteInfo& GetDoubleByteInfo() {
    const DoubleByteInfoSource source = GetFoundationHooks().text.doubleByteInfo;
    if (source != gDoubleByteSource) {
        gDoubleByteInfo = source();
        gDoubleByteInfo.leadByteRanges[10] = 0;  // the list always ends
        gDoubleByteSource = source;
    }
    return gDoubleByteInfo;
}
