/*
 * Reads, writes and frees typed parameter values held in a raw buffer whose layout comes from a
 * parameter map. On first use the block fetches the map and computes a slot for each entry, with
 * its offset and reader; lookups by tag then lead to a slot, and the slot leads to the bytes. The
 * free functions do the work for a single value by type, and the block applies them across its
 * slots. Forget drops the cached map, buffer and slots so that the next use fetches them again.
 */
#include "components/ParamBlock.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "components/ComponentCodes.h"
#include "components/ParamMap.h"
#include "components/ParamMapObjects.h"
#include "drawing2d/values/ColorValue.h"
#include "foundation/failure/Failure.h"
#include "foundation/geometry/FixedMatrix.h"
#include "foundation/geometry/FixedStreams.h"
#include "foundation/geometry/FixedVector.h"
#include "foundation/strings/FixedStrings.h"
#include "hostapi/ParamBuffer.h"

namespace {

constexpr uint32_t kTextItemTag = FourCharCode("s   ");

// Reads every item of a braced block as a text, whatever its tag.
class TextListReader : public RStreamable {
public:
    explicit TextListReader(TParamTextList* list) : list_(list) {}
    void Read(RStream& stream) { ReadList(kAnyItemTag, stream, list_); }
    void ReadListItem(uint32_t, RStream& stream, PointerList* list) override {
        char text[TaggedText::kTokenBufferSize];
        const int32_t length = TaggedText::GetText(stream, text);
        // The list takes ownership of the new string and deletes it in its destructor.
        list->Push(new RString255(text, length));
    }

private:
    TParamTextList* list_;
};

// The first KVParamTextLimit of the length bytes at most, and a NUL.
void StoreTextBytes(char* buffer, const char* text, int32_t length) {
    length = std::min<int32_t>(length, KVParamTextLimit);
    std::memcpy(buffer, text, static_cast<size_t>(length));
    buffer[length] = 0;
}

}  // namespace

RString255 BoundedParamText(const char* text) {
    RString255 string;
    // strnlen stops at the limit, so a text that fills its field without a NUL is not read past
    // the limit.
    string.AssignBytes(text, static_cast<int32_t>(strnlen(text, KVParamTextLimit)));
    return string;
}

void StoreParamText(char* buffer, const RString& text) {
    StoreTextBytes(buffer, text.GetBuffer(), text.GetByteLength());
}

TParamTextList::~TParamTextList() {
    // List positions run from 1 to Count(). The cast matters: the list stores untyped pointers,
    // and the string type is needed to delete them properly.
    for (int32_t i = 1; i <= Count(); ++i) delete static_cast<RString255*>(At(i));
}

void FreeParamValue(uint32_t type, void* value) {
    const bool list = type == ParamType::kTextList;
    // Only these values are pointers: a smaller one may end the buffer.
    if (!list && type != ParamType::kImageMap && type != ParamType::kMovieMap) return;
    // The value is loaded bytewise because the buffer may not be aligned for a pointer.
    void* held = LoadParamValue<void*>(value);
    if (held == nullptr) return;
    if (list)
        delete static_cast<TParamTextList*>(held);
    else if (GetParamMapFactory() != nullptr)
        GetParamMapFactory()->free(held);
    // Cleared after freeing, so a second call finds null and returns early.
    StoreParamValue<void*>(value, nullptr);
}

