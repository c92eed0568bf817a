/*
 * Gives a component instance a view of its extension's parameter buffer and moves values in and
 * out of it by type. Each request to the extension takes one of two routes: a bound entry of the C
 * table when the instance has entries, otherwise a slot of the COM object. Copying, comparing and
 * announcing values walk the parameter map, which supplies the type and offset of each value in
 * the buffer. The animated variant adds a time-based interface beside the block and tells it which
 * values changed, by their position among the animated entries. Host values must be freed before
 * the instance data is replaced, and the block must forget its cached map and buffer afterwards.
 */
#include "components/ParamComponentInstance.h"

#include <cstring>

#include "components/ComponentRecord.h"
#include "components/EntryTable.h"
#include "components/ParamMap.h"
#include "components/ParamMapObjects.h"
#include "drawing2d/values/ColorValue.h"
#include "foundation/failure/Failure.h"
#include "foundation/geometry/FixedMatrix.h"
#include "foundation/geometry/FixedVector.h"
#include "hostapi/ParamBuffer.h"

namespace {

constexpr uint32_t kMapViewTag = FourCharCode("MAPV");
constexpr uint32_t kBackgroundMapTag = FourCharCode("bkmp");
constexpr uint32_t kGlobalMapTag = FourCharCode("glmp");
constexpr int32_t kTrackedMode = 0;
constexpr int32_t kBlockCopyMode = 3;
// Has two uses: as a caller's mode it lets a source flagged as keeping its own data hold back its
// values, and it is the mode given to a map object's clone whenever the outer mode is not 0.
constexpr int32_t kKeepOwnMode = 2;

const TXCodeEntries* XCodeEntriesOf(const TComponentInstance* instance) {
    return dynamic_cast<const TXCodeEntries*>(instance->GetEntries());
}

// The entry when the instance is a C instance whose table has it bound, else null.
template <typename Proc>
Proc BoundXCode(const TComponentInstance* instance, KVEntry TXCodeEntries::*field) {
    // A COM instance or one without entries fails the cast and gives null, so callers can treat
    // "not a C instance" and "entry not bound" alike.
    const TXCodeEntries* entries = XCodeEntriesOf(instance);
    if (entries == nullptr || !IsBoundEntry(entries->*field)) return nullptr;
    return reinterpret_cast<Proc>(entries->*field);
}

// Types whose slot holds a pointer to an object the instance must free. A 'cstr' slot is a pointer
// too but is left out, because it refers to the component's own text buffer.
bool IsHostOwned(uint32_t type) {
    return type == ParamType::kTextList || type == ParamType::kImageMap ||
           type == ParamType::kMovieMap;
}

// The types whose changes the animation module is told of, and that it animates.
bool IsAnimatableValue(uint32_t type) {
    switch (type) {
        case ParamType::kRotation:
        case ParamType::kBool:
        case ParamType::kColor:
        case ParamType::kDirection:
        case ParamType::kVector3:
        case ParamType::kLong:
        case ParamType::kFixed16:
        case ParamType::kFixed:
        case ParamType::kVector2:
        case ParamType::kShort:
            return true;
        default:
            return false;
    }
}

bool IsMapType(uint32_t type) {
    return type == ParamType::kImageMap || type == ParamType::kMovieMap;
}

// Compares by meaning where bytes could mislead: bool bytes 1 and 5 are equal because both are
// nonzero, and colours use their own Equals. A type without a case counts as equal, so it can
// never make two blocks differ.
bool ValuesEqual(uint32_t type, const void* a, const void* b) {
    switch (type) {
        case ParamType::kBool:
            return (LoadParamValue<uint8_t>(a) != 0) == (LoadParamValue<uint8_t>(b) != 0);
        case ParamType::kShort:
            return LoadParamValue<int16_t>(a) == LoadParamValue<int16_t>(b);
        case ParamType::kLong:
        case ParamType::kFixed:
            return LoadParamValue<int32_t>(a) == LoadParamValue<int32_t>(b);
        case ParamType::kVector2:
            return std::memcmp(a, b, sizeof(FixedVector2)) == 0;
        case ParamType::kVector3:
            return std::memcmp(a, b, sizeof(FixedVector3)) == 0;
        case ParamType::kColor: {
            ColorValue first = LoadParamValue<ColorValue>(a);
            ColorValue second = LoadParamValue<ColorValue>(b);
            return first.Equals(&second);
        }
        default:
            return true;
    }
}

// Mode 3 with animated index 2 gives 0x00030002. The cast to uint16_t keeps a negative index from
// spreading its sign bits into the mode half.
uint32_t ModeWord(int32_t mode, int16_t animatedIndex) {
    return static_cast<uint32_t>(mode) << 16 | static_cast<uint16_t>(animatedIndex);
}

// Calls body(type, offset, animated index) for every entry of the map in order.
template <typename Body>
void ForEachParam(const TParamMap* map, Body&& body) {
    ParamIterator it(map);
    int16_t animated = 0;
    // The counter moves only on animated entries. A map whose entries are animated, plain,
    // animated passes 1, 0, 2, and these numbers are what MarkModified and ChangeParamGroup later
    // receive.
    for (it.Start(); it.HasMore(); it.Next())
        body(it.GetEntry(), it.GetOffset(), it.IsAnimated() ? ++animated : int16_t{0});
}

}  // namespace

