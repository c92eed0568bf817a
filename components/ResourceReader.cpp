/*
 * Decodes big-endian and little-endian fields from a borrowed range of bytes. Check runs before
 * data_ is touched, and the reader keeps no position, so callers carry their own offsets.
 * FindLibraryResource supplies such a range from a Windows module.
 */
#include "components/ResourceReader.h"

#include <algorithm>
#include <cstring>

#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/FixedStrings.h"

void ResourceReader::Check(int32_t at, int32_t count) const {
    // Subtracting from size_ avoids the overflow that at + count could cause, and relies on at
    // being tested against size_ first. With size 10, 4 bytes at 8 fail because only 2 remain.
    if (at < 0 || count < 0 || at > size_ || count > size_ - at) RaiseFailure(kFailEndOfFile, 0);
}

void ResourceReader::Require(int32_t count) const {
    Check(0, count);
}

uint32_t ResourceReader::BigLong(int32_t at) const {
    Check(at, 4);
    return static_cast<uint32_t>(data_[at]) << 24 | static_cast<uint32_t>(data_[at + 1]) << 16 |
           static_cast<uint32_t>(data_[at + 2]) << 8 | data_[at + 3];
}

int16_t ResourceReader::BigShort(int32_t at) const {
    Check(at, 2);
    return static_cast<int16_t>(data_[at] << 8 | data_[at + 1]);
}

uint32_t ResourceReader::LittleLong(int32_t at) const {
    Check(at, 4);
    return static_cast<uint32_t>(data_[at + 3]) << 24 | static_cast<uint32_t>(data_[at + 2]) << 16 |
           static_cast<uint32_t>(data_[at + 1]) << 8 | data_[at];
}

uint16_t ResourceReader::LittleShort(int32_t at) const {
    Check(at, 2);
    return static_cast<uint16_t>(data_[at + 1] << 8 | data_[at]);
}

GUID ResourceReader::BigEndianGUID(int32_t at) const {
    Check(at, 16);
    GUID guid{};
    guid.Data1 = BigLong(at);
    guid.Data2 = static_cast<uint16_t>(BigShort(at + 4));
    guid.Data3 = static_cast<uint16_t>(BigShort(at + 6));
    // Data4 is an array of single bytes, so it has no byte order to convert.
    std::memcpy(guid.Data4, data_ + at + 8, sizeof guid.Data4);
    return guid;
}

GUID ResourceReader::LittleEndianGUID(int32_t at) const {
    Check(at, 16);
    GUID guid{};
    guid.Data1 = LittleLong(at);
    guid.Data2 = LittleShort(at + 4);
    guid.Data3 = LittleShort(at + 6);
    std::memcpy(guid.Data4, data_ + at + 8, sizeof guid.Data4);
    return guid;
}

void ResourceReader::CountedText(int32_t at, int32_t fieldSize, char* text) const {
    Check(at, fieldSize);
    // A length byte of 40 in a 32-byte field is cut to 31.
    int32_t length = std::min<int32_t>(data_[at], fieldSize - 1);
    RString255 selected;
    selected.AssignBytes(data_ + at + 1, length);
    SelectPlatformText(selected);
    std::strncpy(text, selected.GetBuffer(), fieldSize - 1);
    text[fieldSize - 1] = 0;
}

int32_t ResourceReader::NulText(int32_t at, int32_t limit, char* text) const {
    Check(at, 0);
    const void* end = std::memchr(data_ + at, 0, size_ - at);
    if (end == nullptr) RaiseFailure(kFailEndOfFile, 0);
    int32_t length = static_cast<int32_t>(static_cast<const uint8_t*>(end) - (data_ + at));
    RString255 selected;
    selected.AssignBytes(data_ + at, std::min(length, limit));
    SelectPlatformText(selected);
    std::strncpy(text, selected.GetBuffer(), limit);
    text[limit] = 0;
    // Steps over the whole stored text, not just the part kept: with limit 4, six characters at
    // offset 10 leave at most four in the buffer and answer 17.
    return at + length + 1;
}

LibraryBytes FindLibraryResource(HMODULE library, const char* type, int16_t id) {
    // The 16-bit cast keeps a negative ID from being sign-extended beyond the range of integer
    // resource IDs.
    HRSRC found = FindResourceA(library, MAKEINTRESOURCEA(static_cast<uint16_t>(id)), type);
    if (found == nullptr) return {};
    // The bytes belong to the loaded module: callers must not free them or use them after it
    // unloads.
    return {static_cast<const uint8_t*>(LockResource(LoadResource(library, found))),
            static_cast<int32_t>(SizeofResource(library, found))};
}
