// An instance's block in tagged text: the input is one 'inpr' block with the node's and the
// 3D object's fields and the instance's own: the master's name ('ob  '), the URL ('ur  ')
// and its kind ('uK  '). The name resolves against a scene holding one master of that
// name; whatever reads writes again, and its text reads back into an instance that writes
// the same text. A copy writes the same text too, and the extension caches answer.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/text/TaggedText.h"
#include "fuzz/FuzzShaderFamily.h"
#include "fuzz/FuzzSupport.h"
#include "scene/masters/InstanciableBase.h"
#include "scene/masters/SceneFace.h"
#include "scene/tree/Instance.h"

namespace {

constexpr std::initializer_list<int16_t> kExpected = {-1, -5, -7, -36, -39, -108, 17001, 32000};

// A master that answers by its name and a box.
class TFuzzMaster final : public TInstanciableBase {
public:
    uint32_t GetTag() const override { return FourCharCode("fzm "); }
    int16_t GetIconID() override { return 0; }
    int32_t GetNbrUVSpace() override { return 2; }
    void GetUVSpace(int32_t, ShadingUVInfo* out) override { *out = ShadingUVInfo{}; }
    void GetBB(FixedBBox3* box) override {
        const FixedVector3 half{kFixedOne, kFixedOne, kFixedOne};
        box->SetSymmetric(&half);
    }
};

// A scene whose one master is found by any name the block gives.
class TFuzzScene final : public TSceneFace {
public:
    explicit TFuzzScene(TInstanciableBase* master) : master_(master) {}
    void RegisterSubtree(TTree*, MasterList*) override {}
    void UnregisterNode(TTree*) override {}
    void PassOnMove(TTree*) override {}
    bool HasAnimationData() override { return false; }
    TComponentInstance* GetTimeManager() override { return nullptr; }
    TChangeNotifier* GetNotifier() override { return &notifier_; }
    TTree* GetUniverse() override { return nullptr; }
    TInstanciableBase* GetNamedObject(const RString& name) override {
        master_->SetName(name);
        return master_;
    }

private:
    // Hands every notice on to the global sink.
    class Notifier final : public TChangeNotifier {};

    TInstanciableBase* master_;
    Notifier notifier_;
};

struct InstanceDeleter {
    void operator()(TInstance* instance) const { instance->DeleteTree(nullptr); }
};
using InstancePointer = std::unique_ptr<TInstance, InstanceDeleter>;

std::string Stored(TInstance& instance) {
    return WrittenText([&](RMemoryStream& stream) { instance.WriteTo(stream); });
}

InstancePointer ReadBack(std::string text, TSceneFace* scene) {
    RMemoryStream stream(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
    InstancePointer instance(CreatePrimitiveInstance());
    CatchFrame frame;
    instance->ReadAfterToken(stream);
    instance->SetScene(scene);
    return instance;
}

void Fail(const char* what, const std::string& first, const std::string& second) {
    std::fprintf(stderr, "%s:\n%s\nagainst:\n%s\n", what, first.c_str(), second.c_str());
    std::abort();
}

void CheckWrittenForm(TInstance& instance, TSceneFace* scene) {
    std::string text;
    Guarded(kExpected, [&] { text = Stored(instance); });
    if (text.empty()) return;
    InstancePointer again;
    Guarded(kExpected, [&] { again = ReadBack(text, scene); });
    if (again == nullptr) return;
    const std::string settled = Stored(*again);
    InstancePointer twice = ReadBack(settled, scene);
    if (Stored(*twice) != settled) Fail("read back", settled, Stored(*twice));
    InstancePointer copy(static_cast<TInstance*>(twice->Clone(1, nullptr)));
    if (Stored(*copy) != settled) Fail("copy", settled, Stored(*copy));
}

void Exercise(TInstance& instance) {
    Guarded(kExpected, [&] {
        const int key = 0;
        instance.GetIRCache(&key, 5);
        instance.GetFCache(&key);
        FixedBBox3 box;
        instance.GetBBox(box, 0);
        instance.UpdateBounds(true);
        instance.GetShadingFlags();
        ShadingUVInfo info{};
        instance.GetUVSpace(0, &info, 0);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartFuzzShading();
    FuzzText text(data, size);
    RMemoryStream& stream = text.Stream();
    uint32_t tag = 0;
    Guarded(kExpected, [&] { tag = TaggedText::GetToken(stream); });
    if (tag != TPrimitiveInstance::kTag) return 0;
    TFuzzMaster master;
    TFuzzScene scene(&master);
    InstancePointer instance(CreatePrimitiveInstance());
    Guarded(kExpected, [&] {
        instance->ReadFrom(stream);
        instance->SetScene(&scene);
    });
    CheckWrittenForm(*instance, &scene);
    Exercise(*instance);
    return 0;
}
