// Reading a scene tree of 10,000 nodes (groups, instances, cameras and lights, these two
// through the stand-in extensions) from its node blocks, beside building the same tree by
// calls (the reader's own cost is what it adds to the calls it makes), and beside skipping
// the same text value by value (the tagged text reader's share).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "fuzz/FuzzSceneStandIns.h"
#include "scene/cameras/Camera.h"
#include "scene/cameras/CameraComponent.h"
#include "scene/lights/Light.h"
#include "scene/tree/Group.h"
#include "scene/tree/Instance.h"

namespace {

constexpr int kNodes = 10000;
// One node in eight is a group, one in fifty a camera and one in fifty a light; the rest
// are instances.
constexpr int kGroupEvery = 8;
constexpr int kCameraEvery = 50;
constexpr int kLightEvery = 50;

enum class Kind { kGroup, kInstance, kCamera, kLight };

const char* NameOf(Kind kind) {
    switch (kind) {
        case Kind::kGroup:
            return "Group ";
        case Kind::kCamera:
            return "Camera ";
        case Kind::kLight:
            return "Light ";
        default:
            return "Object ";
    }
}

// What each node of the tree is, in the order the writer meets them as built below.
struct NodePlan {
    int parent;  // index of an earlier group, -1 for the root
    Kind kind;
    std::string name;
    FixedVector3 position;
};

std::vector<NodePlan> Plan() {
    std::mt19937 random(2718);
    std::vector<NodePlan> plan{{-1, Kind::kGroup, "Universe", {}}};
    std::vector<int> groups{0};
    for (int i = 1; i < kNodes; ++i) {
        const Kind kind = i % kGroupEvery == 0    ? Kind::kGroup
                          : i % kCameraEvery == 1 ? Kind::kCamera
                          : i % kLightEvery == 3  ? Kind::kLight
                                                  : Kind::kInstance;
        const int parent = groups[random() % groups.size()];
        const FixedVector3 position{FixedNumber(static_cast<int32_t>(random() % 0x100000)),
                                    FixedNumber(static_cast<int32_t>(random() % 0x100000)),
                                    FixedNumber(-static_cast<int32_t>(random() % 0x100000))};
        plan.push_back({parent, kind, NameOf(kind) + std::to_string(i), position});
        if (kind == Kind::kGroup) groups.push_back(i);
    }
    return plan;
}

// Groups take their icons from the program's resources; cameras and lights their
// components from the stand-ins.
void StartStandIns() {
    StartFuzzSceneStandIns("bench-nodes", {"PrimRenderer.so", "PrimRenderer.DTA", "TestCameras.so",
                                           "TestCameras.DTA", "TestLights.so", "TestLights.DTA"});
}

TTree* NewNode(Kind kind) {
    switch (kind) {
        case Kind::kGroup:
            return CreateGroup();
        case Kind::kCamera: {
            auto* camera = new TCamera;
            std::unique_ptr<TComponentInstance> pinhole(
                GetComponentRegistry()->CreateInstance(FourCharCode("came"), FourCharCode("coni")));
            camera->SetCameraComponent(dynamic_cast<TCameraComponent*>(pinhole.get()));
            return camera;
        }
        case Kind::kLight:
            return TLight::CreateLight(FourCharCode("spot"));
        default:
            return CreatePrimitiveInstance();
    }
}

TGroup* Build(const std::vector<NodePlan>& plan) {
    StartStandIns();
    std::vector<TTree*> nodes;
    nodes.reserve(plan.size());
    for (const NodePlan& p : plan) {
        TTree* node = NewNode(p.kind);
        node->SetName(RString255(p.name.c_str()));
        TTransform placement;
        placement.SetPosition(p.position);
        node->SetTransform(placement);
        if (p.parent >= 0) nodes[static_cast<size_t>(p.parent)]->InsertLast(node, nullptr);
        nodes.push_back(node);
    }
    return static_cast<TGroup*>(nodes.front());
}

const std::string& TreeText() {
    static const std::string text = [] {
        TGroup* root = Build(Plan());
        RMemoryStream stream;
        root->WriteTo(stream);
        root->DeleteTree(nullptr);
        std::string written(static_cast<size_t>(stream.GetOffset()), '\0');
        stream.SetPosition(0, RStream::kFromStart);
        stream.Read(written.data(), static_cast<int32_t>(written.size()));
        return written;
    }();
    return text;
}

void Delete(benchmark::State& state, TGroup* root) {
    state.PauseTiming();
    root->DeleteTree(nullptr);
    state.ResumeTiming();
}

void BM_NodeBlocksRead(benchmark::State& state) {
    std::string text = TreeText();
    CatchFrame frame;
    for (auto _ : state) {
        RMemoryStream stream(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
        TGroup* root = CreateGroup();
        root->ReadAfterToken(stream);
        if (root->GetFirstChild() == nullptr) state.SkipWithError("the tree did not read");
        Delete(state, root);
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_NodeBlocksRead)->Unit(benchmark::kMillisecond);

void BM_NodeBlocksBaselineBuiltByCalls(benchmark::State& state) {
    const std::vector<NodePlan> plan = Plan();
    for (auto _ : state) Delete(state, Build(plan));
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_NodeBlocksBaselineBuiltByCalls)->Unit(benchmark::kMillisecond);

void BM_NodeBlocksBaselineSkipValue(benchmark::State& state) {
    std::string text = TreeText();
    CatchFrame frame;
    for (auto _ : state) {
        RMemoryStream stream(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
        TaggedText::GetToken(stream);
        TaggedText::SkipValue(stream);
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_NodeBlocksBaselineSkipValue)->Unit(benchmark::kMillisecond);

}  // namespace
