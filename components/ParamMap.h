#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/memory/PooledObject.h"
#include "foundation/utilities/ValueRecords.h"

// The value types of parameter maps.
namespace ParamType {
inline constexpr uint32_t kBool = FourCharCode("bool");
inline constexpr uint32_t kShort = FourCharCode("shrt");
inline constexpr uint32_t kLong = FourCharCode("long");
inline constexpr uint32_t kFixed = FourCharCode("qfix");
inline constexpr uint32_t kFixed16 = FourCharCode("qf16");
inline constexpr uint32_t kVector2 = FourCharCode("qfv2");
inline constexpr uint32_t kVector3 = FourCharCode("qfv3");
inline constexpr uint32_t kDirection = FourCharCode("dire");
inline constexpr uint32_t kColor = FourCharCode("colo");
inline constexpr uint32_t kRotation = FourCharCode("ROTA");
inline constexpr uint32_t kCText = FourCharCode("c255");
inline constexpr uint32_t kSText = FourCharCode("s255");
inline constexpr uint32_t kCString = FourCharCode("cstr");
inline constexpr uint32_t kTextList = FourCharCode("str#");
inline constexpr uint32_t kImageMap = FourCharCode("mptr");
inline constexpr uint32_t kMovieMap = FourCharCode("mvtr");
inline constexpr uint32_t kPointer = FourCharCode("ptr ");
// What FindParam answers for a tag that is not in the map.
inline constexpr uint32_t kNone = FourCharCode("void");
}  // namespace ParamType

inline constexpr uint32_t kParamAnimatable = 1;
// The most bytes a map's data may take: offsets are 16-bit.
inline constexpr int32_t kParamDataLimit = 65535;

// One parameter of a map.
struct ParamMapEntry {
    uint32_t tag = 0;
    uint32_t type = 0;
    uint32_t flags = 0;
    char name[32] = {};  // at most 31 characters
    int32_t minimum = INT32_MIN;
    int32_t maximum = INT32_MAX;
};

// A component's parameters in buffer order; an empty map is a valid map.
class TParamMap : public PooledObject {
public:
    int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
    // 1-based.
    const ParamMapEntry& At(int32_t index) const { return entries_[index - 1]; }
    void Append(const ParamMapEntry& entry) { entries_.push_back(entry); }

private:
    std::vector<ParamMapEntry> entries_;
};

bool ParamTypeHasSize(uint32_t type);
// The bytes of a value of the type (pointer types: sizeof(void*)); 1032 for a type
// without size.
int32_t GetParamValueSize(uint32_t type);
// The offset rounded up for a value of the type and size.
int32_t AlignParamOffset(int32_t offset, uint32_t type, int32_t size);

// Walks a map with each value's offset and size; raises 1032 on reaching an entry of a
// type without size. A null map is empty.
class ParamIterator {
public:
    explicit ParamIterator(const TParamMap* map) : map_(map) {}

    void Start();
    bool HasMore() const { return map_ != nullptr && index_ >= 1 && index_ <= map_->Count(); }
    void Next();

    int32_t GetIndex() const { return index_; }
    int32_t GetOffset() const { return offset_; }
    int32_t GetSize() const { return size_; }
    const ParamMapEntry& GetEntry() const { return map_->At(index_); }
    uint32_t GetTag() const { return GetEntry().tag; }
    uint32_t GetType() const { return GetEntry().type; }
    bool IsAnimated() const { return (GetEntry().flags & kParamAnimatable) != 0; }
    const char* GetName() const { return GetEntry().name; }
    int32_t GetMinimum() const { return GetEntry().minimum; }
    int32_t GetMaximum() const { return GetEntry().maximum; }

private:
    void Enter();

    const TParamMap* map_;
    int32_t index_ = 0;
    int32_t offset_ = 0;
    int32_t size_ = 0;
};

// The end of the map's last value (1032 for a type without size).
int32_t GetParamDataSize(const TParamMap* map);

// The three stored forms of a map. Each reads only inside the resource (-39 past its
// end) and refuses a map whose data would pass kParamDataLimit bytes (-1); types without
// size count 0 bytes there.
// 'pMAP': 44-byte big-endian entries, as many as fit; names length-prefixed in 32 bytes.
std::unique_ptr<TParamMap> ParseParamMap(const uint8_t* data, int32_t size);
// 'PAMP': 8-byte entries of tag and type.
std::unique_ptr<TParamMap> ParseShortParamMap(const uint8_t* data, int32_t size);
// "PMAP" inside a library: a little-endian count, then each entry's codes first character
// first, little-endian flags, a name up to its NUL in at most 32 bytes (31 characters
// kept), little-endian minimum and maximum.
std::unique_ptr<TParamMap> ParseLibraryParamMap(const uint8_t* data, int32_t size);

// 'pMAP', else 'PAMP', of the ID along the current resource chain; null when neither exists.
std::unique_ptr<TParamMap> ReadParamMapResource(int16_t id);
// "PMAP" of the ID in the current module instance; -5 when it has none.
std::unique_ptr<TParamMap> ReadDLLParamMap(int16_t id);
