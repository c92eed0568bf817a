/*
 * Registers the deformer family with the component registry and binds a deformer extension's
 * entries by name. The registry gets two factories, one making the entry table for an extension
 * module and one making the component instance. Binding lets the base class bind its entries
 * before the deformer's own, and unbinding runs in the opposite order.
 */
#include "scene/deformers/DeformerFamily.h"

#include "components/ComponentRegistry.h"
#include "foundation/resources/ResourceStrings.h"
#include "scene/deformers/DeformerComponent.h"
#include "scene/links/FamilyEntries.h"

namespace {

constexpr int16_t kFamilyNames = 9360;
constexpr int32_t kDeformerName = 7;

// In the order they are bound.
constexpr NamedEntry<TDeformerEntries> kDeformerEntries[] = {
    {&TDeformerEntries::deformPoint, "DeformPoint"},
    {&TDeformerEntries::deformFacets, "DeformFacets"},
    {&TDeformerEntries::deformPatches, "DeformPatches"},
    {&TDeformerEntries::setBox, "SetBox"},
};

TExternComponentEntries* NewDeformerEntries(ExtensionModule* module) {
    return new TDeformerEntries(module);
}

TComponentInstance* NewDeformerComponent() {
    return new TDeformerComponent;
}

}  // namespace

void TDeformerEntries::BindEntries() {
    TXCodeEntries::BindEntries();
    BindNamedEntries(*this, kDeformerEntries);
}

void TDeformerEntries::UnbindEntries() {
    // Walks the same table as BindEntries, so an entry added to kDeformerEntries is bound and
    // unbound without further changes.
    UnbindNamedEntries(*this, kDeformerEntries);
    TXCodeEntries::UnbindEntries();
}

void RegisterDeformerFamily(TComponentRegistry& registry) {
    RString255 name;
    ReadResourceString(name, kFamilyNames, kDeformerName);
    registry.RegisterFamily(name.GetBuffer(), TDeformerComponent::kFamily, NewDeformerEntries,
                            NewDeformerComponent, FourCharCode("void"), nullptr);
}