const TParamMap* TParamComponentInstance::Block::GetParamMap() {
    TComponentRecord* record = owner_.GetRecord();
    return record != nullptr ? record->GetParamMap() : nullptr;
}

TParamComponentInstance::~TParamComponentInstance() {
    // A destructor must not let a failure out, so one raised while freeing is caught here and
    // dropped.
    CatchFailure([&] { FreeHostValues(); });
}

void TParamComponentInstance::FreeHostValues() {
    block_.FreeHostValues();
}

// Finds the buffer anew on each call. With a C table, an unbound entry means the data is the
// buffer, but a bound entry's answer is final, even null. Only the COM route falls back after a
// null answer, to the bytes at KVParamCOMBufferOffset inside the object.
void* TParamComponentInstance::GetParamsBuffer() {
    if (GetEntries() != nullptr) {
        auto get = BoundXCode<XCodeGetParamsBufferProc>(this, &TXCodeEntries::xCodeGetParamsBuffer);
        if (get == nullptr) return GetData();
        void* buffer = nullptr;
        CallExtension(this, [&] { buffer = get(GetData()); });
        return buffer;
    }
    KVComponentObject* object = GetCOMObject();
    if (object == nullptr) return nullptr;
    void* buffer = nullptr;
    CallExtension(this, [&] { buffer = object->lpVtbl->GetParamsBuffer(object); });
    if (buffer == nullptr) buffer = reinterpret_cast<uint8_t*>(object) + KVParamCOMBufferOffset;
    return buffer;
}

int16_t TParamComponentInstance::GetResID() {
    if (GetRecord() != nullptr && !GetRecord()->HasResources()) return kNativePaneView;
    return CallGetResID();
}

int16_t TParamComponentInstance::CallGetResID() {
    // Starts at -1 so that an unbound entry, or an instance with neither table nor object, also
    // reaches the fallback below. An extension answering 0 gets the record's ID too; without a
    // record the low value is returned as it is.
    int16_t id = -1;
    if (GetEntries() != nullptr) {
        if (auto get = BoundXCode<XCodeGetResIDProc>(this, &TXCodeEntries::xCodeGetResID))
            CallExtension(this, [&] { id = get(GetData()); });
    } else if (KVComponentObject* object = GetCOMObject()) {
        CallExtension(this, [&] { id = object->lpVtbl->GetResID(object); });
    }
    if (id < 1 && GetRecord() != nullptr) id = GetRecord()->GetResourceID();
    return id;
}

void TParamComponentInstance::Invalidate() {
    if (GetEntries() != nullptr) {
        if (auto inval = BoundXCode<XCodeInvalProc>(this, &TXCodeEntries::xCodeInval))
            CallExtension(this, [&] { inval(GetData()); });
    } else if (KVComponentObject* object = GetCOMObject()) {
        CallExtension(this, [&] { object->lpVtbl->Invalidate(object); });
    }
}

void TParamComponentInstance::HandleEvent(uint32_t controlID) {
    if (GetEntries() != nullptr) {
        if (auto handle = BoundXCode<XCodeHandleEventProc>(this, &TXCodeEntries::xCodeHandleEvent))
            CallExtension(this, [&] { handle(GetData(), controlID); });
    } else if (KVComponentObject* object = GetCOMObject()) {
        CallExtension(this, [&] { object->lpVtbl->HandleEvent(object, controlID); });
    }
}

