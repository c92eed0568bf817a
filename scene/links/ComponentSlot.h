#pragma once
#include <cstdint>

#include "components/ParamComponentInstance.h"
#include "components/TimeBased.h"

// Attaches a component to one of an owner's component slots (its link, deformer, a
// camera's or light's component, a render effect), where the owner declares it as its
// parameter group n:
// - the component already in the slot: nothing;
// - a source of another component than the slot's: the slot's is deleted first;
// - an empty slot gets a copy of the source (mode 2), which the owner's group n then
//   names; the source's values and animation are then copied into the slot's (mode 3),
//   so a slot of the same component keeps its instance and only takes the values;
// - none: the slot's component is deleted and group n names none.
// The caller keeps the source. Kind is the slot's component class, whose CloneWithMode
// makes one of its own kind.
template <typename Kind>
void SetComponentParam(TTimeBased* owner, Kind*& slot, int16_t n, Kind* source) {
    if (source == slot) return;
    if (source == nullptr) {
        delete slot;
        slot = nullptr;
        owner->ChangeParamGroup(nullptr, n);
        return;
    }
    if (slot == nullptr || slot->GetComponentID() != source->GetComponentID()) {
        // Copied before the old one goes, so that a failing copy leaves the slot as it was.
        auto* copy = static_cast<Kind*>(source->CloneWithMode(2));
        delete slot;
        slot = copy;
        owner->ChangeParamGroup(&slot->GetTimeBased(), n);
    }
    TAnimParamComponent::CopyFrom(source, 3, slot);
}
