/*
 * Carries the calls of the scene to light and gel extensions and settles what is answered when an
 * extension lacks the operation. The operations share one path: the bound C entry if there is one,
 * else the slot of the COM object, else a default set before the call. The two routes report
 * differently, so each method brings their results to one form before it returns. BindEntries
 * fills the C entries by name from the tables below, and RegisterLightFamilies gives the registry
 * the factories for both families.
 */
#include "scene/lights/LightComponent.h"

#include "components/ComponentCodes.h"
#include "components/ComponentRegistry.h"
#include "foundation/resources/ResourceStrings.h"
#include "scene/links/FamilyEntries.h"

namespace {

constexpr int16_t kFamilyNames = 5110;
constexpr int32_t kLightFamilyName = 5;
constexpr int32_t kGelFamilyName = 6;
constexpr uint32_t kDefaultLight = FourCharCode("spot");
constexpr int32_t kWhite = 10;

// In the order they are bound.
constexpr NamedEntry<TLightEntries> kLightEntries[] = {
    {&TLightEntries::getColor, "XLightGetColor"},
    {&TLightEntries::setTransform, "XLightSetTransform"},
    {&TLightEntries::getDirection, "XLightGetDirection"},
    {&TLightEntries::isVisibleInPers, "XLightIsVisibleInPers"},
    {&TLightEntries::shadowEffect, "XLightShadowEffect"},
    {&TLightEntries::getNewTrace, "XLightGetNewTrace"},
    {&TLightEntries::getPrimitiveID, "XLightGetPrimitiveID"},
    {&TLightEntries::forEachShadowBuffer, "XLightForEachShadowBuffer"},
    {&TLightEntries::getVolume, "XLightGetVolume"},
    {&TLightEntries::volumetricEffect, "XLightVolumetricEffect"},
};

constexpr NamedEntry<TGelEntries> kGelEntries[] = {
    {&TGelEntries::getValue, "XGelGetValue"},
};

TExternComponentEntries* NewLightEntries(ExtensionModule* module) {
    return new TLightEntries(module);
}

TExternComponentEntries* NewGelEntries(ExtensionModule* module) {
    return new TGelEntries(module);
}

TComponentInstance* NewLightComponent() {
    return new TLightComponent;
}

TComponentInstance* NewGelComponent() {
    return new TGelComponent;
}

// Both families' instances are their own wrappers.
void* SameInstance(TComponentInstance* instance) {
    return instance;
}

// Returns the string by value, so a caller that takes its buffer has to keep the result alive for
// as long as the pointer is used.
RString255 FamilyName(int32_t index) {
    RString255 name;
    ReadResourceString(name, kFamilyNames, index);
    return name;
}

}  // namespace

void TLightEntries::BindEntries() {
    TXCodeEntries::BindEntries();
    BindNamedEntries(*this, kLightEntries);
}

// Undoes BindEntries in reverse: the family's own entries go first, the inherited ones last.
void TLightEntries::UnbindEntries() {
    UnbindNamedEntries(*this, kLightEntries);
    TXCodeEntries::UnbindEntries();
}

void TGelEntries::BindEntries() {
    TXCodeEntries::BindEntries();
    BindNamedEntries(*this, kGelEntries);
}

void TGelEntries::UnbindEntries() {
    UnbindNamedEntries(*this, kGelEntries);
    TXCodeEntries::UnbindEntries();
}

// Naming the class here makes the copy a TLightComponent, although callers see only the base type.
TAnimParamComponent* TLightComponent::CloneWithMode(int32_t mode) {
    return CloneComponentAs<TLightComponent>(this, mode);
}

bool TLightComponent::GetColor(const FixedVector3& point, const FixedVector3& direction,
                               void* request, ColorValue* color, void* shadow) {
    // Negative stands for "no answer", so that a missing entry can be told from a point that is
    // not lit, which is 0.
    int32_t lit = -1;
    if (auto get = BoundEntry<XLightGetColorProc>(this, &TLightEntries::getColor)) {
        CallExtension(this,
                      [&] { lit = get(GetData(), &point, &direction, request, color, shadow); });
    } else if (const KVLightVtbl* slots = FamilySlots<KVLightVtbl>(this)) {
        CallExtension(this, [&] {
            lit = slots->GetColor(GetCOMObject(), &point, &direction, request, color, shadow);
        });
    }
    // Also reached when the COM slot itself answers with a negative result.
    if (lit < 0) RaiseFailure(kFailMissingEntry, 0);
    // Only the low byte counts: 1 means lit, while 0 and 0x100 both mean not lit.
    return (lit & 0xFF) != 0;
}

