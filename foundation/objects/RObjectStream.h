#pragma once
#include <cstdint>

#include "foundation/containers/PointerList.h"
#include "foundation/objects/RObject.h"

class RStream;
class RString;

// The objects read so far from one template, indexed from 1, so that later entries can
// refer back to them. The table does not own the objects.
class ObjectReferenceTable {
public:
    ObjectReferenceTable() = default;
    ObjectReferenceTable(const ObjectReferenceTable&) = delete;
    ObjectReferenceTable& operator=(const ObjectReferenceTable&) = delete;

    int32_t Count() const { return objects_.Count(); }
    // Null outside 1..Count and for the entry of an object that failed to read.
    RObject* GetObject(int32_t index) const { return static_cast<RObject*>(objects_.At(index)); }
    // The index of the object when it is in the table already (added false), else the
    // index it was appended at (added true).
    int32_t AddObject(RObject* object, bool* added);
    // Appends without looking for the object first: a new object gets a new index even
    // when its address was that of an object freed earlier.
    int32_t AppendObject(RObject* object);
    // Clears the entries from index on, keeping the indexes of later entries.
    void ForgetFrom(int32_t index);

    // The table that back-references of object streams use; null when none is current.
    static ObjectReferenceTable* GetCurrent();

private:
    PointerList objects_;
};

// Makes a table current for its lifetime and restores the previous one afterwards, also
// when a failure unwinds through it.
class CurrentObjectReferenceTable {
public:
    explicit CurrentObjectReferenceTable(ObjectReferenceTable* table);
    ~CurrentObjectReferenceTable();
    CurrentObjectReferenceTable(const CurrentObjectReferenceTable&) = delete;
    CurrentObjectReferenceTable& operator=(const CurrentObjectReferenceTable&) = delete;

private:
    ObjectReferenceTable* previous_;
};

// Big-endian reading of objects and their fields over any stream. Reading past the end
// is no failure: missing bytes read as zero and the stream's end flag is set.
//
// An entry is a 16-bit tag: 0 null; 1 a 32-bit back-reference index into the current
// table; 2 a new object by class name, 3 by class ID. Tags 2 and 3 go on with a 32-bit
// word (the class ID for tag 3), the length L of the rest counted from the start of its
// own field, a counted class name and the object's own fields. New objects enter the
// current table before they read their fields, so that objects inside them can refer to
// them.
//
// Failures: those of class creation (ClassRegistry.h); -8 a back-reference to no object;
// 17002 an entry skipped to a place before its own name or outside the stream. An object
// whose fields fail to read is deleted and the failure passes on; its entry, and those of
// the objects read inside it, are cleared, so ReadFrom must not delete its own object.
class RObjectStream {
public:
    static constexpr int16_t kNullObject = 0;
    static constexpr int16_t kBackReference = 1;
    static constexpr int16_t kByClassName = 2;
    static constexpr int16_t kByClassId = 3;

    explicit RObjectStream(RStream& stream) : stream_(stream) {}

    RStream& GetStream() { return stream_; }

    uint8_t ReadByte();
    int16_t ReadShort();
    int32_t ReadLong();
    uint32_t ReadFourCharCode();
    // Fills count bytes; those past the end of the stream are zero.
    void ReadBytes(void* buffer, int32_t count);
    // A length byte and that many bytes.
    void ReadCountedString(RString& text);

    // One entry; any tag other than 1, 2 and 3 gives null.
    RObject* ReadObject();
    // The rest of an entry of tag 2 or 3 after its tag.
    RObject* ReadObjectByClassName();
    RObject* ReadObjectByClassId();

private:
    struct EntryStart;
    void ReadEntryStart(EntryStart& entry);
    void SkipEntry(const EntryStart& entry);
    // Reads the fields of a new object, or skips the entry when there is none.
    RObject* ReadFieldsOrSkip(const EntryStart& entry, RObject* object);

    RStream& stream_;
};
