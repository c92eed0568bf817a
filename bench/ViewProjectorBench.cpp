// A million points through TViewProjector::ProjectPoint with the test pinhole's entries
// (object to world, onto a plane, into camera space, then the camera component's call into
// the extension), beside the same three fixed-point steps followed by a direct call of the
// pinhole's projection, without the host's call wrapper. Twice: with the entries bound by
// hand (no record, so no resources to switch), and with 'coni' as a scene makes it, from the
// stand-in library discovered in an extension folder, its companion resource file made
// current once around the loop.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "extensions/cameras/TestCamerasState.h"
#include "fuzz/FuzzSceneStandIns.h"
#include "hostapi/NodeTransformRecord.h"
#include "scene/cameras/CameraComponent.h"
#include "scene/cameras/ViewProjector.h"
#include "scene/transform/Transform.h"

namespace {

constexpr int kPoints = 1000000;

int32_t Raw(double value) {
    return static_cast<int32_t>(std::lround(value * 65536));
}

extern "C" void BenchKeepPinhole(void*) {}

class PinholeEntries : public TCameraEntries {
public:
    PinholeEntries() : TCameraEntries(nullptr) {
        AddEntry(reinterpret_cast<KVEntry>(BenchKeepPinhole), "ExternComponentDelete");
        AddEntry(reinterpret_cast<KVEntry>(TestPinholeXYZToUV), "XCameraXYZToUV");
        BindEntries();
    }
};

// Points of a 10-unit cube around the object's origin, an object turned and moved, a plane
// tilted through it and a camera 60 units away looking at it.
struct Scene {
    Scene() {
        object.SetAngles(Raw(0.3), Raw(-0.2), Raw(0.1), true);
        object.SetPosition({Raw(2), Raw(-1), Raw(3)});
        camera.SetAngles(Raw(0.5), 0, 0, true);
        camera.SetPosition({Raw(0), Raw(0), Raw(60)});
        const FixedVector3 normal = {Raw(0.1), Raw(0.2), Raw(1)};
        const FixedNumber offset = Raw(-1);
        plane.Set(&normal, &offset);
        pinhole.focalLength = Raw(141.73228);
        points.reserve(kPoints);
        for (int i = 0; i < kPoints; ++i) {
            points.push_back({Raw(std::fmod(i * 0.37, 10.0) - 5),
                              Raw(std::fmod(i * 0.71, 10.0) - 5),
                              Raw(std::fmod(i * 0.13, 10.0) - 5)});
        }
    }

    TTransform object;
    TTransform camera;
    FixedPlane plane;
    TestPinhole pinhole{};
    std::vector<FixedVector3> points;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

// The scene's points through a projector over its transforms, plane and the camera.
void ProjectEveryPoint(benchmark::State& state, Scene& scene, TCameraComponent* camera) {
    TViewProjector projector;
    projector.objectTransform = &scene.object;
    projector.plane = &scene.plane;
    projector.cameraTransform = &scene.camera;
    projector.camera = camera;
    for (auto _ : state) {
        int32_t sum = 0;
        for (const FixedVector3& p : scene.points) {
            FixedVector2 pixel;
            if (projector.ProjectPoint(p, &pixel)) sum += pixel.x.raw;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_ProjectPoint(benchmark::State& state) {
    Scene& scene = TheScene();
    PinholeEntries entries;
    TCameraComponent component;
    component.SetEntries(&entries, &scene.pinhole);
    ProjectEveryPoint(state, scene, &component);
}
BENCHMARK(BM_ProjectPoint)->Unit(benchmark::kMillisecond);

void BM_ProjectPointDiscovered(benchmark::State& state) {
    Scene& scene = TheScene();
    // The node block benchmark's set, since the component layer starts once a process.
    StartFuzzSceneStandIns("bench-nodes", {"PrimRenderer.so", "PrimRenderer.DTA", "TestCameras.so",
                                           "TestCameras.DTA", "TestLights.so", "TestLights.DTA"});
    std::unique_ptr<TComponentInstance> made(
        GetComponentRegistry()->CreateInstance(FourCharCode("came"), FourCharCode("coni")));
    auto* component = dynamic_cast<TCameraComponent*>(made.get());
    if (component == nullptr) {
        state.SkipWithError("no 'coni' in the extension folder");
        return;
    }
    // Made current once: each call then finds them so and opens nothing.
    ResourceContextGuard resources(component);
    ProjectEveryPoint(state, scene, component);
}
BENCHMARK(BM_ProjectPointDiscovered)->Unit(benchmark::kMillisecond);

void BM_StepsAndDirectCall(benchmark::State& state) {
    Scene& scene = TheScene();
    // Extension code lives in a library of its own, so its entry is reached through a
    // pointer and never inlined; only the host's wrapper around it is left out.
    auto* xyzToUV = &TestPinholeXYZToUV;
    benchmark::DoNotOptimize(xyzToUV);
    for (auto _ : state) {
        int32_t sum = 0;
        for (const FixedVector3& p : scene.points) {
            const FixedVector3 world = scene.object.MapPoint(p);
            FixedVector3 onPlane;
            scene.plane.Project(&world, &onPlane);
            const FixedVector3 inCamera = scene.camera.InverseMapPoint(onPlane);
            KVCameraPixel pixel{};
            uint8_t projectable = 0;
            xyzToUV(&scene.pinhole, &inCamera, &pixel, &projectable);
            if (projectable) sum += pixel.x.raw;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_StepsAndDirectCall)->Unit(benchmark::kMillisecond);

}  // namespace
