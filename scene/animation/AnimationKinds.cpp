/*
 * Sets up the animation-related component families at start-up by handing the registry a name and,
 * for the animation modules, the functions that create their entries and instances. Names come
 * from a string resource, and the other families are delegated to their own registration
 * functions.
 */
#include "scene/animation/AnimationKinds.h"

#include "components/AnimationModule.h"
#include "components/ComponentRegistry.h"
#include "foundation/resources/ResourceStrings.h"
#include "scene/animation/TimeManager.h"
#include "scene/deformers/DeformerFamily.h"
#include "scene/links/LinkFamilies.h"

namespace {

constexpr int16_t kFamilyNames = 9360;
constexpr int32_t kAnimationName = 2;
constexpr int32_t kTimeManagerName = 3;
constexpr int32_t kBehaviourName = 5;
constexpr int32_t kLinkName = 6;

TComponentInstance* NewPlainInstance() {
    return new TComponentInstance;
}

// The index picks the string within the resource list. Returned by value, the name lives as a
// temporary until the registration call using its buffer ends.
RString255 FamilyName(int32_t index) {
    RString255 name;
    ReadResourceString(name, kFamilyNames, index);
    return name;
}

}  // namespace

void RegisterAnimationKinds(TComponentRegistry& registry) {
    registry.RegisterFamily(FamilyName(kAnimationName).GetBuffer(), kAnimModuleFamily,
                            NewAnimModuleEntries, NewPlainInstance, kNoDefaultComponent, nullptr);
    RegisterDeformerFamily(registry);
    RegisterLinkFamily(registry, FamilyName(kLinkName).GetBuffer());
    RegisterBehaviourFamily(registry, FamilyName(kBehaviourName).GetBuffer());
    RegisterTimeManagerFamily(registry, FamilyName(kTimeManagerName).GetBuffer());
}
