/*
 * Keeps a scene node and the private primitive it shows in step. Every change of primitive goes
 * through AdoptPrimitive, which sets the owning pointer and the instance's master together.
 * Replacements follow one order: make the new primitive, adopt it, then delete the old one, so the
 * node does not point at a deleted master.
 */
#include "scene/primitives/PrimitiveHolder.h"

#include <memory>

#include "components/ComponentRegistry.h"
#include "scene/SceneModelHooks.h"
#include "scene/primitives/ExternalPrim.h"
#include "scene/primitives/SceneObjectCodes.h"

TPrimitiveHolder::TPrimitiveHolder() {
    // CopyHolderTo calls Clone on primitive_ without a null test, so a node has a primitive from
    // the start.
    AdoptPrimitive(new TExternalPrim(kNoShape));
}

TPrimitiveHolder::~TPrimitiveHolder() {
    TExternalPrim* primitive = primitive_;
    // The master is detached before it is deleted, because the base destructor still runs after
    // this body.
    AdoptPrimitive(nullptr);
    delete primitive;
}

void TPrimitiveHolder::AdoptPrimitive(TExternalPrim* primitive) {
    primitive_ = primitive;
    SetInstanciable(primitive);
}

void TPrimitiveHolder::Delete(void*) {
    delete this;
}

void TPrimitiveHolder::CopyTo(TTree* target) {
    if (auto* holder = dynamic_cast<TPrimitiveHolder*>(target))
        CopyHolderTo(1, holder, nullptr);
    else
        TInstance::CopyTo(target);
}

void TPrimitiveHolder::GetBBox(FixedBBox3& box, int16_t flag) {
    if (flag != 0) {
        box.SetEmpty();
    } else if (HasVisiblePrimitive() && GetSceneModelHooks().showCamerasAndLights()) {
        TInstance::GetBBox(box, flag);
    } else {
        const FixedVector3 min{-kFixedOne, -kFixedOne, -2 * kFixedOne};
        const FixedVector3 max{kFixedOne, kFixedOne, 2 * kFixedOne};
        box.Set(&min, &max);
    }
}

void TPrimitiveHolder::SetPrimitiveKind(uint32_t kind) {
    TComponentRegistry* registry = GetComponentRegistry();
    // A missing registry also ends in kNoShape; testing it before FindComponent keeps the null
    // pointer from being used.
    if (kind == 0 || registry == nullptr || registry->FindComponent(kPrimFamily, kind) == nullptr)
        kind = kNoShape;
    // Made first, so that a failure leaves the node as it was.
    auto primitive = std::make_unique<TExternalPrim>(kind);
    TExternalPrim* old = primitive_;
    AdoptPrimitive(primitive.release());
    delete old;
}

bool TPrimitiveHolder::HasVisiblePrimitive() const {
    return primitive_ != nullptr && primitive_->GetKind() != kNoShape;
}

void TPrimitiveHolder::CopyHolderTo(int16_t mode, TPrimitiveHolder* target, CloneMap* cloneMap) {
    CopyDataTo(mode, target, cloneMap, false);
    std::unique_ptr<TInstanciableBase> copy(primitive_->Clone(0));
    TExternalPrim* old = target->primitive_;
    // The unchecked cast relies on Clone returning the primitive's own type.
    target->AdoptPrimitive(static_cast<TExternalPrim*>(copy.release()));
    if (old != nullptr && old->GetNbInstances() == 0) delete old;
}
