// Every world transform of a scene of 100 groups of 100 box nodes, read after one group
// moved: the nodes' cached world transforms (the moved group's subtree recomputed, the
// rest kept) beside a plain loop that composes every node's chain anew from stored
// matrices in double precision. Both read the nodes in the same order and sum the same
// coordinate.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/icons/RIconCache.h"
#include "platform/palette/ScreenPalette.h"
#include "scene/transform/Transform.h"
#include "scene/tree/BoxNode.h"
#include "scene/tree/Group.h"

namespace {

constexpr int kGroups = 100;
constexpr int kNodesPerGroup = 100;
constexpr int kNodes = 1 + kGroups + kGroups * kNodesPerGroup;

FixedNumber Fixed(double value) {
    return FixedNumber(static_cast<int32_t>(std::lround(value * 65536)));
}

// Node i's place: a turn about z and a step that differ from node to node.
void Place(TTransform& transform, int i) {
    transform.SetAngles(Fixed(i % 360), Fixed(0), Fixed((i * 7) % 90), true);
    transform.SetPosition({Fixed(i % 17), Fixed(-(i % 5)), Fixed(i % 3)});
    transform.SetScale(Fixed(i % 4 == 0 ? 2.0 : 1.0));
}

// A placement in double precision: p -> m p + t.
struct Affine {
    double m[3][3];
    double t[3];
};

Affine ToAffine(const TTransform& transform) {
    Affine a{};
    const FixedMatrix3& r = transform.GetRotation();
    const double scale = transform.GetScale().raw / 65536.0;
    const FixedVector3 position = transform.GetPosition();
    const double p[3] = {position.x.raw / 65536.0, position.y.raw / 65536.0,
                         position.z.raw / 65536.0};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            a.m[row][column] = scale * r.m[row][column].raw / 65536.0;
        a.t[row] = p[row];
    }
    return a;
}

// outer applied after inner.
Affine Compose(const Affine& outer, const Affine& inner) {
    Affine c{};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            c.m[row][column] = outer.m[row][0] * inner.m[0][column] +
                               outer.m[row][1] * inner.m[1][column] +
                               outer.m[row][2] * inner.m[2][column];
        c.t[row] = outer.m[row][0] * inner.t[0] + outer.m[row][1] * inner.t[1] +
                   outer.m[row][2] * inner.t[2] + outer.t[row];
    }
    return c;
}

struct Scene {
    TGroup* root = nullptr;
    std::vector<TGroup*> groups;
    // Every node, the root first, then each group followed by its box nodes.
    std::vector<TTree*> nodes;
};

Scene& SharedScene() {
    static Scene* const scene = [] {
        // New groups put their pictures in the icon cache, which needs the screen.
        InitScreenGraphics();
        auto* s = new Scene;
        s->root = CreateGroup();
        s->nodes.push_back(s->root);
        for (int g = 0; g < kGroups; ++g) {
            TGroup* group = CreateGroup();
            s->root->InsertLast(group, nullptr);
            s->groups.push_back(group);
            s->nodes.push_back(group);
            for (int n = 0; n < kNodesPerGroup; ++n) {
                TBoxNode* node = CreateBoxNode();
                group->InsertLast(node, nullptr);
                s->nodes.push_back(node);
            }
        }
        for (size_t i = 0; i < s->nodes.size(); ++i) {
            TTransform transform;
            Place(transform, static_cast<int>(i));
            s->nodes[i]->SetTransform(transform);
        }
        FreeIconCache();
        return s;
    }();
    return *scene;
}

// The moved group's two places, taken in turn.
struct Moves {
    Moves() {
        Place(places[0], 1);
        Place(places[1], 2);
    }
    const TTransform& Next() { return places[++step & 1]; }
    TTransform places[2];
    int step = 0;
};

void BM_WorldTransformsCached(benchmark::State& state) {
    Scene& scene = SharedScene();
    Moves moves;
    for (auto _ : state) {
        scene.groups[kGroups / 2]->SetTransform(moves.Next());
        int64_t sum = 0;
        for (TTree* node : scene.nodes) sum += node->GetGlobalTransform().GetPosition().x.raw;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_WorldTransformsCached);

void BM_WorldTransformsBaselineDoubleChains(benchmark::State& state) {
    Scene& scene = SharedScene();
    Moves moves;
    for (auto _ : state) {
        scene.groups[kGroups / 2]->SetTransform(moves.Next());
        double sum = 0;
        for (TTree* node : scene.nodes) {
            Affine world = ToAffine(node->GetStoredLocalTransform());
            for (TTree* p = node->GetParentNode(); p != nullptr; p = p->GetParentNode())
                world = Compose(ToAffine(p->GetStoredLocalTransform()), world);
            sum += world.t[0];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_WorldTransformsBaselineDoubleChains);

}  // namespace
