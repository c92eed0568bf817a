// A tree of 10,000 primitive instances of 100 masters cloned whole: with one clone map,
// so that the copies of one master's instances share one copied master, beside the same
// tree cloned without a map, each copy keeping the master of its source. Both clone the
// same nodes; the map adds the lookups and the 100 copied masters.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/icons/RIconCache.h"
#include "platform/palette/ScreenPalette.h"
#include "scene/masters/InstanciableBase.h"
#include "scene/tree/Group.h"
#include "scene/tree/Instance.h"
#include "scene/tree/NodeLists.h"

namespace {

constexpr int kMasters = 100;
constexpr int kInstances = 10000;

class BenchMaster final : public TInstanciableBase {
public:
    uint32_t GetTag() const override { return FourCharCode("bnch"); }
    TInstanciableBase* Clone(int32_t mode) override {
        auto copy = std::make_unique<BenchMaster>();
        CopyDataTo(mode, copy.get());
        return copy.release();
    }
};

struct Scene {
    TGroup* root = nullptr;
    std::vector<std::unique_ptr<BenchMaster>> masters;
};

// The instances, in 100 groups of 100, take the masters in turn, so that a copy meets
// every master again and again.
Scene& SharedScene() {
    static Scene* const scene = [] {
        // New groups put their pictures in the icon cache, which needs the screen.
        InitScreenGraphics();
        auto* s = new Scene;
        for (int m = 0; m < kMasters; ++m) s->masters.push_back(std::make_unique<BenchMaster>());
        s->root = CreateGroup();
        TGroup* group = nullptr;
        for (int i = 0; i < kInstances; ++i) {
            if (i % 100 == 0) {
                group = CreateGroup();
                s->root->InsertLast(group, nullptr);
            }
            TPrimitiveInstance* instance = CreatePrimitiveInstance();
            instance->SetInstanciable(s->masters[i % kMasters].get());
            group->InsertLast(instance, nullptr);
        }
        FreeIconCache();
        return s;
    }();
    return *scene;
}

void DeleteCopies(TTreeBase* copy, std::vector<TInstanciableBase*>& masters) {
    copy->DeleteTree(nullptr);
    for (TInstanciableBase* master : masters) delete master;
    masters.clear();
}

void BM_CloneTreeWithCloneMap(benchmark::State& state) {
    Scene& scene = SharedScene();
    std::vector<TInstanciableBase*> copied;
    for (auto _ : state) {
        CloneMap map;
        TTreeBase* copy = scene.root->CloneTree(1, &map, nullptr);
        state.PauseTiming();
        for (const auto& master : scene.masters)
            copied.push_back(static_cast<TInstanciableBase*>(map.Find(master.get())));
        DeleteCopies(copy, copied);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}
BENCHMARK(BM_CloneTreeWithCloneMap)->Unit(benchmark::kMillisecond);

void BM_CloneTreeBaselineWithoutMap(benchmark::State& state) {
    Scene& scene = SharedScene();
    std::vector<TInstanciableBase*> none;
    for (auto _ : state) {
        TTreeBase* copy = scene.root->CloneTree(1, nullptr, nullptr);
        state.PauseTiming();
        DeleteCopies(copy, none);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}
BENCHMARK(BM_CloneTreeBaselineWithoutMap)->Unit(benchmark::kMillisecond);

}  // namespace