namespace {

// The reader of each type's tagged-text form, chosen once for each of a block's slots.
void ReadBoolValue(void* value, RStream& stream) {
    StoreParamValue<uint8_t>(value, TaggedText::GetLong(stream) != 0);
}

void ReadShortValue(void* value, RStream& stream) {
    // Keeps the low 16 bits of the number read, to fit the two-byte value.
    StoreParamValue(value, static_cast<int16_t>(TaggedText::GetLong(stream)));
}

void ReadLongValue(void* value, RStream& stream) {
    StoreParamValue(value, TaggedText::GetLong(stream));
}

void ReadFixedNumber(void* value, RStream& stream) {
    FixedNumber x;
    ReadFixedValue(&x, stream);
    StoreParamValue(value, x);
}

void ReadVector2Value(void* value, RStream& stream) {
    FixedVector2 v{};
    ReadFixedVector2(stream, &v);
    StoreParamValue(value, v);
}

void ReadVector3Value(void* value, RStream& stream) {
    FixedVector3 v{};
    ReadFixedVector3(stream, &v);
    StoreParamValue(value, v);
}

void ReadColorValue(void* value, RStream& stream) {
    FixedNumber r, g, b;
    ReadFixedTriple(stream, &r, &g, &b);
    ColorValue colour;
    colour.SetRGB(&r, &g, &b);
    StoreParamValue(value, colour);
}

void ReadRotationValue(void* value, RStream& stream) {
    FixedMatrix3 m{};
    ReadFixedMatrix3(stream, &m);
    StoreParamValue(value, m);
}

void ReadCTextValue(void* value, RStream& stream) {
    char text[TaggedText::kTokenBufferSize];
    // This text sits in the buffer itself, so value is the destination; ReadCStringValue instead
    // follows a pointer stored there.
    StoreTextBytes(static_cast<char*>(value), text, TaggedText::GetText(stream, text));
}

void ReadSTextValue(void* value, RStream& stream) {
    char text[TaggedText::kTokenBufferSize];
    const int32_t length = TaggedText::GetText(stream, text);
    auto* counted = static_cast<KVParamSText*>(value);
    counted->length = static_cast<uint8_t>(length);
    // Copies as many bytes as the stored one-byte count says, so count and characters agree. No
    // NUL is added.
    std::memcpy(counted->characters, text, counted->length);
}

void ReadCStringValue(void* value, RStream& stream) {
    char text[TaggedText::kTokenBufferSize];
    const int32_t length = TaggedText::GetText(stream, text);
    // The text is taken from the stream before this test, so a null pointer drops the text but
    // leaves the stream at the next field.
    if (char* buffer = LoadParamValue<char*>(value)) StoreTextBytes(buffer, text, length);
}

void ReadTextListValue(void* value, RStream& stream) {
    // The new list is filled completely before the old one is touched. If reading fails, the
    // partial list is deleted, the failure is raised again, and the value still holds its earlier
    // list.
    auto* list = new TParamTextList;
    std::optional<CaughtFailure> failure =
        CatchFailure([&] { TextListReader(list).Read(stream); });
    if (failure) {
        delete list;
        return RaiseFailure(failure->code, failure->message);
    }
    FreeParamValue(ParamType::kTextList, value);
    StoreParamValue<void*>(value, list);
}

template <uint32_t Type>
void ReadMapValue(void* value, RStream& stream) {
    const ParamMapFactory* factory = GetParamMapFactory();
    // Without a factory the field is skipped, which keeps the stream in step and leaves the value
    // as it was.
    if (factory == nullptr) return TaggedText::SkipValue(stream);
    void* map = factory->create(Type);
    if (std::optional<CaughtFailure> failure =
            CatchFailure([&] { factory->read(map, stream); })) {
        factory->free(map);
        return RaiseFailure(failure->code, failure->message);
    }
    // Runs only after a successful read, so a failed one leaves the earlier map in place.
    FreeParamValue(Type, value);
    StoreParamValue(value, map);
}

void ReadPointerValue(void*, RStream&) {
    // A pointer cannot be read from text; it raises a different failure from an unknown type.
    RaiseFailure(kFailFileNotFound, 0);
}

void ReadUnknownValue(void*, RStream&) {
    RaiseFailure(kFailParamType, 0);
}

// Picks the reader once per slot during layout, so reading a field needs no switch. An unsupported
// type still gets a function, and its failure is raised only when a value of that type is read.
ParamValueReader ReaderOf(uint32_t type) {
    switch (type) {
        case ParamType::kBool:
            return ReadBoolValue;
        case ParamType::kShort:
            return ReadShortValue;
        case ParamType::kLong:
            return ReadLongValue;
        case ParamType::kFixed:
        case ParamType::kFixed16:
            return ReadFixedNumber;
        case ParamType::kVector2:
            return ReadVector2Value;
        case ParamType::kVector3:
        case ParamType::kDirection:
            return ReadVector3Value;
        case ParamType::kColor:
            return ReadColorValue;
        case ParamType::kRotation:
            return ReadRotationValue;
        case ParamType::kCText:
            return ReadCTextValue;
        case ParamType::kSText:
            return ReadSTextValue;
        case ParamType::kCString:
            return ReadCStringValue;
        case ParamType::kTextList:
            return ReadTextListValue;
        case ParamType::kImageMap:
            return ReadMapValue<ParamType::kImageMap>;
        case ParamType::kMovieMap:
            return ReadMapValue<ParamType::kMovieMap>;
        case ParamType::kPointer:
            return ReadPointerValue;
        default:
            return ReadUnknownValue;
    }
}

}  // namespace

void ReadParamValue(uint32_t type, void* value, RStream& stream) {
    ReaderOf(type)(value, stream);
}

