#include "scene/primitives/SceneObjectFamilies.h"

#include "components/ComponentRegistry.h"
#include "components/ParamComponentInstance.h"
#include "foundation/resources/ResourceStrings.h"
#include "scene/primitives/PrimitiveEntryTables.h"
#include "scene/primitives/SceneObjectCodes.h"

namespace {

constexpr int16_t kFamilyNames = 5110;
constexpr int32_t kPrimName = 4;
constexpr const char* kMainPrimitiveName = " MainPrimitive";
constexpr const char* kPrimRendererName = " PrimRend";

RString255 FamilyName(int32_t index) {
    RString255 name;
    ReadResourceString(name, kFamilyNames, index);
    return name;
}

TComponentInstance* NewPrimComponent() {
    return new TAnimParamComponent;
}

TComponentInstance* NewPrimRenderer() {
    return new TComponentInstance;
}

}  // namespace

void RegisterSceneObjectFamilies(TComponentRegistry& registry) {
    registry.RegisterFamily(FamilyName(kPrimName).GetBuffer(), kPrimFamily, NewPrimEntries,
                            NewPrimComponent, kDefaultPrimitive, nullptr);
    registry.RegisterFamily(kMainPrimitiveName, kMainPrimitiveFamily, NewPrimRendererEntries,
                            NewPrimRenderer, kNoDefaultComponent, nullptr);
    registry.RegisterFamily(kPrimRendererName, kPrimRendererFamily, NewPrimRendererEntries,
                            NewPrimRenderer, kNoDefaultComponent, nullptr);
}
