// The render environment's AtmosphericLocal with three volumetric lights over a million
// segments, beside a plain double-precision loop that maps the same segments into the same
// lights' frames, clips them to the lights' boxes, orders the pieces and calls the same
// lights' volume and effect entries directly, through pointers as a library's entries are
// reached, without the host's call wrapper.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "fuzz/FuzzSceneStandIns.h"
#include "render/environment/RenderEnvironment.h"
#include "scene/lights/Light.h"
#include "scene/lights/LightComponent.h"
#include "scene/masters/SceneFace.h"
#include "scene/transform/Transform.h"

namespace {

constexpr int kSegments = 1000000;
// Fixed-point values have 16 fraction bits, so dividing a raw value by this gives the real number.
constexpr double kOne = 65536.0;

// A scene that is only its lights.
class LightsOnly final : public TSceneFace {
public:
    // The tree operations do nothing and the queries answer false or null, which leaves the light
    // list as the scene's sole content.
    void RegisterSubtree(TTree*, MasterList*) override {}
    void UnregisterNode(TTree*) override {}
    void PassOnMove(TTree*) override {}
    bool HasAnimationData() override { return false; }
    TComponentInstance* GetTimeManager() override { return nullptr; }
    TChangeNotifier* GetNotifier() override { return nullptr; }
    TTree* GetUniverse() override { return nullptr; }
    int32_t CountLights() override { return static_cast<int32_t>(lights.size()); }
    // The index counts from 0 and is not checked, so it must stay below CountLights.
    TTree* GetLightAt(int32_t i) override { return lights[static_cast<size_t>(i)]; }

    std::vector<TTree*> lights;
};

// Truncates toward zero: 0.5 becomes raw 32768 and -1.5 becomes -98304. The value must lie from
// -32768 to just under 32768 to fit the raw integer.
FixedNumber Fixed(double value) {
    return FixedNumber(static_cast<int32_t>(value * kOne));
}

struct Setup {
    Setup() {
        StartFuzzSceneStandIns("bench-atmosphere", {"TestLights.so", "TestLights.DTA"});
        const double places[3][3] = {{-1.0, 0.0, 0.0}, {0.5, 0.5, 0.0}, {1.5, -0.5, 0.5}};
        for (const auto& place : places) {
            TLight* light = TLight::CreateLight(FourCharCode("volu"));
            TTransform transform;
            transform.SetPosition({Fixed(place[0]), Fixed(place[1]), Fixed(place[2])});
            light->SetTransform(transform);
            // The same light goes into both lists: the environment reaches it through the scene
            // and the plain loop through this vector, so both work on identical lights.
            lights.push_back(light);
            scene.lights.push_back(light);
        }
        // The fixed seed repeats the same segments in each run of a given library, and the braces
        // below draw x, y and z in that order.
        std::mt19937 random(1618);
        std::uniform_real_distribution<double> coordinate(-4.0, 4.0);
        for (int i = 0; i < kSegments; ++i) {
            FixedVector3 a{Fixed(coordinate(random)), Fixed(coordinate(random)),
                           Fixed(coordinate(random))};
            FixedVector3 b{Fixed(coordinate(random)), Fixed(coordinate(random)),
                           Fixed(coordinate(random))};
            segments.emplace_back(a, b);
        }
    }