void WriteParamValue(uint32_t type, uint32_t tag, const void* value, RStream& stream) {
    switch (type) {
        case ParamType::kBool:
            TaggedText::PutTokenBoolean(stream, tag, LoadParamValue<uint8_t>(value) != 0);
            return;
        case ParamType::kShort:
            TaggedText::PutTokenLong(stream, tag, LoadParamValue<int16_t>(value));
            return;
        case ParamType::kLong:
            TaggedText::PutTokenLong(stream, tag, LoadParamValue<int32_t>(value));
            return;
        case ParamType::kFixed:
        case ParamType::kFixed16:
            WriteTaggedFixed(stream, tag, LoadParamValue<FixedNumber>(value));
            return;
        case ParamType::kVector2: {
            FixedVector2 v = LoadParamValue<FixedVector2>(value);
            WriteTaggedFixedVector2(stream, tag, &v);
            return;
        }
        case ParamType::kVector3:
        case ParamType::kDirection: {
            FixedVector3 v = LoadParamValue<FixedVector3>(value);
            WriteTaggedFixedVector3(stream, tag, &v);
            return;
        }
        case ParamType::kColor: {
            ColorValue colour = LoadParamValue<ColorValue>(value);
            FixedNumber r, g, b;
            colour.GetRGB(&r, &g, &b);
            WriteTaggedFixedTriple(stream, tag, r, g, b);
            return;
        }
        case ParamType::kRotation: {
            FixedMatrix3 m = LoadParamValue<FixedMatrix3>(value);
            WriteTaggedFixedMatrix3(stream, tag, &m);
            return;
        }
        case ParamType::kCText:
            // The limit is passed as the length bound for a field that may be full.
            TaggedText::PutTokenText(stream, tag, static_cast<const char*>(value),
                                     KVParamTextLimit);
            return;
        case ParamType::kSText: {
            const auto* counted = static_cast<const KVParamSText*>(value);
            TaggedText::PutTokenText(stream, tag, counted->characters, counted->length);
            return;
        }
        case ParamType::kCString: {
            const char* buffer = LoadParamValue<const char*>(value);
            // A null pointer is written as an empty text, so the field still appears in the
            // output.
            TaggedText::PutTokenText(stream, tag, buffer != nullptr ? buffer : "",
                                     KVParamTextLimit);
            return;
        }
        case ParamType::kTextList: {
            auto* list = LoadParamValue<TParamTextList*>(value);
            // Unlike a null map, which is left out of the output, a null list raises a failure,
            // and does so before anything is written for it.
            if (list == nullptr) return RaiseFailure(kFailNullObject, 0);
            TaggedText::PutTokenAndBegin(stream, tag, false);
            // Items go out in list order under one shared tag; TextListReader ignores item tags
            // and rebuilds the order from their sequence.
            for (int32_t i = 1; i <= list->Count(); ++i)
                TaggedText::PutTokenString(stream, kTextItemTag,
                                           *static_cast<RString255*>(list->At(i)));
            TaggedText::PutEnd(stream);
            return;
        }
        case ParamType::kImageMap:
        case ParamType::kMovieMap: {
            void* map = LoadParamValue<void*>(value);
            if (map != nullptr && GetParamMapFactory() != nullptr)
                GetParamMapFactory()->write(map, stream, tag);
            return;
        }
        default:
            RaiseFailure(kFailParamType, 0);
            return;
    }
}

const TParamMap* TParamBlock::Map() {
    // A flag, not a null test, marks the fetch as done, so an owner that answers null is not asked
    // again until Forget.
    if (!mapFetched_) {
        map_ = GetParamMap();
        mapFetched_ = true;
        LayOut();
    }
    return map_;
}

// Walks the map once, placing each value at the aligned end of the one before. With no map there
// are no slots and complete_ stays true, so lookups report an unknown tag instead of raising.
void TParamBlock::LayOut() {
    slots_.clear();
    expected_ = 0;
    complete_ = true;
    std::unordered_set<uint32_t> tags;
    int32_t end = 0;
    for (int32_t i = 1; map_ != nullptr && i <= map_->Count(); ++i) {
        const ParamMapEntry& entry = map_->At(i);
        // Offsets after an entry without size cannot be computed, so layout stops here. The slots
        // already made stay usable, and complete_ records that the list is cut short.
        if (!ParamTypeHasSize(entry.type)) {
            complete_ = false;
            return;
        }
        int32_t size = GetParamValueSize(entry.type);
        int32_t offset = AlignParamOffset(end, entry.type, size);
        // The insert succeeds only for a tag not seen before. For tags A, B, A the first flags are
        // true, true, false.
        slots_.push_back(
            {entry.tag, entry.type, offset, tags.insert(entry.tag).second, ReaderOf(entry.type)});
        end = offset + size;
    }
}

uint8_t* TParamBlock::Buffer() {
    // As with the map, a null buffer is remembered and not requested again until Forget.
    if (!bufferFetched_) {
        buffer_ = static_cast<uint8_t*>(GetParamsBuffer());
        bufferFetched_ = true;
    }
    return buffer_;
}