bool TLightComponent::SetTransform(const KVNodeTransform& transform) {
    int32_t result = -1;
    if (auto set = BoundEntry<XLightSetTransformProc>(this, &TLightEntries::setTransform)) {
        CallExtension(this, [&] { set(GetData(), &transform); });
        // What the C entry returns is not looked at; having been called counts as success. On the
        // COM route the slot's own result decides.
        result = 0;
    } else if (const KVLightVtbl* slots = FamilySlots<KVLightVtbl>(this)) {
        CallExtension(this, [&] { result = slots->SetTransform(GetCOMObject(), &transform); });
    }
    return result >= 0;
}

bool TLightComponent::GetDirection(const FixedVector3& point, FixedVector3* direction,
                                   FixedNumber* distance) {
    int32_t answer = 0;
    if (auto get = BoundEntry<XLightGetDirectionProc>(this, &TLightEntries::getDirection)) {
        CallExtension(this, [&] { answer = get(GetData(), &point, direction, distance); });
    } else if (const KVLightVtbl* slots = FamilySlots<KVLightVtbl>(this)) {
        CallExtension(this, [&] {
            // A COM slot reports success as zero or more, where 0 from the C entry means no. The
            // comparison turns a slot's 0 into 1, so the test below serves both.
            answer = slots->GetDirection(GetCOMObject(), &point, direction, distance) >= 0;
        });
    }
    return (answer & 0xFF) != 0;
}

bool TLightComponent::IsVisibleInPers() {
    int32_t visible = 1;
    if (auto is = BoundEntry<XLightIsVisibleInPersProc>(this, &TLightEntries::isVisibleInPers)) {
        CallExtension(this, [&] { visible = is(GetData()); });
    } else if (const KVLightVtbl* slots = FamilySlots<KVLightVtbl>(this)) {
        CallExtension(this, [&] { visible = slots->IsVisibleInPers(GetCOMObject()); });
        // A failure code must not reach the low byte test: 0x80000100, for example, would come out
        // as not visible.
        if (visible < 0) visible = 1;
    }
    return (visible & 0xFF) != 0;
}

void TLightComponent::ShadowEffect(void* request, FixedNumber* amount, ColorValue* color) {
    if (auto effect = BoundEntry<XLightShadowEffectProc>(this, &TLightEntries::shadowEffect)) {
        // The C entry gets the request and a pointer to the amount, which it can change. The COM
        // slot below gets the amount by value and no request, so only the colour can come back
        // changed.
        CallExtension(this, [&] { effect(GetData(), request, amount, color); });
    } else if (const KVLightVtbl* slots = FamilySlots<KVLightVtbl>(this)) {
        CallExtension(this, [&] { slots->ShadowEffect(GetCOMObject(), *amount, color); });
    }
}

int32_t TLightComponent::GetNewTrace(void* trace) {
    int32_t answer = 0;
    if (auto get = BoundEntry<XLightGetNewTraceProc>(this, &TLightEntries::getNewTrace)) {
        CallExtension(this, [&] { answer = get(GetData(), trace); });
    } else if (const KVLightVtbl* slots = FamilySlots<KVLightVtbl>(this)) {
        CallExtension(this, [&] { answer = slots->GetNewTrace(GetCOMObject(), trace); });
    }
    // Handed back whole, neither cut to the low byte nor tested for its sign.
    return answer;
}

uint32_t TLightComponent::GetPrimitiveID() {
    uint32_t kind = 0;
    if (auto get = BoundEntry<XLightGetPrimitiveIDProc>(this, &TLightEntries::getPrimitiveID)) {
        CallExtension(this, [&] { kind = get(GetData()); });
        return kind;
    }
    if (const KVLightVtbl* slots = FamilySlots<KVLightVtbl>(this)) {
        CallExtension(this, [&] { kind = slots->GetPrimitiveID(GetCOMObject()); });
    }
    // Reached only without a C entry, whose answer has already been returned as it was. A COM
    // slot's 0 and a missing slot both end as kBulb.
    return kind != 0 ? kind : kBulb;
}