void TParamComponentInstance::CopyParamValue(uint32_t type, void* destination, const void* source,
                                             uint32_t) {
    switch (type) {
        case ParamType::kRotation:
        case ParamType::kColor:
        case ParamType::kBool:
        case ParamType::kShort:
        case ParamType::kLong:
        case ParamType::kFixed:
        case ParamType::kVector2:
        case ParamType::kVector3:
        case ParamType::kDirection:
            // These values are held whole in the slot, so copying their bytes is enough. memmove
            // allows source and destination to overlap.
            std::memmove(destination, source, GetParamValueSize(type));
            return;
        // Goes through a local array so that the text is cut at the limit and terminated even if
        // the source has no terminator. The first copy reads KVParamTextLimit bytes whatever the
        // text's length, so that many must be readable. The second writes only the text and its
        // terminator, leaving the rest of the destination alone.
        case ParamType::kCText: {
            char text[KVParamTextSize];
            std::memcpy(text, source, KVParamTextLimit);
            text[KVParamTextLimit] = 0;
            std::memcpy(destination, text, strnlen(text, KVParamTextLimit) + 1);
            return;
        }
        // Copies the characters and leaves both pointers as they are, so each component keeps its
        // own text buffer. The destination buffer needs room for up to KVParamTextLimit characters
        // plus the terminator. A null pointer on either side, or the same buffer on both, copies
        // nothing.
        case ParamType::kCString: {
            const char* from = static_cast<const char*>(LoadParamValue<void*>(source));
            char* to = static_cast<char*>(LoadParamValue<void*>(destination));
            if (from == nullptr || to == nullptr || from == to) return;
            size_t length = strnlen(from, KVParamTextLimit);
            std::memmove(to, from, length);
            to[length] = 0;
            return;
        }
        default:
            return;
    }
}

TComponentInstance* TParamComponentInstance::Clone() {
    auto* copy = new TParamComponentInstance;
    // The half-built copy is deleted before the failure is raised again, so the caller never
    // receives a partly copied instance and nothing is left behind.
    if (std::optional<CaughtFailure> failure = CatchFailure([&] { CopyFrom(this, copy, true); })) {
        delete copy;
        RaiseFailure(failure->code, failure->message);
        return nullptr;
    }
    return copy;
}

// Without this step two instances would hold one list or map and both would free it. Clearing the
// slot also matters to the map copy, which returns early on equal pointers and clones only into a
// null slot. Pointers that already differ are kept, since the extension's clone made them the
// target's own.
void TParamComponentInstance::DropSharedValues(TParamComponentInstance* source,
                                               TParamComponentInstance* target) {
    uint8_t* from = source->block_.Buffer();
    uint8_t* to = target->block_.Buffer();
    if (from == nullptr || to == nullptr || from == to) return;
    ForEachParam(target->block_.Map(), [&](const ParamMapEntry& entry, int32_t offset, int16_t) {
        // Only host-owned values are pointers; a smaller value may end the block.
        if (!IsHostOwned(entry.type)) return;
        void* held = LoadParamValue<void*>(to + offset);
        if (held != nullptr && held == LoadParamValue<void*>(from + offset))
            StoreParamValue<void*>(to + offset, nullptr);
    });
}

void TParamComponentInstance::CopyFrom(TParamComponentInstance* source,
                                       TParamComponentInstance* target, bool cloning) {
    if (source == target) return;
    // Must come before the instance copy: the lists and maps are found through the target's
    // present buffer, which the copy may replace.
    target->FreeHostValues();
    TComponentInstance::CopyFrom(source, target, cloning);
    // The cached map and buffer describe the data held before the copy; the Buffer and Map calls
    // below have to look them up again.
    target->block_.Forget();
    if (!cloning) return;
    DropSharedValues(source, target);
    uint8_t* from = source->block_.Buffer();
    uint8_t* to = target->block_.Buffer();
    if (from != nullptr && to != nullptr)
        ForEachParam(target->block_.Map(),
                     [&](const ParamMapEntry& entry, int32_t offset, int16_t) {
                         // Called through the target, so the virtual copy of the target's class is
                         // used. The zero mode word means mode 0 and no animated index.
                         target->CopyParamValue(entry.type, to + offset, from + offset, 0);
                     });
    target->Invalidate();
}

void TParamComponentInstance::ReadBlockTag(uint32_t tag, RStream& stream) {
    // The qualified call avoids virtual dispatch. A plain ReadTag would land in Block::ReadTag,
    // which calls back into ReadBlockTag and would recurse without end on an unknown tag.
    if (!block_.ReadParamTag(tag, stream)) block_.RStreamable::ReadTag(tag, stream);
}

void TParamComponentInstance::WriteBlockFields(RStream& stream) {
    block_.WriteParams(stream);
}

