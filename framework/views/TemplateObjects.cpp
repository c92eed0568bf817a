/*
 * Reads objects out of a template stream and settles which of them the reader owns. ReadNewObject
 * compares the result with the place the next new object would take in the reference table, and
 * DiscardNewObject uses that same place to take back an unwanted object. The skipping variant
 * first looks at the entry's header, then either rewinds for the normal read or jumps past the
 * entry.
 */
#include "framework/views/TemplateObjects.h"

#include "foundation/failure/Failure.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/objects/RObjectStream.h"
#include "foundation/streams/RStream.h"
#include "foundation/strings/FixedStrings.h"

namespace {

int32_t gNesting = 0;

// Whether the entry that starts here creates an object of a registered class; when it
// does not, the stream is left at the entry's end, else at its start.
bool LeavesEntryOfUnknownClass(RObjectStream& objects) {
    RStream& stream = objects.GetStream();
    const int32_t start = stream.GetPosition();
    const int16_t tag = objects.ReadShort();
    if (tag != RObjectStream::kByClassName && tag != RObjectStream::kByClassId) {
        stream.SetPosition(start, RStream::kFromStart);
        return false;
    }
    const uint32_t classId = objects.ReadFourCharCode();
    // The stored length counts from its own first byte, so the position is taken before it is
    // read.
    const int32_t lengthPosition = stream.GetPosition();
    const int32_t length = objects.ReadLong();
    RString255 name;
    objects.ReadCountedString(name);
    bool known = false;
    if (name.GetBuffer()[0] != 0) {
        known = IsClassNameRegistered(name.GetBuffer());
    } else if (tag == RObjectStream::kByClassId) {
        RString31 idName;
        known = LookupClassNameById(classId, idName) && IsClassNameRegistered(idName.GetBuffer());
    }
    if (known) {
        stream.SetPosition(start, RStream::kFromStart);
        return false;
    }
    // The same bounds as the object stream's own skip: never backwards, never outside.
    const int64_t target = int64_t{lengthPosition} + length;
    // The length must cover its own four bytes, the name's count byte and the name: a name of 5
    // bytes needs at least 10. The sum is 64-bit, so a huge length cannot wrap.
    if (length < 5 + name.GetByteLength() || target > INT32_MAX) {
        RaiseFailure(kFailStreamPosition);
        return true;
    }
    stream.SetPosition(static_cast<int32_t>(target), RStream::kFromStart);
    return true;
}

}  // namespace

RObject* ReadNewObjectSkippingUnknown(RObjectStream& stream, int32_t* index) {
    *index = 0;
    if (LeavesEntryOfUnknownClass(stream)) return nullptr;
    return ReadNewObject(stream, index);
}

RObject* ReadNewObject(RObjectStream& stream, int32_t* index) {
    ObjectReferenceTable* table = ObjectReferenceTable::GetCurrent();
    *index = table != nullptr ? table->Count() + 1 : 0;
    RObject* object = stream.ReadObject();
    if (object == nullptr || table == nullptr) return object;
    // With 3 objects in the table, a new one takes place 4. A back reference to object 2 returns
    // an object that is not at place 4, and so reads as null.
    return table->GetObject(*index) == object ? object : nullptr;
}

void DiscardNewObject(RObject* object, int32_t index) {
    if (object == nullptr) return;
    if (ObjectReferenceTable* table = ObjectReferenceTable::GetCurrent(); table && index > 0)
        table->ForgetFrom(index);
    delete object;
}

TemplateNestingGuard::TemplateNestingGuard() {
    if (gNesting >= kMaxNesting) {
        RaiseFailure(kFailGeneral);
        return;
    }
    ++gNesting;
    entered_ = true;
}

TemplateNestingGuard::~TemplateNestingGuard() {
    // A refused guard was never counted, so it must not lower the count.
    if (entered_) --gNesting;
}
