/*
 * Fills a component registry with families for tests. Both public functions begin with the
 * animation kinds and end with the effect families; the second puts the scene object families in
 * between. The effect families share one pair of factory functions, so they differ only in their
 * code and their default component.
 */
#include "tests/support/scene/EffectFamilies.h"

#include "components/ComponentRegistry.h"
#include "components/EntryTable.h"
#include "components/ParamComponentInstance.h"
#include "scene/animation/AnimationKinds.h"
#include "scene/primitives/SceneObjectFamilies.h"

namespace {

TExternComponentEntries* NewEntries(ExtensionModule* module) {
    return new TXCodeEntries(module);
}
TComponentInstance* NewComponent() {
    return new TAnimParamComponent;
}

void RegisterEffectsOnly(TComponentRegistry& registry) {
    const uint32_t ambient = FourCharCode("ambi");
    for (uint32_t family : {FourCharCode("atmo"), FourCharCode("back"), ambient,
                            FourCharCode("drop"), FourCharCode("post")}) {
        // Only 'ambi' gets a default component, 'cobr'; the other four are registered with
        // kNoDefaultComponent.
        const uint32_t fallback = family == ambient ? FourCharCode("cobr") : kNoDefaultComponent;
        registry.RegisterFamily("Effects", family, NewEntries, NewComponent, fallback, nullptr);
    }
}

}  // namespace

void RegisterEffectFamilies(TComponentRegistry& registry) {
    RegisterAnimationKinds(registry);
    RegisterEffectsOnly(registry);
}

void RegisterSceneAndEffectFamilies(TComponentRegistry& registry) {
    RegisterAnimationKinds(registry);
    RegisterSceneObjectFamilies(registry);
    RegisterEffectsOnly(registry);
}
