/*
 * Saves the shared reading state on construction and settles it on destruction, so that one scene
 * can be read inside another. A nesting count tells the outermost read, which leaves final values,
 * from an inner one, which puts the saved values back.
 */
#include "scene/files/SceneReadContext.h"

#include "components/AnimationModule.h"
#include "components/ComponentRegistry.h"
#include "foundation/text/TaggedText.h"
#include "scene/SceneModelContext.h"

SceneReadScope::SceneReadScope()
    : policy_(GetComponentRegistry() != nullptr ? GetComponentRegistry()->GetMissingPolicy() : 0),
      plainCharacters_(gTaggedTextSettings.plainCharacters),
      camerasAndLightsExcluded_(GetSceneModelContext().camerasAndLightsExcluded),
      readingDone_(GetSceneModelContext().readingDone),
      animationRead_(WasAnimationDataRead()) {
    // The initializers above have already saved the old values; these lines may only overwrite
    // them afterwards.
    SceneModelContext& context = GetSceneModelContext();
    ++context.sceneReadNesting;
    if (TComponentRegistry* registry = GetComponentRegistry()) registry->SetMissingPolicyDefault();
    SetAnimationDataRead(false);
    context.readingDone = 0;
}

SceneReadScope::~SceneReadScope() {
    SceneModelContext& context = GetSceneModelContext();
    TComponentRegistry* registry = GetComponentRegistry();
    if (--context.sceneReadNesting == 0) {
        if (registry != nullptr) registry->SetMissingPolicyAsk();
        context.readingDone = 1;
        return;
    }
    if (registry != nullptr) registry->RestoreMissingPolicy(policy_);
    gTaggedTextSettings.plainCharacters = plainCharacters_;
    context.camerasAndLightsExcluded = camerasAndLightsExcluded_;
    context.readingDone = readingDone_;
    // Joined with "or": a mark set by either the outer or the inner read survives.
    SetAnimationDataRead(animationRead_ || WasAnimationDataRead());
}
