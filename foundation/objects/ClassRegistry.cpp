/*
 * Turns class names and class IDs from data into new objects. Creators file themselves in hashed
 * buckets during static initialisation; a lookup upper-cases the name, hashes it and searches one
 * bucket. Creation by ID first finds the name in a separate table and then takes the same path, so
 * an ID works only if its name also has a creator. The buckets hold bare pointers to creators,
 * while the ID table owns its entries.
 */
#include "foundation/objects/ClassRegistry.h"

#include <algorithm>

#include "foundation/containers/PointerList.h"
#include "foundation/failure/Failure.h"
#include "foundation/strings/CText.h"

namespace {

constexpr int32_t kMaxClassName = 31;
constexpr int32_t kBucketCount = 256;

// Made on the first registration, which may come from any unit's static initialiser.
PointerList* Buckets() {
    static PointerList buckets[kBucketCount];
    return buckets;
}

struct ClassIdEntry : RObject {
    uint32_t classId = 0;
    RString31 name;
};

// Empty at start; its entries are freed at exit.
class ClassIdTable {
public:
    ~ClassIdTable() { Clear(); }

    void Clear() {
        // The list holds untyped pointers, so the cast is what lets the entry's destructor run.
        list_.DisposeAll([](void* entry) { delete static_cast<ClassIdEntry*>(entry); });
    }
    ClassIdEntry* Find(uint32_t classId) const {
        return static_cast<ClassIdEntry*>(list_.FindIf(
            [](void* entry, void* id) {
                return static_cast<ClassIdEntry*>(entry)->classId == *static_cast<uint32_t*>(id);
            },
            &classId));
    }
    // Reusing the entry keeps one per ID, which is how a second registration replaces the name.
    ClassIdEntry* FindOrAdd(uint32_t classId) {
        if (ClassIdEntry* entry = Find(classId)) return entry;
        auto* entry = new ClassIdEntry;
        entry->classId = classId;
        list_.Append(entry);
        return entry;
    }

private:
    PointerList list_;
};

ClassIdTable& IdTable() {
    static ClassIdTable table;
    return table;
}

RString63& LastMissingClassName() {
    static RString63 name;
    return name;
}

const RClassCreator* FindCreator(const RString& upperName) {
    const PointerList& bucket = Buckets()[HashClassName(upperName.GetBuffer())];
    // List items count from 1. Different names can share a bucket, so the full name is compared as
    // well.
    for (int32_t i = 1; i <= bucket.Count(); ++i) {
        auto* creator = static_cast<const RClassCreator*>(bucket.At(i));
        if (StringsEqual(creator->GetClassName(), upperName)) return creator;
    }
    return nullptr;
}

}  // namespace

RClassCreator::RClassCreator(const char* className) : className_(className) {
    // The name must be upper-cased before it is filed, because the bucket is chosen from its
    // letters and lookups hash the upper-cased form.
    className_.ToUpper();
    RegisterClassCreator(this);
}

// Each byte is shifted by its position modulo 8, so the order of letters matters, and bits pushed
// into the high byte are folded back into the low one. "AB" gives 0x41, then 0x42 shifted to 0x84,
// and 0x41 ^ 0x84 = 0xC5, bucket 197. Bytes from 0x80 up are sign-extended first, so the signed
// casts affect the result.
uint8_t HashClassName(const char* text) {
    uint16_t hash = 0;
    // The terminating NUL is hashed too; it changes nothing.
    for (int32_t n = 0;; ++n) {
        auto extended = static_cast<uint16_t>(static_cast<int8_t>(text[n]));
        auto shifted = static_cast<uint16_t>(extended << (n % 8));
        auto high = static_cast<uint16_t>(static_cast<int16_t>(shifted) >> 8);
        hash ^= shifted | high;
        if (text[n] == 0) break;
    }
    return static_cast<uint8_t>(hash & 0xFF);
}

void RegisterClassCreator(RClassCreator* creator) {
    Buckets()[HashClassName(creator->GetClassName().GetBuffer())].Append(creator);
}

bool IsClassNameRegistered(const char* name) {
    // The length is tested before the name goes into a 31-byte string, so an overlong name answers
    // false instead of failing.
    if (name == nullptr || TextLength(name) > kMaxClassName) return false;
    RString31 upperName(name);
    upperName.ToUpper();
    return FindCreator(upperName) != nullptr;
}

RObject* CreateObjectByClassName(const char* name) {
    RString31 upperName(name);
    upperName.ToUpper();
    const RClassCreator* creator = FindCreator(upperName);
    // Null means only that no creator was found; a creator that makes nothing raises a failure
    // instead.
    return creator != nullptr ? FailIfNull(creator->Create()) : nullptr;
}

RObject* CreateObjectByClassNameOrFail(const char* name) {
    RObject* object = CreateObjectByClassName(name);
    if (object == nullptr) {
        RString63& missing = LastMissingClassName();
        int32_t length = name != nullptr ? TextLength(name) : 0;
        // The name is cut to the capacity of the kept string and stored before the failure is
        // raised, so whoever handles the failure can already read it.
        missing.AssignBytes(name, std::min(length, missing.GetCapacity()));
        RaiseFailure(kFailClassNameNotRegistered);
    }
    return object;
}

void RegisterClassId(const char* name, uint32_t classId) {
    int32_t length = name != nullptr ? TextLength(name) : 0;
    if (length == 0) return RaiseFailure(kFailEmptyClassName);
    // Checked before the entry exists, so that a bad name leaves the table as it was.
    if (length > kMaxClassName) return RaiseFailure(kFailStringTooLong);
    IdTable().FindOrAdd(classId)->name.AssignNulTerminated(name);
}

bool LookupClassNameById(uint32_t classId, RString& name) {
    const ClassIdEntry* entry = IdTable().Find(classId);
    if (entry == nullptr) return false;
    name.Assign(entry->name);
    return true;
}

RObject* CreateObjectByClassId(uint32_t classId) {
    RString31 name;
    if (!LookupClassNameById(classId, name)) {
        RaiseFailure(kFailClassIDNotRegistered);
        return nullptr;
    }
    // The name is stored as registered; its letter case is evened out only in the creator lookup.
    return CreateObjectByClassNameOrFail(name.GetBuffer());
}

RObject* CreateObjectByIdOrName(uint32_t classId, const char* name) {
    if (name != nullptr && name[0] != 0) return CreateObjectByClassNameOrFail(name);
    return CreateObjectByClassId(classId);
}

void StartClassIdTable() {
    // Creators stay registered; only the mapping from IDs to names is lost.
    IdTable().Clear();
}

const RString63& GetLastMissingClassName() {
    return LastMissingClassName();
}
