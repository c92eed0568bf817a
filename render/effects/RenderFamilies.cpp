/*
 * Registers the rendering component families from one table: each row's name is read from the
 * string resources and goes to the registry with the row's code, makers and default component. The
 * scene model's ambient-colour hook is then pointed at a function that asks an ambient component
 * for its colour.
 */
#include "render/effects/RenderFamilies.h"

#include "components/ComponentRegistry.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/utilities/ValueRecords.h"
#include "render/effects/RenderEffectComponents.h"
#include "render/renderer/RendererEntries.h"
#include "render/renderer/RendererInstance.h"
#include "scene/SceneModelHooks.h"

namespace {

constexpr int16_t kFamilyNames = 5110;

// The name index is kept in the row because it does not follow the position: 'ambi' is the fourth
// row but string 11.
struct RenderFamily {
    int32_t nameIndex;
    uint32_t familyCode;
    EntryTableMaker entries;
    InstanceCreator instances;
    uint32_t defaultComponent;
};

// In the order of registration.
const RenderFamily kRenderFamilies[] = {
    {1, FourCharCode("rend"), NewRendererEntries, NewRendererInstance, FourCharCode("wmqR")},
    {2, FourCharCode("atmo"), NewAtmosphereEntries, NewAtmosphereComponent, kNoDefaultComponent},
    {3, FourCharCode("back"), NewBackgroundEntries, NewBackgroundComponent, kNoDefaultComponent},
    {11, FourCharCode("ambi"), NewAmbientEntries, NewAmbientComponent, FourCharCode("cobr")},
    {12, FourCharCode("drop"), NewBackdropEntries, NewBackdropComponent, kNoDefaultComponent},
    {13, FourCharCode("post"), NewPostFilterEntries, NewPostFilterComponent, kNoDefaultComponent},
};

// A null instance, or one of another type, fails the cast, and the colour keeps what the caller
// put in it.
void AmbientColorOf(TComponentInstance* ambient, ColorValue* colour) {
    if (auto* component = dynamic_cast<TAmbientComponent*>(ambient)) component->GetColor(colour);
}

}  // namespace

void RegisterRenderFamilies(TComponentRegistry& registry) {
    for (const RenderFamily& family : kRenderFamilies) {
        RString255 name;
        ReadResourceString(name, kFamilyNames, family.nameIndex);
        registry.RegisterFamily(name.GetBuffer(), family.familyCode, family.entries,
                                family.instances, family.defaultComponent, nullptr);
    }
    GetSceneModelHooks().getAmbientColor = AmbientColorOf;
}
