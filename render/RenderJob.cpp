/*
 * Supplies the scene model's hook with a factory for RenderJob and records time changes as flags
 * in its settings.
 */
#include "render/RenderJob.h"

#include <memory>

#include "scene/SceneModelHooks.h"

namespace {

std::unique_ptr<TRenderJobFace> NewRenderJob(TScene* scene) {
    return std::make_unique<RenderJob>(scene);
}

}  // namespace

void RenderJob::MarkTimeChanged() {
    sceneSettings_.SetMovie(true);
    sceneSettings_.SetMovieUntouched(false);
}

void InstallRenderJob() {
    GetSceneModelHooks().newRenderJob = NewRenderJob;
}
