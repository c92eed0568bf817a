/*
 * Ties the entry fields of primitive and primitive-renderer tables to the symbol names their C
 * functions are looked up by, and binds or unbinds each set as a whole. The name lists drive both
 * directions, so binding and unbinding cover the same fields. The two maker functions at the end
 * give the component registry an entry table for an extension module.
 */
#include "scene/primitives/PrimitiveEntryTables.h"

#include "scene/links/FamilyEntries.h"

namespace {

// In the order they are bound.
constexpr NamedEntry<TPrimEntries> kPrimEntries[] = {
    {&TPrimEntries::rayHit, "XPrimRayHit"},
    {&TPrimEntries::getAllInfo, "XPrimGetAllInfo"},
    {&TPrimEntries::getUVSpace, "XPrimGetUVSpace"},
    {&TPrimEntries::uv2XYZ, "XPrimUV2XYZ"},
    {&TPrimEntries::forEachFacette, "XPrimForEachFacette"},
    {&TPrimEntries::forEachPatch, "XPrimForEachPatch"},
    {&TPrimEntries::getBB, "XPrimGetBB"},
    {&TPrimEntries::getNbrUVSpace, "XPrimGetNbrUVSpace"},
};

// A field declared in the header but left out of this list is not bound here and keeps its
// MissingEntryStub, which CallPrimRenderer answers with kFailMissingEntry.
constexpr NamedEntry<TPrimRendererEntries> kRendererEntries[] = {
    {&TPrimRendererEntries::rayHit, "XPrimRendererRayHit"},
    {&TPrimRendererEntries::getAllInfo, "XPrimRendererGetAllInfo"},
    {&TPrimRendererEntries::getUVSpace, "XPrimRendererGetUVSpace"},
    {&TPrimRendererEntries::getNbrUVSpace, "XPrimRendererGetNbrUVSpace"},
    {&TPrimRendererEntries::uv2XYZ, "XPrimRendererUV2XYZ"},
    {&TPrimRendererEntries::forEachRenderedFacet, "XPrimRendererForEachRenderedFacet"},
    {&TPrimRendererEntries::getBB, "XPrimRendererGetBB"},
    {&TPrimRendererEntries::primitiveModified, "XPrimRendererPrimitiveModified"},
    {&TPrimRendererEntries::setPrimitive, "XPrimRendererSetPrimitive"},
    {&TPrimRendererEntries::draw, "XPrimRendererDraw"},
    {&TPrimRendererEntries::getBoxes, "XPrimRendererGetBoxes"},
    {&TPrimRendererEntries::drawLA, "XPrimRendererDrawLA"},
    {&TPrimRendererEntries::dehydrate, "XPrimRendererDehydrate"},
};

}  // namespace

void TPrimEntries::BindEntries() {
    // The inherited code-component entries come first; UnbindEntries runs in the opposite order.
    TXCodeEntries::BindEntries();
    BindNamedEntries(*this, kPrimEntries);
}

void TPrimEntries::UnbindEntries() {
    UnbindNamedEntries(*this, kPrimEntries);
    TXCodeEntries::UnbindEntries();
}

void TPrimRendererEntries::BindEntries() {
    TExternComponentEntries::BindEntries();
    BindNamedEntries(*this, kRendererEntries);
}

void TPrimRendererEntries::UnbindEntries() {
    UnbindNamedEntries(*this, kRendererEntries);
    TExternComponentEntries::UnbindEntries();
}

TExternComponentEntries* NewPrimEntries(ExtensionModule* module) {
    return new TPrimEntries(module);
}

// Both renderer families, 'main' and 'wmqP', are registered with this maker, so they share one
// entry layout.
TExternComponentEntries* NewPrimRendererEntries(ExtensionModule* module) {
    return new TPrimRendererEntries(module);
}
