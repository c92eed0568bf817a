/*
 * Turns stored parameter maps into TParamMap objects and works out where each value lies in a data
 * buffer. The three parsers read through ResourceReader, append entries in stored order and finish
 * in Checked, which refuses a map too large for 16-bit offsets. ParamIterator repeats that layout
 * arithmetic, so both depend on ValueSizeOf and AlignParamOffset. Parsed entries are copies and do
 * not refer to the resource bytes.
 */
#include "components/ParamMap.h"

#include <algorithm>
#include <cstring>

#include "components/ComponentCodes.h"
#include "components/ExtensionModule.h"
#include "components/ResourceReader.h"
#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceHandle.h"

namespace {

constexpr uint32_t kMapType = FourCharCode("pMAP");
constexpr uint32_t kShortMapType = FourCharCode("PAMP");
constexpr char kLibraryMapType[] = "PMAP";
constexpr int32_t kEntrySize = 44;
constexpr int32_t kShortEntrySize = 8;
// Must not exceed the size of ParamMapEntry::name, because CountedText fills that many bytes
// there.
constexpr int32_t kNameField = 32;

bool IsPointerType(uint32_t type) {
    return type == ParamType::kCString || type == ParamType::kTextList ||
           type == ParamType::kImageMap || type == ParamType::kMovieMap ||
           type == ParamType::kPointer;
}

// 0 for a type without size.
int32_t ValueSizeOf(uint32_t type) {
    switch (type) {
        case ParamType::kBool:
            return 1;
        case ParamType::kShort:
            return 2;
        case ParamType::kLong:
        case ParamType::kFixed:
        case ParamType::kFixed16:
            return 4;
        case ParamType::kVector2:
            return 8;
        case ParamType::kVector3:
        case ParamType::kDirection:
            return 12;
        case ParamType::kColor:
            return 20;
        case ParamType::kRotation:
            return 36;
        case ParamType::kCText:
        case ParamType::kSText:
            return 256;
        default:
            // Pointer sizes follow the build, so offsets after such a value can differ between
            // 32-bit and 64-bit programs.
            return IsPointerType(type) ? static_cast<int32_t>(sizeof(void*)) : 0;
    }
}

// Raises -1 when the map's data would not fit 16-bit offsets.
std::unique_ptr<TParamMap> Checked(std::unique_ptr<TParamMap> map) {
    // ValueSizeOf is used instead of GetParamValueSize, so an unknown type passes here and raises
    // only when an iterator reaches it. With 255 values of kCText the end is 65280 and passes; one
    // more makes 65536, over the limit.
    int32_t end = 0;
    for (int32_t i = 1; i <= map->Count(); ++i) {
        uint32_t type = map->At(i).type;
        int32_t size = ValueSizeOf(type);
        end = AlignParamOffset(end, type, size) + size;
        if (end > kParamDataLimit) {
            RaiseFailure(kFailGeneral, 0);
            return nullptr;
        }
    }
    return map;
}

}  // namespace

bool ParamTypeHasSize(uint32_t type) {
    return ValueSizeOf(type) != 0;
}

int32_t GetParamValueSize(uint32_t type) {
    int32_t size = ValueSizeOf(type);
    if (size == 0) RaiseFailure(kFailParamType, 0);
    return size;
}

int32_t AlignParamOffset(int32_t offset, uint32_t type, int32_t size) {
    // Sizes other than 1 and 2 align to 4, even the 12 bytes of a vector; pointer types align to
    // their own width. Offset 5 becomes 6 for a kShort and 8 for a kLong.
    int32_t alignment = size == 1 ? 1 : size == 2 ? 2 : 4;
    if (IsPointerType(type)) alignment = static_cast<int32_t>(sizeof(void*));
    return (offset + alignment - 1) / alignment * alignment;
}

void ParamIterator::Start() {
    index_ = 1;
    offset_ = 0;
    size_ = 0;
    Enter();
}

void ParamIterator::Next() {
    // The old size is added before the index moves, then Enter pads for the new entry: a kBool at
    // 0 followed by a kLong gives 1, then 4.
    offset_ += size_;
    ++index_;
    Enter();
}

