// Reading a whole scene file of 200,000 nodes (groups and instances) and 1,000 masters
// (stand-in spheres) through the host entry, beside building the same scene by calls (the
// reader's own cost is what it adds to the calls it makes), and beside skipping the same
// bytes value by value (the tagged text reader's share).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "fuzz/FuzzSceneStandIns.h"
#include "scene/files/SceneFileEntries.h"
#include "scene/masters/MasterFactory.h"
#include "scene/masters/Scene.h"
#include "scene/tree/Group.h"
#include "scene/tree/Instance.h"

namespace {

// A random but repeatable plan describes the scene as a flat list, and Build turns that list into
// a real scene by calls. SceneText builds one such scene, writes it to memory once and keeps the
// text. The read benchmark loads that text into a fresh scene per iteration, the second repeats
// Build, and the third only steps over the text's tags and values. Throughput is counted in
// planned nodes in all three, so their rates can be compared.
constexpr int kNodes = 200000;
constexpr int kMasters = 1000;
// One node in sixteen is a group; the rest are instances of the masters in turn.
constexpr int kGroupEvery = 16;
// More than the file needs.
constexpr int32_t kTextCapacity = 256 << 20;

struct NodePlan {
    int parent;  // index of an earlier group, -1 for the universe
    bool group;
    int master;
    FixedVector3 position;
};

// Entry 0 is the universe, the only node without a parent. Parents are drawn from the groups
// listed so far, so a parent always has a lower index than its child.
std::vector<NodePlan> Plan() {
    std::mt19937 random(31415);
    std::vector<NodePlan> plan{{-1, true, 0, {}}};
    std::vector<int> groups{0};
    for (int i = 1; i < kNodes; ++i) {
        // Nodes 16, 32, 48 and so on are groups: 12,499 of them besides the universe, which leaves
        // 187,500 instances.
        const bool group = i % kGroupEvery == 0;
        const int parent = groups[random() % groups.size()];
        // The raw values stay below 0x100000, which is 16.0 in 16.16 fixed point; z is negated, so
        // it runs from 0 down to just above -16.
        const FixedVector3 position{FixedNumber(static_cast<int32_t>(random() % 0x100000)),
                                    FixedNumber(static_cast<int32_t>(random() % 0x100000)),
                                    FixedNumber(-static_cast<int32_t>(random() % 0x100000))};
        // Groups get a master number too, but Build reads it only for instances. Node 1017, for
        // example, uses master 17.
        plan.push_back({parent, group, i % kMasters, position});
        if (group) groups.push_back(i);
    }
    return plan;
}

const RString255& Path() {
    static const RString255 path("C:\\bench\\scene.3dc");
    return path;
}

std::unique_ptr<TScene> Build(const std::vector<NodePlan>& plan) {
    StartFuzzSceneStandIns("bench-scene", {"PrimRenderer.so", "PrimRenderer.DTA", "TestPrims.so",
                                           "TestPrims.DTA"});
    auto scene = std::make_unique<TScene>();
    std::vector<TInstanciableBase*> masters;
    for (int i = 0; i < kMasters; ++i) {
        TInstanciableBase* master = CreateMasterByKind(FourCharCode("sp  "));
        master->SetName(RString255(("Sphere " + std::to_string(i)).c_str()));
        // Masters go in before any node, because the instances below are pointed at them.
        scene->InsertObject(master);
        masters.push_back(master);
    }
    std::vector<TTree*> nodes;
    nodes.reserve(plan.size());
    TGroup* universe = CreateGroup();
    universe->SetName(RString255("Universe"));
    scene->InstallUniverse(universe);
    nodes.push_back(universe);
    // nodes[i] is the node for plan[i]. Going in index order means that the parent looked up below
    // already exists.
    for (size_t i = 1; i < plan.size(); ++i) {
        const NodePlan& p = plan[i];
        TTree* node = p.group ? static_cast<TTree*>(CreateGroup()) : CreatePrimitiveInstance();
        if (!p.group)
            static_cast<TInstance*>(node)->SetInstanciable(masters[static_cast<size_t>(p.master)]);
        node->SetName(RString255(("Node " + std::to_string(i)).c_str()));
        TTransform placement;
        placement.SetPosition(p.position);
        node->SetTransform(placement);
        nodes[static_cast<size_t>(p.parent)]->InsertLast(node, nullptr);
        nodes.push_back(node);
    }
    return scene;
}

const std::string& SceneText() {
    static const std::string text = [] {
        std::unique_ptr<TScene> scene = Build(Plan());
        // A buffer of its own: an owned memory stream grows by small steps.
        std::string buffer(kTextCapacity, '\0');
        // The stream writes straight into the string's 256 MiB, and its final offset is the length
        // of the text, to which the string is then cut.
        RMemoryStream stream(buffer.data(), kTextCapacity, RStream::kWritable);
        CatchFrame frame;
        JXXSceneDoWrite(scene.get(), scene->GetUniverse(), stream, nullptr, 1, Path(), 4, 0, 0);
        buffer.resize(static_cast<size_t>(stream.GetOffset()));
        return buffer;
    }();
    return text;
}

// Freeing a scene of 200,000 nodes would otherwise weigh on the result, so the timer stops around
// it.
void Delete(benchmark::State& state, std::unique_ptr<TScene>& scene) {
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
}

void BM_SceneFileRead(benchmark::State& state) {
    // A copy made before the loop, so that generating and copying the text both stay out of the
    // measurement.
    std::string text = SceneText();
    CatchFrame frame;
    for (auto _ : state) {
        RMemoryStream stream(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
        auto scene = std::make_unique<TScene>();
        JXXSceneDoRead(scene.get(), stream, Path());
        // A read that stopped early would look fast. The finished scene must hold exactly the
        // 1,000 masters, or the run is marked as failed.
        if (scene->GetNbObjects() != kMasters) state.SkipWithError("the scene did not read");
        Delete(state, scene);
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SceneFileRead)->Unit(benchmark::kMillisecond);

void BM_SceneFileBaselineBuiltByCalls(benchmark::State& state) {
    const std::vector<NodePlan> plan = Plan();
    for (auto _ : state) {
        std::unique_ptr<TScene> scene = Build(plan);
        Delete(state, scene);
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_SceneFileBaselineBuiltByCalls)->Unit(benchmark::kMillisecond);

void BM_SceneFileBaselineSkipValue(benchmark::State& state) {
    std::string text = SceneText();
    CatchFrame frame;
    for (auto _ : state) {
        RMemoryStream stream(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
        // The tag's value is never looked at. A token and its value are consumed in turn, since
        // the next ReadTagToken expects to stand just after a complete value.
        uint32_t tag = 0;
        while (TaggedText::ReadTagToken(stream, tag) != TaggedText::TokenKind::kEndOfData)
            TaggedText::SkipValue(stream);
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SceneFileBaselineSkipValue)->Unit(benchmark::kMillisecond);

}  // namespace
