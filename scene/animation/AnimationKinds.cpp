#include "scene/animation/AnimationKinds.h"

#include "components/AnimationModule.h"
#include "components/ComponentRegistry.h"
#include "foundation/utilities/ValueRecords.h"
#include "foundation/resources/ResourceStrings.h"

namespace {

constexpr int16_t kFamilyNames = 9360;
constexpr int32_t kAnimationName = 2;
constexpr int32_t kTimeManagerName = 3;
constexpr uint32_t kTimeManagerFamily = FourCharCode("TMgr");

TComponentInstance* NewPlainInstance() {
    return new TComponentInstance;
}

TExternComponentEntries* NewTimeManagerTable(ExtensionModule* module) {
    return new TExternComponentEntries(module);
}

RString255 FamilyName(int32_t index) {
    RString255 name;
    ReadResourceString(name, kFamilyNames, index);
    return name;
}

}  // namespace

void RegisterAnimationKinds(TComponentRegistry& registry) {
    registry.RegisterFamily(FamilyName(kAnimationName).GetBuffer(), kAnimModuleFamily,
                            NewAnimModuleEntries, NewPlainInstance, kNoDefaultComponent, nullptr);
    registry.RegisterFamily(FamilyName(kTimeManagerName).GetBuffer(), kTimeManagerFamily,
                            NewTimeManagerTable, NewPlainInstance, kNoDefaultComponent, nullptr);
}
