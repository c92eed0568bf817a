/*
 * Gives a COM deformer a table of functions through which it pulls records from a host iterator.
 * Apart from SinkQueryInterface, a slot turns the face pointer back into the sink with FromCOM and
 * works on that sink's state. Calls into the iterator run inside RunHostEntry, because extension
 * frames lie below them.
 */
#include "scene/deformers/COMDeformerSink.h"

#include <type_traits>

#include "foundation/failure/ExtensionBoundary.h"

namespace {

constexpr int32_t kOK = 0;
constexpr auto kNotImplemented = static_cast<int32_t>(0x80004001);

int32_t SinkQueryInterface(KVDeformerSink*, const KVGuid*, void** object) {
    if (object != nullptr) *object = nullptr;
    return kNotImplemented;
}

uint32_t SinkAddRef(KVDeformerSink* self) {
    return TCOMDeformerSink::FromCOM(self)->AddRef();
}

uint32_t SinkRelease(KVDeformerSink* self) {
    return TCOMDeformerSink::FromCOM(self)->Release();
}

int32_t SinkNext(KVDeformerSink* self, uint32_t count, void** element, uint32_t*) {
    RIterator* iterator = TCOMDeformerSink::FromCOM(self)->GetIterator();
    // A call serves exactly one element; a request for two answers kNotImplemented and leaves
    // element unwritten.
    if (count != 1 || iterator == nullptr || element == nullptr) return kNotImplemented;
    RunHostEntry([&] { *element = iterator->Next(); });
    return kOK;
}

int32_t SinkReset(KVDeformerSink* self) {
    if (RIterator* iterator = TCOMDeformerSink::FromCOM(self)->GetIterator())
        RunHostEntry([&] { iterator->Reset(); });
    return kOK;
}

void* SinkGetInfo(KVDeformerSink* self, int32_t selector) {
    void* info = nullptr;
    if (RIterator* iterator = TCOMDeformerSink::FromCOM(self)->GetIterator())
        RunHostEntry([&] { info = iterator->GetInfo(selector); });
    return info;
}

int32_t SinkSetIterator(KVDeformerSink* self, void* iterator) {
    TCOMDeformerSink::FromCOM(self)->SetIterator(static_cast<RIterator*>(iterator));
    return kOK;
}

void* SinkGetIterator(KVDeformerSink* self) {
    return TCOMDeformerSink::FromCOM(self)->GetIterator();
}

// Filled by position, so the order must follow the members of KVDeformerSinkVtbl.
constexpr KVDeformerSinkVtbl kSinkSlots = {
    SinkQueryInterface, SinkAddRef,  SinkRelease,     SinkNext,
    SinkReset,          SinkGetInfo, SinkSetIterator, SinkGetIterator,
};

}  // namespace

TCOMDeformerSink::TCOMDeformerSink(RIterator* iterator) : face_{&kSinkSlots}, iterator_(iterator) {
    // The cast in FromCOM needs a standard-layout class with face_ first; adding a virtual
    // function, for example, stops the build here.
    static_assert(std::is_standard_layout_v<TCOMDeformerSink>);
}

TCOMDeformerSink* TCOMDeformerSink::FromCOM(KVDeformerSink* face) {
    return reinterpret_cast<TCOMDeformerSink*>(face);
}
