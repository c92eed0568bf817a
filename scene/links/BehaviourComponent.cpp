/*
 * Runs a link behaviour's extension on a chain node. Apply prefers the bound C entry and falls
 * back to the COM object, while SetGlobalTransform has the C entry alone and reports whether there
 * was one. Matrix and origin are converted to the link types before they are handed over.
 */
#include "scene/links/BehaviourComponent.h"

#include "scene/links/ChainNode.h"
#include "scene/links/FamilyEntries.h"
#include "scene/links/LinkRecords.h"

namespace {

// In the order they are bound.
constexpr NamedEntry<TBehaviourEntries> kBehaviourEntries[] = {
    {&TBehaviourEntries::apply, "Apply"},
    {&TBehaviourEntries::setGlobalTransform, "SetGlobalTransform"},
};

}  // namespace

void TBehaviourEntries::BindEntries() {
    TXCodeEntries::BindEntries();
    BindNamedEntries(*this, kBehaviourEntries);
}

void TBehaviourEntries::UnbindEntries() {
    UnbindNamedEntries(*this, kBehaviourEntries);
    TXCodeEntries::UnbindEntries();
}

TExternComponentEntries* NewBehaviourEntries(ExtensionModule* module) {
    return new TBehaviourEntries(module);
}

TComponentInstance* NewBehaviourComponent() {
    return new TBehaviourComponent;
}

TAnimParamComponent* TBehaviourComponent::CloneWithMode(int32_t mode) {
    return CloneComponentAs<TBehaviourComponent>(this, mode);
}

void TBehaviourComponent::Apply(TChainNode* node) {
    if (auto apply = BoundEntry<BehaviourApplyProc>(this, &TBehaviourEntries::apply)) {
        CallExtension(this, [&] { apply(GetData(), node); });
    } else if (const KVBehaviourVtbl* slots = FamilySlots<KVBehaviourVtbl>(this)) {
        // A C entry takes the node itself, but a COM object gets the node's COM interface,
        // obtained here before the extension is entered.
        void* object = node->CreateCOMInterface();
        CallExtension(this, [&] { slots->Apply(GetCOMObject(), object); });
    }
}

// Makes the same lookup as SetGlobalTransform, so callers can ask beforehand; the COM slots are
// not consulted.
bool TBehaviourComponent::HasSetGlobalTransform() const {
    return BoundEntry<BehaviourSetGlobalTransformProc>(
               this, &TBehaviourEntries::setGlobalTransform) != nullptr;
}

bool TBehaviourComponent::SetGlobalTransform(TChainNode* node, const FixedMatrix3* matrix,
                                             const FixedVector3* origin, int16_t mode) {
    auto set =
        BoundEntry<BehaviourSetGlobalTransformProc>(this, &TBehaviourEntries::setGlobalTransform);
    if (set == nullptr) return false;
    // The converted values are locals, so the pointers given to the extension hold only for the
    // length of the call.
    KVLinkVector columns[3];
    ToLinkColumns(*matrix, columns);
    const KVLinkVector target = ToLinkVector(*origin);
    CallExtension(this, [&] { set(GetData(), node, columns, &target, mode); });
    // Means that the entry was called, not that the extension accepted the transform.
    return true;
}
