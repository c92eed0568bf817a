// Reading a scene tree of 10,000 nodes from its node blocks, beside building the same tree
// by calls (the reader's own cost is what it adds to the calls it makes), and beside
// skipping the same text value by value (the tagged text reader's share).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "scene/tree/Group.h"
#include "scene/tree/Instance.h"

namespace {

constexpr int kNodes = 10000;
// One node in eight is a group; the rest are instances.
constexpr int kGroupEvery = 8;

// What each node of the tree is, in the order the writer meets them as built below.
struct NodePlan {
    int parent;  // index of an earlier group, -1 for the root
    bool group;
    std::string name;
    FixedVector3 position;
};

std::vector<NodePlan> Plan() {
    std::mt19937 random(2718);
    std::vector<NodePlan> plan{{-1, true, "Universe", {}}};
    std::vector<int> groups{0};
    for (int i = 1; i < kNodes; ++i) {
        const bool group = i % kGroupEvery == 0;
        const int parent = groups[random() % groups.size()];
        const FixedVector3 position{FixedNumber(static_cast<int32_t>(random() % 0x100000)),
                                    FixedNumber(static_cast<int32_t>(random() % 0x100000)),
                                    FixedNumber(-static_cast<int32_t>(random() % 0x100000))};
        plan.push_back({parent, group, (group ? "Group " : "Object ") + std::to_string(i), position});
        if (group) groups.push_back(i);
    }
    return plan;
}

// Groups take their icon from the program's resources, which stay open for the run.
void OpenProgramResources() {
    static RResourceFile* const data = [] {
        RResourceFile* file = OpenResourceFile(VELMORA_DATA_FILE);
        SetCurrentResourceFile(file);
        return file;
    }();
    benchmark::DoNotOptimize(data);
}

TGroup* Build(const std::vector<NodePlan>& plan) {
    OpenProgramResources();
    std::vector<TTree*> nodes;
    nodes.reserve(plan.size());
    for (const NodePlan& p : plan) {
        TTree* node = p.group ? static_cast<TTree*>(CreateGroup()) : CreatePrimitiveInstance();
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
