#include "foundation/strings/TextSettings.h"

#include <cstring>

namespace {

void ReadDefaultProfile(const char*, const char*, const char* defaultValue, char* buffer,
                        int32_t size) {
    if (size <= 0) return;
    std::strncpy(buffer, defaultValue, static_cast<size_t>(size - 1));
    buffer[size - 1] = '\0';
}

DoubleByteInfo WesternSystem() {
    return DoubleByteInfo{0x0409, {0}};
}

ProfileReader gProfileReader = ReadDefaultProfile;
DoubleByteInfoSource gDoubleByteSource = WesternSystem;

bool gSeparatorRead = false;
char gDecimalSeparator = '.';
bool gDoubleByteRead = false;
DoubleByteInfo gDoubleByteInfo{};

}  // namespace

void SetProfileReader(ProfileReader reader) {
    gProfileReader = reader != nullptr ? reader : ReadDefaultProfile;
    gSeparatorRead = false;
}

void SetDoubleByteInfoSource(DoubleByteInfoSource source) {
    gDoubleByteSource = source != nullptr ? source : WesternSystem;
    gDoubleByteRead = false;
}

char GetDecimalSeparator() {
    if (!gSeparatorRead) {
        char value[8] = {};
        gProfileReader("intl", "sDecimal", ".", value, sizeof value);
        gDecimalSeparator = value[0] != '\0' ? value[0] : '.';
        gSeparatorRead = true;
    }
    return gDecimalSeparator;
}

const DoubleByteInfo& GetDoubleByteInfo() {
    if (!gDoubleByteRead) {
        gDoubleByteInfo = gDoubleByteSource();
        gDoubleByteInfo.leadByteRanges[10] = 0;  // the list always ends
        gDoubleByteRead = true;
    }
    return gDoubleByteInfo;
}
