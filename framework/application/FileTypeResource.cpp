/*
 * Reads lists of file types from a big-endian resource stream into FileTypeRecords.
 * ReadFileTypeResource opens the resource, ReadFileTypeList reads the count, and ReadFileType
 * builds each record, normalizing its extensions through ExtensionOfPaddedCode.
 */
#include "framework/application/FileTypeResource.h"

#include <memory>

#include "foundation/containers/PointerList.h"
#include "foundation/failure/Failure.h"
#include "foundation/files/FileTypes.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceStream.h"

namespace {

// A name of 31 characters with its NUL, and one byte more that shows a name too long.
constexpr int32_t kNameBytes = 33;

uint8_t UpperCase(uint8_t c) {
    return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c;
}

uint16_t ReadCount(RReadStream& stream) {
    // The cast keeps counts above 32767 from turning negative.
    return static_cast<uint16_t>(stream.ReadBigEndianShort());
}

void ReadName(RReadStream& stream, FileTypeRecord& record) {
    char name[kNameBytes + 1];
    const uint8_t last = stream.ReadUntil(name, kNameBytes, '\0');
    // A zero result alone could also mean that nothing was read, so the byte count is checked too.
    const bool ended = last == '\0' && stream.GetLastCount() > 0;
    if (!ended)
        return RaiseFailure(
            stream.GetLastCount() == kNameBytes ? kFailStringTooLong : kFailEndOfFile, 0);
    record.SetName(name);
}

FileTypeRecord* ReadFileType(RReadStream& stream) {
    // Held by a unique_ptr until complete, so data that ends early never leaves a half-read record
    // in the list.
    auto record = std::make_unique<FileTypeRecord>();
    record->SetTypeCode(stream.ReadFourCharCode());
    ReadName(stream, *record);
    const uint16_t values = ReadCount(stream);
    stream.Seek(stream.GetPosition() + 4 * values);
    const uint16_t extensions = ReadCount(stream);
    for (uint16_t i = 0; i < extensions; ++i)
        record->AddExtension(ExtensionOfPaddedCode(stream.ReadFourCharCode()));
    return record.release();
}

}  // namespace

uint32_t ExtensionOfPaddedCode(uint32_t code) {
    uint8_t characters[3] = {static_cast<uint8_t>(code >> 24), static_cast<uint8_t>(code >> 16),
                             static_cast<uint8_t>(code >> 8)};
    // The second character is tested only after a blank third one, so a blank in the middle stays.
    // 'BM  ' is 0x424D2020 and becomes 0x424D0000; 'txt ' becomes 0x54585400.
    if (characters[2] == ' ') {
        characters[2] = 0;
        if (characters[1] == ' ') characters[1] = 0;
    }
    uint32_t extension = 0;
    for (uint8_t c : characters) extension = extension << 8 | UpperCase(c);
    return extension << 8;
}

void ReadFileTypeList(RReadStream& stream, PointerList* list) {
    FailIfNull(list);
    const uint16_t count = ReadCount(stream);
    for (uint16_t i = 0; i < count; ++i) list->Append(ReadFileType(stream));
}

void ReadFileTypeResource(int16_t resourceID, PointerList* list) {
    RResourceHandle* handle = GetResource(kFileTypeResourceType, resourceID);
    if (handle == nullptr) return RaiseFailure(kFailNullObject, 0);
    std::unique_ptr<RResourceStream> stream(NewResourceStream(handle));
    ReadFileTypeList(*stream, list);
}
