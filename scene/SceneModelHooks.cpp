/*
 * Supplies the stand-alone behaviour of the scene model's callbacks, so the model runs with no
 * shell, renderer or extension host above it. Most defaults do nothing or return null, zero or
 * false, while the deformation hooks go to real functions and the colour hooks write fixed values.
 * Defaults builds the full table, GetSceneModelHooks keeps the one shared copy that layers
 * overwrite hook by hook, and ResetSceneModelHooks assigns a new table over it.
 */
#include "scene/SceneModelHooks.h"

#include "drawing2d/values/ColorValue.h"
#include "scene/RenderJobFace.h"
#include "scene/deformers/DeformerChain.h"
#include "scene/primitives/DeformedPrim.h"

namespace {

void DeleteNoRecord(uint16_t, void*) {}

void DeliverNothing(TSceneFace*, uint32_t, void*, uint8_t) {}

void TellNoSelection(uint8_t) {}

void RunNoNodeDialog(TTree*) {}

void RunNoObjectDialog(TInstanciableBase*, int16_t) {}

// One template serves the face hooks that take a single object pointer; Defaults instantiates it
// per type so that each signature matches its field exactly.
template <typename Object>
IUnknown* NoCOMFace(Object*) {
    return nullptr;
}

void* NoPathRecord(TTree*) {
    return nullptr;
}

uint32_t NoModuleKind(uint32_t) {
    return 0;
}

TRayService* NoRayService(TTree*) {
    return nullptr;
}

std::unique_ptr<TRenderJobFace> NoRenderJob(TScene*) {
    return nullptr;
}

// Stands in for both the release and the restart hook, which share this signature.
void KeepNoRenderCaches(TTree*, int32_t) {}

bool BakeNoImages(TTree*, void*, void*) {
    return false;
}

void CancelNoBakes(TTree*) {}

// Writes nothing to the colour, so a caller must have given it a value before the call.
void LeaveAmbientColor(TComponentInstance*, ColorValue*) {}

void RunNoEffectsDialog(TSceneFace*, int16_t) {}

IUnknown* NoSceneCOMFace(TScene*, IUnknown*) {
    return nullptr;
}

TSceneRenderEnvironment* NoRenderEnvironment(TSceneFace*, TRenderEffects*) {
    return nullptr;
}

bool ShowShapes() {
    return true;
}

void DefaultCameraColor(ColorValue* out) {
    const FixedNumber low = 0x5000;   // 0.3125
    const FixedNumber high = 0xD000;  // 0.8125
    out->SetRGB(&low, &low, &high);
}

void DefaultLightColor(ColorValue* out) {
    const FixedNumber low = 0x5000;   // 0.3125
    const FixedNumber high = 0xD000;  // 0.8125
    out->SetRGB(&high, &low, &low);
}

// Every hook gets a function here, so callers can call through the table without a null test. A
// hook added to the struct needs an entry too, at the place matching its declaration order, as
// designated initializers require.
SceneModelHooks Defaults() {
    return {.shading = DefaultShadingHooks(),
            .deleteObjectRecord = DeleteNoRecord,
            .notifyAllModules = DeliverNothing,
            .notifyCurrentSelectionChanged = TellNoSelection,
            .runNodePropertiesDialog = RunNoNodeDialog,
            .runObjectPropertiesDialog = RunNoObjectDialog,
            .newNodeCOMFace = NoCOMFace<TTree>,
            .newGroupCOMFace = NoCOMFace<TGroup>,
            .newMasterCOMFace = NoCOMFace<TInstanciableBase>,
            .newInstanceCOMFace = NoCOMFace<TInstance>,
            .newPrimitiveCOMFace = NoCOMFace<TPrimBase>,
            .newCameraCOMFace = NoCOMFace<TCamera>,
            .createPathDisplayRecord = NoPathRecord,
            .getCatalogModuleKind = NoModuleKind,
            .newRayService = NoRayService,
            .newRenderJob = NoRenderJob,
            .getAmbientColor = LeaveAmbientColor,
            .runRenderEffectsDialog = RunNoEffectsDialog,
            .findDeformedCopy = FindDeformedCopyOf,
            .hasDeformInterface = MasterHasDeformInterface,
            .dropFromDeformedCopies = DropFromDeformedCopiesOf,
            .releaseRenderCaches = KeepNoRenderCaches,
            .restartRenderCaches = KeepNoRenderCaches,
            .getRasterUVMaps = BakeNoImages,
            .cancelBakes = CancelNoBakes,
            .showCamerasAndLights = ShowShapes,
            .getCameraColor = DefaultCameraColor,
            .getLightColor = DefaultLightColor,
            .newLightCOMFace = NoCOMFace<TLight>,
            .newRenderEnvironment = NoRenderEnvironment,
            .newSceneCOMFace = NoSceneCOMFace};
}

}  // namespace

SceneModelHooks& GetSceneModelHooks() {
    // Built on the first call, so code running during static initialization can already use the
    // table.
    static SceneModelHooks hooks = Defaults();
    return hooks;
}

// Assigns into the same object, so references from GetSceneModelHooks stay valid, but a function
// pointer copied out earlier still names the old hook.
void ResetSceneModelHooks() {
    GetSceneModelHooks() = Defaults();
}
