/*
 * Rebuilds objects from a big-endian stream. ReadObject reads a tag that selects a reference to an
 * earlier object or a new entry; a new object is created through the class registry, listed in the
 * current reference table and then told to read its own fields, which may call ReadObject again.
 * The table is optional and is found through a global that CurrentObjectReferenceTable sets for
 * its lifetime. Entries that yield no object are skipped by their stored length.
 */
#include "foundation/objects/RObjectStream.h"

#include <cstring>

#include "foundation/failure/Failure.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/streams/RStream.h"
#include "foundation/strings/RString.h"

namespace {

ObjectReferenceTable* gCurrentTable = nullptr;

// Deletes an object whose fields failed to read, and clears its table entries.
class NewObjectGuard {
public:
    NewObjectGuard(RObject* object, ObjectReferenceTable* table, int32_t index)
        : object_(object), table_(table), index_(index) {}
    ~NewObjectGuard() {
        if (object_ == nullptr) return;
        // The entries are cleared before the object is deleted, so the table never holds a
        // dangling pointer to it.
        if (table_ != nullptr) table_->ForgetFrom(index_);
        delete object_;
    }
    NewObjectGuard(const NewObjectGuard&) = delete;
    NewObjectGuard& operator=(const NewObjectGuard&) = delete;

    RObject* Release() {
        RObject* object = object_;
        object_ = nullptr;
        return object;
    }

private:
    RObject* object_;
    ObjectReferenceTable* table_;
    int32_t index_;
};

}  // namespace

int32_t ObjectReferenceTable::AddObject(RObject* object, bool* added) {
    // Indexes start at 1, so 0 from IndexOf means the object is not listed yet.
    int32_t index = objects_.IndexOf(object);
    *added = index == 0;
    return index != 0 ? index : AppendObject(object);
}

int32_t ObjectReferenceTable::AppendObject(RObject* object) {
    objects_.Append(object);
    return objects_.Count();
}

void ObjectReferenceTable::ForgetFrom(int32_t index) {
    // Entries are set to null, not removed, so later objects keep their numbering. Objects nested
    // in the failed one were appended after it and are forgotten with it.
    for (int32_t i = index > 1 ? index : 1; i <= objects_.Count(); ++i) objects_.SetAt(i, nullptr);
}

ObjectReferenceTable* ObjectReferenceTable::GetCurrent() {
    return gCurrentTable;
}

CurrentObjectReferenceTable::CurrentObjectReferenceTable(ObjectReferenceTable* table)
    : previous_(gCurrentTable) {
    gCurrentTable = table;
}

// Restoring the previous table lets these objects nest, provided they are destroyed in reverse
// order of their making.
CurrentObjectReferenceTable::~CurrentObjectReferenceTable() {
    gCurrentTable = previous_;
}

void RObjectStream::ReadBytes(void* buffer, int32_t count) {
    if (count <= 0) return;
    // Zeroed first, so bytes that the stream does not deliver read as 0 and not as leftover
    // memory.
    std::memset(buffer, 0, static_cast<size_t>(count));
    stream_.Read(buffer, count);
}

uint8_t RObjectStream::ReadByte() {
    uint8_t byte;
    ReadBytes(&byte, 1);
    return byte;
}

int16_t RObjectStream::ReadShort() {
    uint8_t bytes[2];
    ReadBytes(bytes, 2);
    return static_cast<int16_t>(bytes[0] << 8 | bytes[1]);
}

uint32_t RObjectStream::ReadFourCharCode() {
    uint8_t bytes[4];
    ReadBytes(bytes, 4);
    // Widening each byte before the shift keeps a top byte of 0x80 or more out of the sign bit of
    // an int.
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

int32_t RObjectStream::ReadLong() {
    return static_cast<int32_t>(ReadFourCharCode());
}

void RObjectStream::ReadCountedString(RString& text) {
    uint8_t counted[256];
    counted[0] = ReadByte();
    ReadBytes(counted + 1, counted[0]);
    text.AssignCounted(counted);
}

// The part of a new-object entry in front of the object's fields.
struct RObjectStream::EntryStart {
    uint32_t word = 0;
    int32_t lengthPosition = 0;
    int32_t length = 0;
    uint8_t nameLength = 0;
    char name[256] = {};
};

void RObjectStream::ReadEntryStart(EntryStart& entry) {
    entry.word = ReadFourCharCode();
    // The stored length counts from its own first byte, so the position is taken before the length
    // is read.
    entry.lengthPosition = stream_.GetPosition();
    entry.length = ReadLong();
    entry.nameLength = ReadByte();
    // At most 255 bytes go into the zeroed 256-byte array, so the name stays NUL-terminated.
    ReadBytes(entry.name, entry.nameLength);
}

// A length that ends the entry inside its own head would move the stream backwards, and a
// damaged stream could then repeat itself forever.
void RObjectStream::SkipEntry(const EntryStart& entry) {
    // The head is the 4-byte length, the length byte of the name and the name itself. With a
    // 5-byte name it is 10: a length of 30 stored at position 100 moves to 130, while a length of
    // 9 fails. The sums use 64 bits so that they cannot overflow before the check.
    int64_t head = 4 + 1 + int64_t{entry.nameLength};
    int64_t target = int64_t{entry.lengthPosition} + entry.length;
    if (entry.length < head || target > INT32_MAX) return stream_.Fail(kFailStreamPosition);
    stream_.SetPosition(static_cast<int32_t>(target), RStream::kFromStart);
}

RObject* RObjectStream::ReadObject() {
    switch (ReadShort()) {
        case kBackReference: {
            // The index is read even when there is no table, which leaves the stream behind the
            // reference.
            int32_t index = ReadLong();
            ObjectReferenceTable* table = ObjectReferenceTable::GetCurrent();
            if (table == nullptr) return nullptr;
            RObject* object = table->GetObject(index);
            if (object == nullptr) RaiseFailure(kFailBadIndex);
            return object;
        }
        case kByClassName:
            return ReadObjectByClassName();
        case kByClassId:
            return ReadObjectByClassId();
        default:
            return nullptr;
    }
}

RObject* RObjectStream::ReadObjectByClassName() {
    EntryStart entry;
    ReadEntryStart(entry);
    RObject* object = entry.name[0] != 0 ? CreateObjectByClassNameOrFail(entry.name) : nullptr;
    return ReadFieldsOrSkip(entry, object);
}

RObject* RObjectStream::ReadObjectByClassId() {
    EntryStart entry;
    ReadEntryStart(entry);
    // A name in the entry takes precedence; the class ID in its first word counts only when the
    // name is empty.
    return ReadFieldsOrSkip(entry, CreateObjectByIdOrName(entry.word, entry.name));
}

RObject* RObjectStream::ReadFieldsOrSkip(const EntryStart& entry, RObject* object) {
    if (object == nullptr) {
        SkipEntry(entry);
        return nullptr;
    }
    ObjectReferenceTable* table = ObjectReferenceTable::GetCurrent();
    // Listed before its fields are read, so that nested objects can refer back to it and get
    // higher indexes. A skipped entry takes no index.
    int32_t index = table != nullptr ? table->AppendObject(object) : 0;
    NewObjectGuard guard(object, table, index);
    // The stored length is not consulted on this path, so ReadFrom has to consume exactly the
    // object's fields for the next read to start in the right place.
    object->ReadFrom(*this);
    return guard.Release();
}