void TLightComponent::ForEachShadowBuffer(KVShadowBufferProc proc, void* refcon) {
    if (auto each =
            BoundEntry<XLightForEachShadowBufferProc>(this, &TLightEntries::forEachShadowBuffer)) {
        // The extension does the walking: proc and refcon are passed through untouched, and
        // without an entry or a slot proc is not called.
        CallExtension(this, [&] { each(GetData(), proc, refcon); });
    } else if (const KVLightVtbl* slots = FamilySlots<KVLightVtbl>(this)) {
        CallExtension(this, [&] { slots->ForEachShadowBuffer(GetCOMObject(), proc, refcon); });
    }
}

// The volume slots came after the family's table: an object whose table leaves them null
// has no volume.
bool TLightComponent::GetVolume(FixedBBox3* box) {
    int32_t has = 0;
    // The render environment asks for every segment a renderer traces: the arguments go
    // straight to the C entry.
    if (auto get = BoundEntry<XLightGetVolumeProc>(this, &TLightEntries::getVolume)) {
        has = CallExtensionEntry(this, get, GetData(), box);
    } else if (const KVLightVtbl* slots = FamilySlots<KVLightVtbl>(this);
               slots != nullptr && slots->GetVolume != nullptr) {
        // Any result from 0 up means there is a volume, so a slot answering 0 sets has to 1.
        CallExtension(this, [&] { has = slots->GetVolume(GetCOMObject(), box) >= 0; });
    }
    return (has & 0xFF) != 0;
}

void TLightComponent::VolumetricEffect(const FixedVector3& exit, const FixedVector3& entry,
                                       const ColorValue* in, ColorValue* out) {
    *out = *in;
    // The colour was copied first, so an extension that writes nothing leaves the light as it came
    // in. The result of the COM slot is not checked.
    if (auto effect =
            BoundEntry<XLightVolumetricEffectProc>(this, &TLightEntries::volumetricEffect)) {
        CallExtensionEntry(this, effect, GetData(), &exit, &entry, in, out);
    } else if (const KVLightVtbl* slots = FamilySlots<KVLightVtbl>(this);
               slots != nullptr && slots->VolumetricEffect != nullptr) {
        CallExtension(this,
                      [&] { slots->VolumetricEffect(GetCOMObject(), &exit, &entry, in, out); });
    }
}

TAnimParamComponent* TGelComponent::CloneWithMode(int32_t mode) {
    return CloneComponentAs<TGelComponent>(this, mode);
}

bool TGelComponent::GetValue(const KVGelUV& uv, ColorValue* color) {
    // Set before the call, so an extension that passes the light without touching the colour
    // leaves it unfiltered.
    color->SetPreset(kWhite);
    int32_t passes = 1;
    if (auto get = BoundEntry<XGelGetValueProc>(this, &TGelEntries::getValue)) {
        CallExtension(this, [&] { passes = get(GetData(), &uv, color); });
    } else if (const KVGelVtbl* slots = FamilySlots<KVGelVtbl>(this)) {
        CallExtension(this, [&] { passes = slots->GetValue(GetCOMObject(), &uv, color); });
        // The slot may have written to the colour before it failed, so white is set again and the
        // gel counts as passing.
        if (passes < 0) {
            color->SetPreset(kWhite);
            passes = 1;
        }
    }
    return (passes & 0xFF) != 0;
}

void RegisterLightFamilies(TComponentRegistry& registry) {
    // The name is a temporary that lives until this statement ends, so its buffer is valid during
    // the call and not after it.
    registry.RegisterFamily(FamilyName(kLightFamilyName).GetBuffer(), TLightComponent::kFamily,
                            NewLightEntries, NewLightComponent, kDefaultLight, SameInstance);
    registry.RegisterFamily(FamilyName(kGelFamilyName).GetBuffer(), TGelComponent::kFamily,
                            NewGelEntries, NewGelComponent, kNoDefaultComponent, SameInstance);
}
