/*
 * Keeps a plug-in entry's description and answers questions about it from a private copy of its
 * resource bytes. Construction copies the bytes and finds where the kind-specific part begins; the
 * readers then take offsets from that point and check them against the bytes left. The file type
 * and extension methods build on those checked reads. The record also owns a saved handle, which
 * is released when it is replaced or the data is released.
 */
#include "images/plugins/PlugInRecord.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "foundation/files/FileTypes.h"
#include "images/plugins/PlugInHandles.h"

namespace {

constexpr int16_t kCategoryVersion = 3;
// Offsets in the kind-specific part. The type entries start at 70 and the extension entries follow
// directly behind them, so where the extensions begin depends on the type count.
constexpr int32_t kTypeCountAt = 16;
constexpr int32_t kExtensionCountAt = 18;
constexpr int32_t kTypeEntriesAt = 70;
constexpr int32_t kTypeEntrySize = 8;
constexpr int32_t kExtensionEntrySize = 4;

// Four-character codes are stored first character highest, so 'T' 'I' 'F' 'F' gives 0x54494646.
// The 16-bit fields read by Read16 have the opposite byte order.
uint32_t ReadCode(const uint8_t* bytes) {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

}  // namespace

PlugInRecord::PlugInRecord(const char* path, const char* name, const char* category, uint32_t kind,
                           int16_t entry, const uint8_t* pimi, int32_t size, bool marker)
    : path_(path), name_(name), category_(category), kind_(kind), entry_(entry), marker_(marker) {
    // Without bytes the copy stays empty and the field readers answer 0. The copy must be filled
    // before LocateKindInfo, which may replace the category passed in.
    if (pimi != nullptr && size > 0) pimi_.assign(pimi, pimi + size);
    LocateKindInfo();
}

// Goes through the constructor, so the kind part is located anew from the copied bytes. The menu
// command is not carried over and starts at 0.
PlugInRecord* PlugInRecord::Clone() const {
    auto* clone =
        new PlugInRecord(path_.GetBuffer(), name_.GetBuffer(), category_.GetBuffer(), kind_, entry_,
                         pimi_.data(), static_cast<int32_t>(pimi_.size()), marker_);
    if (ownsSavedHandle_) {
        // Converted through a local variable, so this record keeps its own handle and the two
        // records never dispose the same one.
        PlugInHandle copy = savedHandle_;
        ConvertPlugInHandle(copy);
        clone->SetSavedHandle(copy);
    }
    return clone;
}

// Path, name and category remain. The destructor runs this again, which finds nothing left to
// free.
void PlugInRecord::ReleaseData() {
    pimi_.clear();
    kindInfo_ = 0;
    SetSavedHandle(nullptr);
}

// Takes over the handle and disposes the one held before. Passing the handle already held keeps it
// alive, and null ends the ownership.
void PlugInRecord::SetSavedHandle(PlugInHandle handle) {
    if (ownsSavedHandle_ && handle != savedHandle_) DisposePlugInHandle(savedHandle_);
    savedHandle_ = handle;
    ownsSavedHandle_ = handle != nullptr;
}

// In version 3 a category text stands between the version word and the kind part. With "TIFF" and
// its NUL the kind part starts at 2 + 4 + 1 = 7. For other versions it starts at 0, so its first
// word is the version just tested.
void PlugInRecord::LocateKindInfo() {
    kindInfo_ = 0;
    if (pimi_.size() < 2 || Read16(0) != kCategoryVersion) return;
    const auto* text = reinterpret_cast<const char*>(pimi_.data() + 2);
    const void* end = std::memchr(text, 0, pimi_.size() - 2);
    // A category without its NUL leaves nothing to read behind it.
    size_t length = end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - text)
                                   : pimi_.size() - 2;
    category_ = RString31(text, static_cast<int32_t>(length));
    kindInfo_ = static_cast<int32_t>(2 + length + (end != nullptr ? 1 : 0));
}

// Low byte first: 03 00 reads as 3. The test is against the kind part and not the whole copy, as
// offsets count from kindInfo_.
int16_t PlugInRecord::Read16(int32_t offset) const {
    if (offset + 2 > KindSize()) return 0;
    const uint8_t* at = pimi_.data() + kindInfo_ + offset;
    return static_cast<int16_t>(at[0] | at[1] << 8);
}

