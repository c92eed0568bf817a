/*
 * Stores a node's behaviours as untyped children of a parameter group and casts them back to their
 * class wherever the group hands one over. A child's 1-based place in the list is also its
 * parameter number, so reading, refreshing and replacing share one index.
 */
#include "scene/links/BehaviourList.h"

#include <memory>

#include "components/AnimationModule.h"
#include "scene/links/BehaviourComponent.h"
#include "scene/links/ComponentSlot.h"

namespace {

TBehaviourComponent* AsBehaviour(void* child) {
    return static_cast<TBehaviourComponent*>(child);
}

}  // namespace

TBehaviourList::~TBehaviourList() {
    for (int32_t i = 1; i <= Count(); ++i) delete At(i);
}

TBehaviourComponent* TBehaviourList::At(int32_t index) const {
    return AsBehaviour(GetChildren().At(index));
}

void TBehaviourList::DescribeParams() {
    TParamGroup::DescribeParams();
    SetType(kGroupType, nullptr);
}

TParamGroup* TBehaviourList::CloneWithMode(int32_t mode) {
    // Held by a unique_ptr until the copying is done, so an exception on the way frees the partly
    // filled list.
    auto copy = std::make_unique<TBehaviourList>();
    CopyChildrenTo(mode, copy.get());
    return copy.release();
}

void TBehaviourList::UpdateChangedChildren() {
    for (int32_t i = 1; i <= Count(); ++i)
        if (CheckParamForRead(static_cast<int16_t>(i))) At(i)->Invalidate();
}

void TBehaviourList::DeclareChild(int32_t, void* child) {
    SetParamGroup(&AsBehaviour(child)->GetTimeBased(), GetParamName(kBehaviourName).GetBuffer(),
                  kBehaviourGroup);
}

void* TBehaviourList::CloneChild(int32_t mode, void* child) {
    return AsBehaviour(child)->CloneWithMode(mode);
}

void TBehaviourList::DeleteChild(void* child) {
    delete AsBehaviour(child);
}

void TBehaviourList::ReplaceChild(int32_t index, void* replacement) {
    // SetComponentParam may change this local pointer, so it is written back to the list below.
    TBehaviourComponent* slot = At(index);
    SetComponentParam(this, slot, static_cast<int16_t>(index), AsBehaviour(replacement));
    SetChildAt(index, slot);
}
