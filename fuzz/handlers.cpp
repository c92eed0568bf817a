// The stored forms of event handlers and behaviours: a handler read directly, or any
// object entry, which may be a handler whose behaviour list holds behaviours, other
// objects, further handlers and back-references. Only the failures of damaged streams may
// come out; whatever the reading made is freed with the handler or by the reader, which a
// leak or a double free would show.
#include <cstddef>
#include <cstdint>

#include "foundation/events/RBehavior.h"
#include "foundation/events/REventHandler.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/objects/RObjectStream.h"
#include "foundation/streams/RMemoryStream.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr std::initializer_list<int16_t> kExpected = {
    kFailClassIDNotRegistered, kFailClassNameNotRegistered, kFailStringTooLong, kFailBadIndex,
    kFailStreamPosition};

class FuzzBehavior : public RBehavior {};
class FuzzHandler : public REventHandler {};
class FuzzOther : public RObject {
public:
    void ReadFrom(RObjectStream& stream) override { value = stream.ReadShort(); }
    int16_t value = 0;
};

void RegisterIds() {
    RegisterClassId("FuzzBehavior", 0x62656876);  // 'behv'
    RegisterClassId("FuzzHandler", 0x686E646C);   // 'hndl'
    RegisterClassId("FuzzOther", 0x6F746872);     // 'othr'
}

// The chain must end, and every behaviour in it must name the handler as its owner.
void WalkChain(REventHandler& handler) {
    int32_t steps = 0;
    for (RBehavior* behavior = handler.GetFirstBehavior(); behavior != nullptr;
         behavior = behavior->GetNextBehavior())
        if (++steps > 65536 || behavior->GetOwner() != &handler) __builtin_trap();
    handler.GetNextIdleTime();
    handler.FindBehavior(0x62656876);
}

}  // namespace

REGISTER_CLASS(FuzzBehavior)
REGISTER_CLASS(FuzzHandler)
REGISTER_CLASS(FuzzOther)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (RegisterIds(), true);
    (void)registered;
    // A memory stream of size 0 would take the length of a text.
    if (size < 2) return 0;
    RMemoryStream memory(const_cast<uint8_t*>(data + 1), static_cast<int32_t>(size - 1),
                         RStream::kReadable);
    RObjectStream stream(memory);
    ObjectReferenceTable table;
    CurrentObjectReferenceTable current(&table);
    if ((data[0] & 1) == 0) {
        FuzzHandler handler;
        Guarded(kExpected, [&] { handler.ReadFrom(stream); });
        WalkChain(handler);
        return 0;
    }
    RObject* object = nullptr;
    Guarded(kExpected, [&] { object = stream.ReadObject(); });
    if (auto* handler = dynamic_cast<REventHandler*>(object)) WalkChain(*handler);
    delete object;
    return 0;
}