void ParamIterator::Enter() {
    // Past the last entry GetType would index outside the map, so offset_ stays at the end of the
    // last value.
    if (!HasMore()) return;
    size_ = GetParamValueSize(GetType());
    offset_ = AlignParamOffset(offset_, GetType(), size_);
}

int32_t GetParamDataSize(const TParamMap* map) {
    int32_t end = 0;
    ParamIterator it(map);
    // No padding follows the last value: a kLong and then a kBool give 5. An empty or null map
    // gives 0.
    for (it.Start(); it.HasMore(); it.Next()) end = it.GetOffset() + it.GetSize();
    return end;
}

std::unique_ptr<TParamMap> ParseParamMap(const uint8_t* data, int32_t size) {
    ResourceReader reader(data, size);
    auto map = std::make_unique<TParamMap>();
    // A tail shorter than an entry is ignored: 100 bytes give two entries and leave 12 unread.
    for (int32_t at = 0; at + kEntrySize <= reader.GetSize(); at += kEntrySize) {
        ParamMapEntry entry;
        entry.tag = reader.BigLong(at);
        entry.type = reader.BigLong(at + 4);
        entry.flags = reader.BigLong(at + 8);
        reader.CountedText(at + 12, kNameField, entry.name);
        map->Append(entry);
    }
    return Checked(std::move(map));
}

std::unique_ptr<TParamMap> ParseShortParamMap(const uint8_t* data, int32_t size) {
    ResourceReader reader(data, size);
    auto map = std::make_unique<TParamMap>();
    for (int32_t at = 0; at + kShortEntrySize <= reader.GetSize(); at += kShortEntrySize) {
        ParamMapEntry entry;
        entry.tag = reader.BigLong(at);
        entry.type = reader.BigLong(at + 4);
        map->Append(entry);
    }
    return Checked(std::move(map));
}

std::unique_ptr<TParamMap> ParseLibraryParamMap(const uint8_t* data, int32_t size) {
    ResourceReader reader(data, size);
    auto map = std::make_unique<TParamMap>();
    int32_t count = reader.LittleShort(0);
    int32_t at = 2;
    for (int32_t i = 0; i < count; ++i) {
        ParamMapEntry entry;
        entry.tag = reader.BigLong(at);
        entry.type = reader.BigLong(at + 4);
        entry.flags = reader.LittleLong(at + 8);
        at += 12;
        // The name runs to its NUL, in at most 32 bytes; a name without one is cut at 31
        // characters and the entry goes on after the 32 bytes.
        int32_t field = std::min(kNameField, reader.GetSize() - at);
        const void* nul = field > 0 ? std::memchr(data + at, 0, field) : nullptr;
        if (nul == nullptr && field < kNameField) {
            RaiseFailure(kFailEndOfFile, 0);
            return nullptr;
        }
        int32_t length = nul != nullptr
                             ? static_cast<int32_t>(static_cast<const uint8_t*>(nul) - (data + at))
                             : kNameField - 1;
        std::memcpy(entry.name, data + at, length);
        entry.name[length] = 0;
        // Entries are not padded: a name of 4 characters takes 5 bytes, so its whole entry takes
        // 12 + 5 + 8 = 25.
        at += nul != nullptr ? length + 1 : kNameField;
        entry.minimum = static_cast<int32_t>(reader.LittleLong(at));
        entry.maximum = static_cast<int32_t>(reader.LittleLong(at + 4));
        at += 8;
        map->Append(entry);
    }
    return Checked(std::move(map));
}

std::unique_ptr<TParamMap> ReadParamMapResource(int16_t id) {
    std::unique_ptr<RResourceHandle> resource(GetResource(kMapType, id));
    // The handle is released on return; the map stays valid because the parser copied the entries.
    if (resource != nullptr) return ParseParamMap(resource->data, resource->size);
    resource.reset(GetResource(kShortMapType, id));
    if (resource != nullptr) return ParseShortParamMap(resource->data, resource->size);
    return nullptr;
}

std::unique_ptr<TParamMap> ReadDLLParamMap(int16_t id) {
    LibraryBytes bytes = FindLibraryResource(GetCurrentModuleInstance(), kLibraryMapType, id);
    if (bytes.data == nullptr) {
        RaiseFailure(kFailNullObject, 0);
        return nullptr;
    }
    return ParseLibraryParamMap(bytes.data, bytes.size);
}