bool ParamBlocksEqual(TParamComponentInstance* a, TParamComponentInstance* b) {
    bool sameCOM = a->GetCOMObject() != nullptr && b->GetCOMObject() != nullptr &&
                   a->GetRecord() == b->GetRecord();
    bool sameC = a->GetEntries() != nullptr && a->GetEntries() == b->GetEntries();
    if (!sameCOM && !sameC) return false;
    uint8_t* first = a->GetBlock().Buffer();
    uint8_t* second = b->GetBlock().Buffer();
    // With a missing buffer the blocks are equal only if both are missing.
    if (first == nullptr || second == nullptr) return first == second;
    bool equal = true;
    // The offsets of the first block's map serve for both buffers, which is valid only because the
    // checks above established that both are the same component.
    ForEachParam(a->GetBlock().Map(), [&](const ParamMapEntry& entry, int32_t offset, int16_t) {
        equal = equal && ValuesEqual(entry.type, first + offset, second + offset);
    });
    return equal;
}

TAnimParamComponent::~TAnimParamComponent() {
    CatchFailure([&] {
        FreeHostValues();
        timeBased_.EnsureData(false);
    });
}

void TAnimParamComponent::SetEntries(TExternComponentEntries* entries, void* data) {
    TParamComponentInstance::SetEntries(entries, data);
    // The buffer may have moved with the new data, so the cached one is dropped. The base call has
    // to come first, because BoundXCode looks in the table the instance holds at that moment.
    GetBlock().Forget();
    auto set = BoundXCode<XCodeSetTimeBasedProc>(this, &TXCodeEntries::xCodeSetTimeBased);
    // The explicit cast matters because the entry is a plain C function pointer: the extension
    // must receive the address of the TTimeBased base, not of the private derived class.
    if (set != nullptr && data != nullptr)
        CallExtension(this, [&] { set(data, static_cast<TTimeBased*>(&timeBased_)); });
}

TAnimParamComponent* TAnimParamComponent::CloneWithMode(int32_t mode) {
    auto* copy = new TAnimParamComponent;
    if (std::optional<CaughtFailure> failure = CatchFailure([&] { CopyFrom(this, mode, copy); })) {
        delete copy;
        RaiseFailure(failure->code, failure->message);
        return nullptr;
    }
    return copy;
}

void TAnimParamComponent::CopyFrom(TAnimParamComponent* source, int32_t mode,
                                   TAnimParamComponent* target) {
    if (source == target) return;
    // Two live instances of one component need no new data. The target keeps its own data and
    // objects and takes over the animation data and values, the latter with mode 3 whatever mode
    // the caller gave.
    bool sameComponent = source->GetData() != nullptr && target->GetData() != nullptr &&
                         source->GetComponentID() == target->GetComponentID() &&
                         source->GetEntries() == target->GetEntries();
    if (sameComponent) {
        source->timeBased_.CopyData(mode, &target->timeBased_);
        target->CopyParamsFrom(source);
        target->Invalidate();
        return;
    }
    // In this case the instance copy is made without cloning and the value copy is skipped, but
    // the animation data is still copied with mode 2.
    bool keepOwn = source->keepsOwnData_ != 0 && mode == kKeepOwnMode;
    target->FreeHostValues();
    TComponentInstance::CopyFrom(source, target, !keepOwn);
    // The new data learns its animatable interface.
    target->SetEntries(target->GetEntries(), target->GetData());
    source->timeBased_.CopyData(mode, &target->timeBased_);
    if (keepOwn) {
        target->Invalidate();
        return;
    }
    DropSharedValues(source, target);
    uint8_t* from = source->GetBlock().Buffer();
    uint8_t* to = target->GetBlock().Buffer();
    if (from != nullptr && to != nullptr)
        ForEachParam(target->GetBlock().Map(),
                     [&](const ParamMapEntry& entry, int32_t offset, int16_t animated) {
                         target->CopyParamValue(entry.type, to + offset, from + offset,
                                                ModeWord(mode, animated));
                     });
    target->Invalidate();
}

void TAnimParamComponent::CopyParamsFrom(TAnimParamComponent* source) {
    uint8_t* from = source->GetBlock().Buffer();
    uint8_t* to = GetBlock().Buffer();
    if (from == nullptr || to == nullptr) return;
    ForEachParam(GetBlock().Map(), [&](const ParamMapEntry& entry, int32_t offset,
                                       int16_t animated) {
        CopyParamValue(entry.type, to + offset, from + offset, ModeWord(kBlockCopyMode, animated));
    });
}

