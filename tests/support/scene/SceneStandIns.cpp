/*
 * Starts the component layer with a callback that registers the animation kinds and then the scene
 * object families; the caller owns the returned registry.
 */
#include "tests/support/scene/SceneStandIns.h"

#include "components/ComponentRegistry.h"
#include "components/ComponentStartup.h"
#include "scene/animation/AnimationKinds.h"
#include "scene/primitives/SceneObjectFamilies.h"

void RegisterSceneFamilies(TComponentRegistry& registry) {
    RegisterAnimationKinds(registry);
    RegisterSceneObjectFamilies(registry);
}

std::unique_ptr<TComponentRegistry> StartSceneComponents() {
    return StartComponentLayer({nullptr, RegisterSceneFamilies});
}
