#pragma once
#include <cstdint>

#include "foundation/text/TaggedText.h"

class PointerList;
class RStream;

// The base of every object that stores itself as a tagged text block: its tag, "{", one
// field per line, "}". Reading hands each field's tag to ReadTag, whose overrides handle
// their own tags and pass the rest to their base class; the base skips the value and
// notes the unknown tag in the current read scope. Often a second base, so it has no
// data and no allocator of its own.
class RStreamable {
public:
    static constexpr uint32_t kBaseTag = FourCharCode("@@@@");
    static constexpr uint32_t kAnyItemTag = FourCharCode("****");

    virtual ~RStreamable() = default;

    virtual void InitDefaults() {}
    // "{", then fields up to "}", inside a read scope that skips unknown tags.
    virtual void ReadFrom(RStream& stream);
    virtual void ReadTag(uint32_t tag, RStream& stream);
    // A block of items; those tagged tag (every one for '****') go to ReadListItem.
    virtual void ReadList(uint32_t tag, RStream& stream, PointerList* list);
    virtual void ReadListItem(uint32_t, RStream&, PointerList*) {}
    virtual void WriteTo(RStream& stream);
    virtual void WriteFields(RStream&) {}
    virtual void WriteList(uint32_t tag, RStream& stream, PointerList* list);
    // Index runs from 1; list is null for WriteCounted.
    virtual void WriteListItem(uint32_t, RStream&, PointerList*, int32_t) {}
    virtual void WriteCounted(uint32_t tag, RStream& stream, int32_t count);
    virtual uint32_t GetTag() const { return kBaseTag; }

    void WriteTagged(RStream& stream, uint32_t tag);
    // Drops the tag that introduced the object, then reads it.
    void ReadAfterToken(RStream& stream);

private:
    void ReadFields(RStream& stream);
};
