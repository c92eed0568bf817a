/*
 * Pairs each member of the renderer's entry table with the export name it is bound by. Binding and
 * unbinding both walk this one list through member pointers, so an entry is added in a single row
 * and the two stay in step. The code-component entries of the base class are bound first and
 * unbound last.
 */
#include "render/renderer/RendererEntries.h"

#include "scene/links/FamilyEntries.h"

namespace {

using T = TRendererEntries;

// In table order.
constexpr NamedEntry<T> kRendererEntries[] = {
    {&T::setUniverseTree, "XRendererSetUniverseTree"},
    {&T::setCamera, "XRendererSetCamera"},
    {&T::setBackdrop, "XRendererSetBackdrop"},
    {&T::setBackground, "XRendererSetBackground"},
    {&T::setAtmosphere, "XRendererSetAtmosphere"},
    {&T::addLightSource, "XRendererAddLightSource"},
    {&T::removeLightSource, "XRendererRemoveLightSource"},
    {&T::lightSourceModified, "XRendererLightSourceModified"},
    {&T::addInstance, "XRendererAddInstance"},
    {&T::removeInstance, "XRendererRemoveInstance"},
    {&T::instanceModified, "XRendererInstanceModified"},
    {&T::draw, "XRendererDraw"},
    {&T::invalAllFCaches, "XRendererInvalAllFCaches"},
    {&T::preDraw, "XRendererPreDraw"},
    {&T::postDraw, "XRendererPostDraw"},
    {&T::drawGridLine, "XRendererDrawGridLine"},
    {&T::preZCache, "XRendererPreZCache"},
    {&T::postZCache, "XRendererPostZCache"},
    {&T::getZBDoesFlags, "XRendererGetZBDoesFlags"},
    {&T::getNumZBs, "XRendererGetNumZBs"},
    {&T::copyMainToCache, "XRendererCopyMainToCache"},
    {&T::getZBNames, "XRendererGetZBNames"},
    {&T::rayTrace, "XRendererRayTrace"},
    {&T::collide, "XRendererCollide"},
    {&T::drawRT, "XRendererDrawRT"},
    {&T::prepareDraw, "XRendererPrepareDraw"},
    {&T::zBufferClear, "XRendererZBufferClear"},
    {&T::drawInstance, "XRendererDrawInstance"},
    {&T::invalZCache, "XRendererInvalZCache"},
    {&T::validateSizes, "XRendererValidateSizes"},
    {&T::drawAll, "XRendererDrawAll"},
    {&T::canRayTrace, "XRendererCanRayTrace"},
    {&T::canZBuffer, "XRendererCanZBuffer"},
    {&T::canLineArt, "XRendererCanLineArt"},
    {&T::canGBMask, "XRendererCanGBMask"},
    {&T::canGBOther, "XRendererCanGBOther"},
    {&T::setAmbientLight, "XRendererSetAmbientLight"},
    {&T::setRenderBounds, "XRendererSetRenderBounds"},
    {&T::dehydrate, "XRendererDehydrate"},
    {&T::getPreprocessTime, "XRendererGetPreprocessTime"},
    {&T::setZBClipFurther, "XRendererSetZBClipFurther"},
    {&T::setRTPixelSize, "XRendererSetRTPixelSize"},
    {&T::getExtraBufferParameters, "XRendererGetExtraBufferParameters"},
};
// The array takes its size from its rows, so a dropped or extra row stops the build here. A member
// paired with the wrong name still compiles, as the members share one type.
static_assert(std::size(kRendererEntries) == 43);

}  // namespace

// The base class has to be called explicitly, or the code-component entries would stay unbound.
void TRendererEntries::BindEntries() {
    TXCodeEntries::BindEntries();
    BindNamedEntries(*this, kRendererEntries);
}

// Undoes BindEntries in reverse: the renderer's own entries go before those of the base.
void TRendererEntries::UnbindEntries() {
    UnbindNamedEntries(*this, kRendererEntries);
    TXCodeEntries::UnbindEntries();
}

// The table comes back with the renderer entries still at MissingEntryStub; they are looked up
// when BindEntries runs.
TExternComponentEntries* NewRendererEntries(ExtensionModule* module) {
    return new TRendererEntries(module);
}
