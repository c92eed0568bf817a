/*
 * Answers the scene model's ray queries by having a renderer test a segment against the universe
 * it was given. The service owns its renderer, and RayHit passes AdmitsInstance to Collide, so the
 * context's filter is read anew whenever the renderer asks about an instance.
 */
#include "render/renderer/RendererRayService.h"

#include "foundation/failure/ExtensionBoundary.h"
#include "render/renderer/RendererInstance.h"
#include "scene/RayService.h"
#include "scene/SceneModelContext.h"
#include "scene/SceneModelHooks.h"

namespace {

// The renderer asks which instances the caller means: every one, or the context's ray
// node filter alone.
extern "C" uint8_t AdmitsInstance(void* instance) {
    uint8_t admitted = 0;
    RunHostEntry([&] {
        TTree* filter = GetSceneModelContext().rayNodeFilter;
        admitted = filter == nullptr || filter == instance;
    });
    return admitted;
}

class TRendererRayService final : public TRayService {
public:
    explicit TRendererRayService(std::unique_ptr<TRendererInstance> renderer)
        : renderer_(std::move(renderer)) {}

    // The segment from the start to start + direction.
    bool RayHit(const FixedVector3& start, const FixedVector3& direction,
                FixedVector3* hit) override {
        FixedVector3 end{};
        FixedVector3Add(&end, &start, &direction);
        // Collide takes a place for a second point too; the service drops it.
        FixedVector3 second{};
        return renderer_->Collide(&start, &end, hit, &second, AdmitsInstance);
    }

private:
    std::unique_ptr<TRendererInstance> renderer_;
};

}  // namespace

TRayService* NewRendererRayService(TTree* universe) {
    std::unique_ptr<TRendererInstance> renderer(CreateDefaultRenderer());
    return renderer != nullptr ? NewRendererRayService(std::move(renderer), universe) : nullptr;
}

TRayService* NewRendererRayService(std::unique_ptr<TRendererInstance> renderer, TTree* universe) {
    // The renderer must not be null here; the other overload tests for that before it calls this
    // one. The universe is set before the service exists, so RayHit never runs without it.
    renderer->SetUniverseTree(universe);
    return new TRendererRayService(std::move(renderer));
}

void InstallRendererRayService() {
    GetSceneModelHooks().newRayService = NewRendererRayService;
}
