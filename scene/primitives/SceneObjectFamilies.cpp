/*
 * Enters the scene's component families in the registry and the makers of master objects in the
 * master factory. Each family is registered with its code, a maker for entry tables and a maker
 * for instances. Primitive and camera names are read from string resources, while the two renderer
 * names are constants.
 */
#include "scene/primitives/SceneObjectFamilies.h"

#include "components/ComponentRegistry.h"
#include "foundation/resources/ResourceStrings.h"
#include "scene/lights/LightComponent.h"
#include "scene/masters/MasterFactory.h"
#include "scene/primitives/ExternalPrim.h"
#include "scene/primitives/PrimComponent.h"
#include "scene/cameras/CameraComponent.h"
#include "scene/primitives/PrimitiveEntryTables.h"
#include "scene/primitives/PatchMesh.h"
#include "scene/primitives/PolygonMesh.h"
#include "scene/primitives/SceneObjectCodes.h"

namespace {

// The string list that FamilyName reads; kPrimName and kCameraName are indexes into it.
constexpr int16_t kFamilyNames = 5110;
constexpr int32_t kPrimName = 4;
constexpr int32_t kCameraName = 7;
constexpr const char* kMainPrimitiveName = " MainPrimitive";
constexpr const char* kPrimRendererName = " PrimRend";

RString255 FamilyName(int32_t index) {
    RString255 name;
    ReadResourceString(name, kFamilyNames, index);
    return name;
}

TComponentInstance* NewPrimRenderer() {
    return new TComponentInstance;
}

}  // namespace

void RegisterSceneObjectFamilies(TComponentRegistry& registry) {
    // The temporary name lives until this statement ends, so its buffer is valid during the call
    // but not after it.
    registry.RegisterFamily(FamilyName(kPrimName).GetBuffer(), kPrimFamily, NewPrimEntries,
                            NewPrimComponent, kDefaultPrimitive, nullptr);
    // Every master kind without a maker of its own is a primitive of that extension.
    SetMasterFallback(NewExternalPrim);
    registry.RegisterFamily(kMainPrimitiveName, kMainPrimitiveFamily, NewPrimRendererEntries,
                            NewPrimRenderer, kNoDefaultComponent, nullptr);
    RegisterLightFamilies(registry);
    RegisterCameraFamily(registry, FamilyName(kCameraName).GetBuffer());
    registry.RegisterFamily(kPrimRendererName, kPrimRendererFamily, NewPrimRendererEntries,
                            NewPrimRenderer, kNoDefaultComponent, nullptr);
    // These two kinds have makers of their own and so do not reach the NewExternalPrim fallback
    // set above.
    RegisterMasterKind(TPolygonMesh::kKind, NewPolygonMesh);
    RegisterMasterKind(TPatchMesh::kKind, NewPatchMesh);
}
