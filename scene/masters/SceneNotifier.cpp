/*
 * A notice that arrives without a render job, or during a render, is dropped, not kept for later.
 */
#include "scene/masters/SceneNotifier.h"

#include "scene/RenderJobFace.h"

void TSceneNotifier::Notify(TSceneFace* target, uint32_t code, void* data) {
    if (job_ == nullptr || job_->IsRendering()) return;
    TChangeNotifier::Notify(target, code, data);
}