uint8_t PlugInRecord::Read8(int32_t offset) const {
    return offset + 1 <= KindSize() ? pimi_[kindInfo_ + offset] : 0;
}

// A part of 90 bytes has room for (90 - 70) / 8 = 2 entries, so a declared 5 becomes 2. A part
// shorter than 70 bytes gives a room of zero or less, and the result is 0. The count is read as
// unsigned, so 0xFFFF is a large count and not -1.
int32_t PlugInRecord::CountFileTypes() const {
    int32_t room = (KindSize() - kTypeEntriesAt) / kTypeEntrySize;
    return std::max(0, std::min<int32_t>(static_cast<uint16_t>(Read16(kTypeCountAt)), room));
}

int32_t PlugInRecord::CountExtensions() const {
    int32_t room =
        (KindSize() - kTypeEntriesAt - CountFileTypes() * kTypeEntrySize) / kExtensionEntrySize;
    // Declared type entries that do not fit leave no room for extensions.
    if (CountFileTypes() < static_cast<uint16_t>(Read16(kTypeCountAt))) room = 0;
    return std::max(0, std::min<int32_t>(static_cast<uint16_t>(Read16(kExtensionCountAt)), room));
}

// On false, type and creator are left as they were.
bool PlugInRecord::GetFileTypeEntry(int32_t i, uint32_t& type, uint32_t& creator) const {
    if (i < 1 || i > CountFileTypes()) return false;
    const uint8_t* at = pimi_.data() + kindInfo_ + kTypeEntriesAt + (i - 1) * kTypeEntrySize;
    type = ReadCode(at);
    creator = ReadCode(at + 4);
    return true;
}

RString15 PlugInRecord::GetExtensionText(int32_t i) const {
    if (i < 1 || i > CountExtensions()) return RString15();
    const uint8_t* at = pimi_.data() + kindInfo_ + kTypeEntriesAt +
                        CountFileTypes() * kTypeEntrySize + (i - 1) * kExtensionEntrySize;
    // An extension that fills its four bytes has no NUL, so the search stops at the entry's end
    // and takes the full length.
    const void* end = std::memchr(at, 0, kExtensionEntrySize);
    int32_t length = end != nullptr ? static_cast<int32_t>(static_cast<const uint8_t*>(end) - at)
                                    : kExtensionEntrySize;
    return RString15(at, length);
}

// Uses the first three characters in upper case and leaves the last byte 0, so "tif" and "tiff"
// both give 0x54494600. An index past the count gives 0.
uint32_t PlugInRecord::ExtensionCode(int32_t i) const {
    RString15 text = GetExtensionText(i);
    uint8_t bytes[4] = {};
    for (int32_t k = 0; k < 3 && k < text.GetByteLength(); ++k)
        bytes[k] = static_cast<uint8_t>(std::toupper(static_cast<uint8_t>(text.GetBuffer()[k])));
    return ReadCode(bytes);
}

void PlugInRecord::FillFileTypeRecord(FileTypeRecord& record, bool firstOnly) const {
    // Starts from a blank record, so extensions from an earlier use do not remain beside the new
    // ones.
    record.CopyFrom(FileTypeRecord());
    record.SetName(category_.GetBuffer());
    int32_t count = firstOnly ? std::min(1, CountExtensions()) : CountExtensions();
    for (int32_t i = 1; i <= count; ++i) record.AddExtension(ExtensionCode(i));
    record.SetTypeCode(record.GetExtension(1));
}

// A record without extensions answers 0, and so HasDefaultExtension(0) is true for it.
uint32_t PlugInRecord::GetDefaultExtension() const {
    return CountExtensions() > 0 ? ExtensionCode(1) : 0;
}

RString15 PlugInEntryName(int16_t entry) {
    char name[] = "ENTRYPOINT1";
    // sizeof counts the NUL, so this index is 10, the last character. Entries 1 to 9 give a digit.
    name[sizeof name - 2] = static_cast<char>('0' + entry);
    return RString15(name);
}