void TAnimParamComponent::CopyParamValue(uint32_t type, void* destination, const void* source,
                                         uint32_t modeWord) {
    int32_t mode = static_cast<int32_t>(modeWord >> 16);
    if (IsMapType(type)) return CopyMapValue(destination, source, modeWord);
    if (!IsAnimatableValue(type))
        return TParamComponentInstance::CopyParamValue(type, destination, source, modeWord);
    size_t size = GetParamValueSize(type);
    // The comparison has to come before the move, since afterwards both sides are equal. Writing
    // an unchanged value therefore marks nothing as modified.
    bool differed = std::memcmp(destination, source, size) != 0;
    std::memmove(destination, source, size);
    if (differed && (mode == kTrackedMode || mode == kBlockCopyMode))
        timeBased_.MarkModified(static_cast<int16_t>(modeWord & 0xFFFF));
}

void TAnimParamComponent::CopyMapValue(void* destination, const void* source, uint32_t modeWord) {
    const ParamMapFactory* factory = GetParamMapFactory();
    void* from = LoadParamValue<void*>(source);
    void* to = LoadParamValue<void*>(destination);
    if (factory == nullptr || from == to) return;
    int32_t mode = static_cast<int32_t>(modeWord >> 16);
    if (to == nullptr && from != nullptr) {
        // The map's clone knows only modes 0 and 2 from here, so a block copy with mode 3 clones
        // with 2. The clone goes into the target's slot and is the target's to free.
        StoreParamValue<void*>(destination, factory->clone(from, mode != 0 ? kKeepOwnMode : 0));
    } else if (to != nullptr && from == nullptr) {
        factory->free(to);
        StoreParamValue<void*>(destination, nullptr);
    } else {
        factory->copy(to, from, mode);
    }
    void* now = LoadParamValue<void*>(destination);
    // The slot may now hold a different object or none, so the animation side is given the current
    // map's interface, or null, for this index.
    timeBased_.ChangeParamGroup(now != nullptr ? factory->animatable(now) : nullptr,
                                static_cast<int16_t>(modeWord & 0xFFFF));
}

void TAnimParamComponent::SetParamByTag(uint32_t tag, const void* in) {
    if (!GetBlock().SetParam(tag, in)) return;
    int16_t index = 0;
    int16_t animated = 0;
    ParamIterator it(GetBlock().Map());
    for (it.Start(); it.HasMore() && index == 0; it.Next()) {
        if (it.IsAnimated()) ++animated;
        // Finds the tag's place among the animated entries. With entries animated, plain,
        // animated, the third tag gives 2. A plain entry gives -1, which ends the loop like a hit
        // but marks nothing.
        if (it.GetTag() == tag) index = it.IsAnimated() ? animated : -1;
    }
    if (index > 0) timeBased_.MarkModified(index);
}

void TAnimParamComponent::SetupAnimatableParams() {
    TComponentRecord* record = GetRecord();
    if (record == nullptr) return RaiseFailure(kFailNullObject, 0);
    // The type is announced before the buffer is checked, so a component without a buffer is still
    // known to the animation module, only with no parameters.
    timeBased_.SetType(record->GetComponentID(), const_cast<char*>(record->GetName()));
    uint8_t* buffer = GetBlock().Buffer();
    if (buffer == nullptr) return;
    const ParamMapFactory* factory = GetParamMapFactory();
    ParamIterator it(GetBlock().Map());
    for (it.Start(); it.HasMore(); it.Next()) {
        if (!it.IsAnimated()) continue;
        uint8_t* value = buffer + it.GetOffset();
        if (IsAnimatableValue(it.GetType())) {
            // Plain values are announced by their address inside the buffer, so the animation side
            // works on the extension's memory directly. Maps are announced as a group through
            // their own interface, which is null for an empty slot.
            timeBased_.SetParam(value, it.GetName(), it.GetTag(), it.GetType());
        } else if (IsMapType(it.GetType())) {
            void* map = LoadParamValue<void*>(value);
            TTimeBased* face =
                map != nullptr && factory != nullptr ? factory->animatable(map) : nullptr;
            timeBased_.SetParamGroup(face, it.GetName(), it.GetTag());
        }
    }
}

void TAnimParamComponent::ReadBlockTag(uint32_t tag, RStream& stream) {
    if (tag == kAnimationTag) return timeBased_.Read(stream);
    // Both tags are turned into 'MAPV' before the base looks the tag up in the parameter map, so
    // blocks using any of the three names fill the same parameter.
    if (tag == kBackgroundMapTag || tag == kGlobalMapTag) tag = kMapViewTag;
    TParamComponentInstance::ReadBlockTag(tag, stream);
}

void TAnimParamComponent::WriteBlockFields(RStream& stream) {
    TParamComponentInstance::WriteBlockFields(stream);
    if (timeBased_.HasAnimData()) timeBased_.WriteWithKeyword(stream, kAnimationTag);
}