    LightsOnly scene;
    std::vector<TLight*> lights;
    std::vector<std::pair<FixedVector3, FixedVector3>> segments;
};

// Built on first use, before a timed loop starts, and then shared, so that both benchmarks see the
// same million segments.
Setup& Shared() {
    static Setup setup;
    return setup;
}

void BM_AtmosphericLocal(benchmark::State& state) {
    Setup& setup = Shared();
    auto* environment = new TRenderEnvironment(&setup.scene, nullptr, false);
    KVRenderEnvironment* object = environment->GetRendererObject();
    for (auto _ : state) {
        // The colour starts from zero in each iteration and is carried from segment to segment;
        // the plain loop does the same.
        ColorValue colour{};
        for (const auto& [a, b] : setup.segments)
            object->lpVtbl->AtmosphericLocal(object, &a, &b, &colour);
        benchmark::DoNotOptimize(colour);
    }
    state.SetItemsProcessed(state.iterations() * kSegments);
    // The environment is let go through its reference, not with delete.
    environment->ReleaseOwnReference();
}

// The same work written plainly: each light's entries and data, its frame as a double
// matrix and offset.
struct PlainLight {
    XLightGetVolumeProc getVolume;
    XLightVolumetricEffectProc volumetricEffect;
    void* data;
    double rows[3][3];
    double offset[3];  // local = rows * world + offset
};

void BM_PlainVolumeLoop(benchmark::State& state) {
    Setup& setup = Shared();
    std::vector<PlainLight> lights;
    for (TLight* light : setup.lights) {
        const TTransform& global = light->GetGlobalTransform();
        TLightComponent* component = light->GetLightComponent();
        // The cast yields null when the component's entries are of another kind; the benchmark
        // then ends with an error before calling through them.
        const auto* entries = dynamic_cast<const TLightEntries*>(component->GetEntries());
        if (entries == nullptr) {
            state.SkipWithError("the volume light has no entry table");
            return;
        }
        PlainLight plain{reinterpret_cast<XLightGetVolumeProc>(entries->getVolume),
                         reinterpret_cast<XLightVolumetricEffectProc>(entries->volumetricEffect),
                         component->GetData(),
                         {},
                         {}};
        // Hides the pointers' values from the optimizer, so the calls in the timed loop stay
        // indirect.
        benchmark::DoNotOptimize(plain.getVolume);
        benchmark::DoNotOptimize(plain.volumetricEffect);
        // Mapping the three unit axes gives the matrix column by column: the image of the x axis
        // fills column 0 of the three rows.
        const FixedVector3 axes[3] = {{Fixed(1), 0, 0}, {0, Fixed(1), 0}, {0, 0, Fixed(1)}};
        const double scale = global.GetScale().raw / kOne;
        const FixedVector3 hot = global.GetHotPoint();
        const double hotScaled[3] = {hot.x.raw / kOne * scale, hot.y.raw / kOne * scale,
                                     hot.z.raw / kOne * scale};
        for (int column = 0; column < 3; ++column) {
            // The inverse direction map divides by the scale, which the frame folds away.
            const FixedVector3 turned = global.InverseMapDirection(axes[column]);
            // With a scale of 2 a unit axis comes back 0.5 long, and multiplying by 2 restores its
            // length of 1.
            plain.rows[0][column] = turned.x.raw / kOne * scale;
            plain.rows[1][column] = turned.y.raw / kOne * scale;
            plain.rows[2][column] = turned.z.raw / kOne * scale;
        }
        const FixedVector3 position = global.GetPosition();
        const double p[3] = {position.x.raw / kOne, position.y.raw / kOne, position.z.raw / kOne};
        // Expands rows * (world - position) + hot point into a single constant. With identity
        // rows, a zero hot point and x position -1 the offset is 1, so world x = -1 lands on local
        // 0.
        for (int row = 0; row < 3; ++row)
            plain.offset[row] = hotScaled[row] - (plain.rows[row][0] * p[0] +
                                                  plain.rows[row][1] * p[1] +
                                                  plain.rows[row][2] * p[2]);
        lights.push_back(plain);
    }
    struct Piece {
        // Points into lights, which is complete before the timed loop, so no growth of the vector
        // can move the target.
        const PlainLight* light;
        double key;
        FixedVector3 entry, exit;
    };
    for (auto _ : state) {
        ColorValue colour{};
        for (const auto& [a, b] : setup.segments) {
            // Three slots are enough because the setup makes three lights and each adds at most
            // one piece; more lights need a larger array.
            Piece pieces[3];
            int count = 0;
            const double wa[3] = {a.x.raw / kOne, a.y.raw / kOne, a.z.raw / kOne};
            const double wb[3] = {b.x.raw / kOne, b.y.raw / kOne, b.z.raw / kOne};
            for (const PlainLight& light : lights) {
                FixedBBox3 box;
                // A light that reports no volume contributes nothing to the segment.
                if (!light.getVolume(light.data, &box)) continue;
                double la[3], d[3];
                for (int r = 0; r < 3; ++r) {
                    la[r] = light.rows[r][0] * wa[0] + light.rows[r][1] * wa[1] +
                            light.rows[r][2] * wa[2] + light.offset[r];
                    const double lb = light.rows[r][0] * wb[0] + light.rows[r][1] * wb[1] +
                                      light.rows[r][2] * wb[2] + light.offset[r];
                    // The segment becomes la + t * d, with t = 0 at a and t = 1 at b, so the
                    // clipping below works on t alone.
                    d[r] = lb - la[r];
                }
                const double low[3] = {box.min.x.raw / kOne, box.min.y.raw / kOne,
                                       box.min.z.raw / kOne};
                const double high[3] = {box.max.x.raw / kOne, box.max.y.raw / kOne,
                                        box.max.z.raw / kOne};
                // Starting from 0 and 1 keeps the clipped piece within the segment itself.
                double entry = 0.0, exit = 1.0;
                bool missed = false;
                for (int axis = 0; axis < 3 && !missed; ++axis) {
                    // A segment parallel to this pair of faces would divide by zero. It lies
                    // between them along its whole length or misses the box; a point on a face
                    // counts as inside.
                    if (d[axis] == 0.0) {
                        missed = la[axis] < low[axis] || la[axis] > high[axis];
                        continue;
                    }
                    double t0 = (low[axis] - la[axis]) / d[axis];
                    double t1 = (high[axis] - la[axis]) / d[axis];
                    // A segment running toward lower coordinates meets the high face first. From 2
                    // with d = -4 and a box of -1 to 1, t0 = 0.75 and t1 = 0.25 are swapped.
                    if (t0 > t1) std::swap(t0, t1);
                    entry = std::max(entry, t0);
                    exit = std::min(exit, t1);
                }
                // This also drops a piece of zero length, where the segment just touches the box.
                if (missed || exit <= entry) continue;
                // The sum of both parameters is twice the piece's midpoint, which orders the
                // pieces by distance from a.
                Piece piece{&light, entry + exit, {}, {}};
                piece.entry = {Fixed(la[0] + d[0] * entry), Fixed(la[1] + d[1] * entry),
                               Fixed(la[2] + d[2] * entry)};
                piece.exit = {Fixed(la[0] + d[0] * exit), Fixed(la[1] + d[1] * exit),
                              Fixed(la[2] + d[2] * exit)};
                int at = count++;
                // Insertion keeps the largest key first, so the piece farthest from a leads: keys
                // 0.6, 1.4, 1.0 end as 1.4, 1.0, 0.6. Equal keys keep the order of the lights.
                while (at > 0 && pieces[at - 1].key < piece.key) {
                    pieces[at] = pieces[at - 1];
                    --at;
                }
                pieces[at] = piece;
            }
            for (int i = 0; i < count; ++i) {
                // The entry takes its input and output colours separately, so the input is a copy
                // that writing the result cannot change.
                const ColorValue in = colour;
                // The exit point is passed before the entry point, so each piece runs toward a,
                // like the order of the pieces.
                pieces[i].light->volumetricEffect(pieces[i].light->data, &pieces[i].exit,
                                                  &pieces[i].entry, &in, &colour);
            }
        }
        benchmark::DoNotOptimize(colour);
    }
    // Items are segments, whether or not they meet a light, so both benchmarks report the same
    // unit.
    state.SetItemsProcessed(state.iterations() * kSegments);
}

BENCHMARK(BM_PlainVolumeLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtmosphericLocal)->Unit(benchmark::kMillisecond);

}  // namespace
