// An external primitive's block in tagged text, as a scene file stores it: the block's tag
// is the master's kind, made by the master factory (the C test sphere 'sp  ', the
// shapeless 'noth', the COM box 'cprm', or a kind no extension provides), with the
// component's parameters inline (the older form) or under 'prim', mixed with the master's
// own fields. Whatever reads is written in both forms (the older one only with a
// component); each text reads back into a fresh master of the kind that writes the same
// text again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/FuzzSceneStandIns.h"
#include "fuzz/FuzzSupport.h"
#include "scene/masters/MasterFactory.h"
#include "scene/primitives/ExternalPrim.h"

namespace {

constexpr std::initializer_list<int16_t> kExpected = {-1,   -5,   -7,    -36,  -39,
                                                      -108, 1032, 17001, 32000};

// The program's folder holds the primitive renderers and the test primitives.
void SetUpOnce() {
    StartFuzzSceneStandIns("fuzz-prims", {"PrimRenderer.so", "PrimRenderer.DTA", "TestPrims.so",
                                          "TestPrims.DTA", "TestPrimsCom.so"});
}

std::string Written(TInstanciableBase& master, int16_t version) {
    const int16_t saved = gTaggedTextVersion;
    gTaggedTextVersion = version;
    std::string text = WrittenText([&](RMemoryStream& out) { master.WriteTo(out); });
    gTaggedTextVersion = saved;
    return text;
}

// The master of the block's tag, read from its text; none when the factory makes none.
std::unique_ptr<TInstanciableBase> ReadMaster(RStream& stream) {
    uint32_t kind = 0;
    if (TaggedText::ReadTagToken(stream, kind) != TaggedText::TokenKind::kWord) return nullptr;
    std::unique_ptr<TInstanciableBase> master(CreateMasterByKind(kind));
    if (master != nullptr) master->ReadFrom(stream);
    return master;
}

void CheckRoundTrip(TInstanciableBase& master, int16_t version) {
    std::string text = Written(master, version);
    RMemoryStream stream(reinterpret_cast<uint8_t*>(text.data()), static_cast<int32_t>(text.size()),
                         RStream::kReadable);
    std::unique_ptr<TInstanciableBase> again;
    {
        CatchFrame frame;
        const int16_t saved = gTaggedTextVersion;
        gTaggedTextVersion = version;
        again = ReadMaster(stream);
        gTaggedTextVersion = saved;
    }
    if (again == nullptr || Written(*again, version) != text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpOnce();
    FuzzText text(data, size);
    std::unique_ptr<TInstanciableBase> master;
    Guarded(kExpected, [&] { master = ReadMaster(text.Stream()); });
    if (master == nullptr) return 0;
    CheckRoundTrip(*master, 4);
    // The older form cannot say that a master has no component.
    if (master->GetComponent() != nullptr) CheckRoundTrip(*master, 3);
    return 0;
}
