/*
 * Turns an instance of a scene face into the plain tree held inside it. The instance lets go of
 * its master, the contents are taken out, and a master left without instances is deleted. The root
 * comes back without a scene, the instance's transform combined with its own.
 */
#include "scene/SceneModelContext.h"
#include "scene/masters/InstanciableBase.h"
#include "scene/masters/SceneFace.h"
#include "scene/transform/Transform.h"
#include "scene/tree/Instance.h"

namespace {

// Holds the reading-done flag at 0, so the modules take the notices as part of a read,
// restoring it on the way out.
class ReadingHeld {
public:
    ReadingHeld() : saved_(GetSceneModelContext().readingDone) {
        GetSceneModelContext().readingDone = 0;
    }
    ~ReadingHeld() { GetSceneModelContext().readingDone = saved_; }
    ReadingHeld(const ReadingHeld&) = delete;
    ReadingHeld& operator=(const ReadingHeld&) = delete;

private:
    uint8_t saved_;
};

}  // namespace

TTree* ExtractSceneTree(TInstance* instance) {
    TInstanciableBase* master = instance->GetInstanciable();
    auto* inner = dynamic_cast<TSceneFace*>(master);
    // The cast gives null for a null master too, so an instance without one is refused before
    // anything changes.
    if (instance->GetInstanceKind() != TInstance::kSceneKind || inner == nullptr) return nullptr;
    ReadingHeld held;
    instance->SetInstanciable(nullptr);
    // The contents must come out first: inner and master are the same object, which may be deleted
    // below.
    TTree* root = inner->ExtractContents();
    if (TSceneFace* owner = master->GetScene(); owner != nullptr && master->GetNbInstances() == 0) {
        owner->RemoveObject(master);
        delete master;
    }
    if (root == nullptr) return nullptr;
    root->SetSceneForSubtree(nullptr);
    const TTransform placement(instance->GetTransform());
    TTransform placed;
    placement.Multiply(placed, root->GetTransform());
    root->SetTransform(placed);
    return root;
}
