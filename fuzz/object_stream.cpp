// Reads object stream entries from the input, with a few registered classes whose fields
// hold numbers, texts and further objects. Only the failures of damaged streams may come
// out; every object made is freed at the end.
#include <cstddef>
#include <cstdint>
#include <set>

#include "foundation/failure/Failure.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/objects/RObjectStream.h"
#include "foundation/streams/RMemoryStream.h"

namespace {

constexpr int16_t kFieldFailure = 4321;

// Every object alive, since back-references leave no single owner.
std::set<RObject*>& LiveObjects() {
    static std::set<RObject*> objects;
    return objects;
}

class Tracked : public RObject {
public:
    Tracked() { LiveObjects().insert(this); }
    ~Tracked() override { LiveObjects().erase(this); }
};

class FuzzPoint : public Tracked {
public:
    void ReadFrom(RObjectStream& stream) override {
        h = stream.ReadShort();
        v = stream.ReadShort();
        stream.ReadCountedString(name);
    }
    int16_t h = 0;
    int16_t v = 0;
    RString31 name;
};

class FuzzBox : public Tracked {
public:
    void ReadFrom(RObjectStream& stream) override {
        int16_t count = stream.ReadShort();
        for (int16_t i = 0; i < count % 8 && !stream.GetStream().AtEnd(); ++i)
            last = stream.ReadObject();
        if (stream.ReadLong() < 0) RaiseFailure(kFieldFailure);
    }
    RObject* last = nullptr;
};

bool IsExpected(int16_t code) {
    switch (code) {
        case kFailClassIDNotRegistered:
        case kFailClassNameNotRegistered:
        case kFailStringTooLong:
        case kFailBadIndex:
        case kFailStreamPosition:
        case kFieldFailure:
            return true;
        default:
            return false;
    }
}

void RegisterIds() {
    RegisterClassId("FuzzPoint", 0x706E7420);   // 'pnt '
    RegisterClassId("FuzzBox", 0x626F7820);     // 'box '
    RegisterClassId("FuzzNobody", 0x6E6F6E65);  // 'none': a name without a creator
}

}  // namespace

REGISTER_CLASS(FuzzPoint)
REGISTER_CLASS(FuzzBox)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (RegisterIds(), true);
    (void)registered;
    // A memory stream of size 0 would take the length of a text.
    if (size == 0) return 0;
    RMemoryStream memory(const_cast<uint8_t*>(data), static_cast<int32_t>(size),
                         RStream::kReadable);
    RObjectStream stream(memory);
    ObjectReferenceTable table;
    CurrentObjectReferenceTable current(&table);
    for (int entry = 0; entry < 64 && !memory.AtEnd(); ++entry) {
        CatchFrame frame;
        try {
            stream.ReadObject();
        } catch (const FailureException& failure) {
            if (!IsExpected(failure.code)) __builtin_trap();
        }
    }
    while (!LiveObjects().empty()) delete *LiveObjects().begin();
    return 0;
}
