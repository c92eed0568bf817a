// The tree iterator over a scene-sized tree of 100,000 nodes, beside a plain recursive walk
// of the same links: the iterator's cost is its resumable state and its per-node tests.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "scene/tree/TreeBase.h"
#include "scene/tree/TreeIterator.h"

namespace {

constexpr int kNodes = 100000;

// Each node under an earlier one chosen at random, as groups of a large scene nest. Both
// walks go over this one tree, so that they meet the same nodes at the same addresses.
TTreeBase* BuildTree() {
    std::mt19937 random(12345);
    std::vector<TTreeBase*> nodes{new TTreeBase};
    nodes.reserve(kNodes);
    for (int i = 1; i < kNodes; ++i) {
        auto* node = new TTreeBase;
        node->SetUserNumber(i);
        nodes[random() % nodes.size()]->InsertLast(node, nullptr);
        nodes.push_back(node);
    }
    return nodes.front();
}

TTreeBase* SharedTree() {
    static TTreeBase* const root = BuildTree();
    return root;
}

int64_t PlainWalk(const TTreeBase* node) {
    int64_t sum = node->GetUserNumber();
    for (const TTreeBase* child = node->GetFirstChild(); child; child = child->GetRightSibling())
        sum += PlainWalk(child);
    return sum;
}

void BM_TreeIterator(benchmark::State& state) {
    TTreeBase* root = SharedTree();
    TreeIterator iterator;
    for (auto _ : state) {
        int64_t sum = 0;
        iterator.Start(root);
        for (TTreeBase* node = iterator.First(); node != nullptr; node = iterator.Next())
            sum += node->GetUserNumber();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_TreeIterator);

void BM_TreeIteratorBaselineRecursiveWalk(benchmark::State& state) {
    TTreeBase* root = SharedTree();
    for (auto _ : state) benchmark::DoNotOptimize(PlainWalk(root));
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_TreeIteratorBaselineRecursiveWalk);

}  // namespace