// Only the cached state goes: the values in the buffer are not freed, so FreeHostValues must come
// first if they should be. complete_ needs no reset because the next LayOut sets it.
void TParamBlock::Forget() {
    slots_.clear();
    expected_ = 0;
    map_ = nullptr;
    buffer_ = nullptr;
    mapFetched_ = false;
    bufferFetched_ = false;
}

const TParamBlock::Slot* TParamBlock::SearchSlots(uint32_t tag) {
    Map();
    // Searches from the start, so the first entry with a repeated tag wins. A hit at index 2 sets
    // expected_ to 3; a miss leaves it unchanged.
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].tag == tag) {
            expected_ = i + 1;
            return &slots_[i];
        }
    }
    // The walk would have reached the entry without size.
    if (!complete_) RaiseFailure(kFailParamType, 0);
    return nullptr;
}

// Slots exist only once the map is laid out. Blocks are read in map order, so the slot
// after the last one found comes first.
[[gnu::always_inline]] inline const TParamBlock::Slot* TParamBlock::LookUp(uint32_t tag) {
    // The first flag keeps this shortcut in agreement with the full search. With tags A, B, A,
    // after B is found expected_ is 2 and slot 2 also has tag A, but it is not the first, so
    // SearchSlots runs and answers slot 0. Before layout slots_ is empty, so the call falls
    // through to SearchSlots, which fetches the map.
    if (expected_ < slots_.size() && slots_[expected_].tag == tag && slots_[expected_].first)
        return &slots_[expected_++];
    return SearchSlots(tag);
}

uint32_t TParamBlock::FindParam(uint32_t tag, int32_t* offset) {
    const Slot* slot = LookUp(tag);
    if (slot == nullptr) return ParamType::kNone;
    // The offset is written only on a hit, and a caller that needs just the type may pass null.
    if (offset != nullptr) *offset = slot->offset;
    return slot->type;
}

int32_t TParamBlock::GetDataSize() {
    return GetParamDataSize(Map());
}

bool TParamBlock::GetParam(uint32_t tag, void* out) {
    int32_t offset = 0;
    uint32_t type = FindParam(tag, &offset);
    if (type == ParamType::kNone || Buffer() == nullptr) return false;
    // The caller's memory must hold the full size of the type. For a list or map the pointer is
    // copied, not the object, so both sides then refer to the same one.
    std::memcpy(out, Buffer() + offset, GetParamValueSize(type));
    return true;
}

bool TParamBlock::SetParam(uint32_t tag, const void* in) {
    int32_t offset = 0;
    uint32_t type = FindParam(tag, &offset);
    if (type == ParamType::kNone || Buffer() == nullptr) return false;
    // Overwrites the bytes without freeing a list or map the value held before.
    std::memcpy(Buffer() + offset, in, GetParamValueSize(type));
    return true;
}

bool TParamBlock::ReadParamTag(uint32_t tag, RStream& stream) {
    const Slot* slot = LookUp(tag);
    if (slot == nullptr) return false;
    // A copy, because Buffer() may call the owner's GetParamsBuffer, and a Forget there would
    // clear slots_ and leave the pointer dangling.
    const Slot found = *slot;
    if (uint8_t* buffer = Buffer())
        found.read(buffer + found.offset, stream);
    else
        TaggedText::SkipValue(stream);
    return true;
}

template <typename Visit>
void TParamBlock::VisitValues(Visit visit) {
    // Tested before the map is fetched, so without a buffer even an entry without size raises
    // nothing.
    uint8_t* buffer = Buffer();
    if (buffer == nullptr) return;
    Map();
    // The visitor must not cause Forget or a new layout, since either would change slots_ during
    // the loop.
    for (const Slot& slot : slots_) visit(slot, buffer + slot.offset);
    if (!complete_) RaiseFailure(kFailParamType, 0);
}

void TParamBlock::WriteParams(RStream& stream) {
    VisitValues([&](const Slot& slot, uint8_t* value) {
        WriteParamValue(slot.type, slot.tag, value, stream);
    });
}

void TParamBlock::ReadTag(uint32_t tag, RStream& stream) {
    // A tag outside the map goes to the base class, with its value still unread in the stream.
    if (!ReadParamTag(tag, stream)) RStreamable::ReadTag(tag, stream);
}

void TParamBlock::WriteFields(RStream& stream) {
    WriteParams(stream);
}

void TParamBlock::FreeHostValues() {
    // Safe to pass every slot, because FreeParamValue ignores types that own nothing. Freed
    // pointers become null, so a repeated call has nothing left to free.
    VisitValues([](const Slot& slot, uint8_t* value) { FreeParamValue(slot.type, value); });
}
