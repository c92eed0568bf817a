#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/containers/PointerList.h"
#include "foundation/memory/PooledObject.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/text/RStreamable.h"

class RView;
class TParamMap;

// The value of a 'str#' parameter: a list of texts of up to 255 characters (RString255),
// which it owns. The host makes the lists it reads and frees them with their instance,
// from the program's pools as their texts.
class TParamTextList : public PointerList, public PooledObject {
public:
    ~TParamTextList() override;
};

// Reads a value of one type (ReadParamValue below, the type chosen beforehand).
using ParamValueReader = void (*)(void* value, RStream& stream);

// A typed parameter block: the parameter map and the buffer it describes, both fetched
// from the owner on first use and kept until Forget. Reading and writing the values as
// tagged text, one field per parameter in map order.
//
// Pointer values ('cstr', 'str#', 'mptr', 'mvtr') hold what the host made: a 'cstr' text
// is copied into the buffer the value points at (at most 255 characters and the NUL,
// KVParamCStringCapacity bytes), a list or map read replaces the value's earlier one,
// freeing it. Map values go through the map factory (ParamMapObjects.h).
class TParamBlock : public RStreamable {
public:
    static constexpr uint32_t kBlockTag = FourCharCode("ca  ");

    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;
    uint32_t GetTag() const override { return kBlockTag; }

    // Copy the value's bytes (size by type) out of or into the buffer; false, and nothing
    // copied, for a tag the map does not know or without a buffer.
    virtual bool GetParam(uint32_t tag, void* out);
    virtual bool SetParam(uint32_t tag, const void* in);
    virtual void* GetParamsBuffer() = 0;
    virtual const TParamMap* GetParamMap() = 0;

    // The type of the first entry with the tag and its offset; 'void' when none.
    uint32_t FindParam(uint32_t tag, int32_t* offset);
    int32_t GetDataSize();
    // The cached map and buffer, fetched when needed.
    const TParamMap* Map();
    uint8_t* Buffer();
    void Forget();

    // The map's parameters (what ReadTag and WriteFields do for map tags); ReadParamTag
    // answers false for a tag the map does not know.
    bool ReadParamTag(uint32_t tag, RStream& stream);
    void WriteParams(RStream& stream);

    // Frees the lists and map objects held by the buffer's values and clears them.
    void FreeHostValues();

    // Shows each value in the view tree's control whose identifier is the value's tag, or
    // reads it back from there; values without control are left alone. The control's class
    // signature and the value's type select the transfer; a known control that cannot take
    // the type raises 1032. Nothing happens without map or view, nor without a buffer.
    void SetControls(RView* view);
    void GetControls(RView* view);

private:
    // Each entry's place, up to the first entry of a type without size.
    struct Slot {
        uint32_t tag;
        uint32_t type;
        int32_t offset;
        bool first;  // no earlier entry has the tag
        ParamValueReader read;  // ReadParamValue of the type
    };
    void LayOut();
    // The slot of the first entry with the tag (fetching the map), or null; raises 1032
    // where FindParam does.
    const Slot* LookUp(uint32_t tag);
    const Slot* SearchSlots(uint32_t tag);
    // Visits each value in map order; raises 1032 after the last one when the walk
    // stopped at an entry without size. Nothing happens without a buffer.
    template <typename Visit>
    void VisitValues(Visit visit);

    const TParamMap* map_ = nullptr;
    uint8_t* buffer_ = nullptr;
    bool mapFetched_ = false;
    bool bufferFetched_ = false;
    std::vector<Slot> slots_;
    size_t expected_ = 0;   // the slot after the last one found
    bool complete_ = true;  // no entry without size
};

// A text in place of up to 255 characters: to its NUL or the limit, and back with the NUL.
RString255 BoundedParamText(const char* text);
void StoreParamText(char* buffer, const RString& text);

// Reads a value as its type's tagged-text form into value; writes the value under the tag.
void ReadParamValue(uint32_t type, void* value, RStream& stream);
void WriteParamValue(uint32_t type, uint32_t tag, const void* value, RStream& stream);
// Frees a list or map value and clears the pointer; other types are left alone.
void FreeParamValue(uint32_t type, void* value);

// Values are copied out of and into a buffer byte by byte: an extension's buffer need not
// align them as the host's own types are aligned.
template <typename T>
T LoadParamValue(const void* value) {
    T result;
    std::memcpy(&result, value, sizeof result);
    return result;
}

template <typename T>
void StoreParamValue(void* value, const T& from) {
    std::memcpy(value, &from, sizeof from);
}
