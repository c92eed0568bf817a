/*
 * A scene light as a tree node that leaves the actual lighting to a light component and, if there
 * is one, filters its colour through a gel component. Both components are parameter groups of the
 * node's animation data, at indexes kept in the shared scene context. Queries go through
 * GetLightComponent and GetGel, which check for changed parameters first. The component also needs
 * the node's global transform: transformSent_ records whether it has it, and it is cleared when
 * the transform or the component changes.
 */
#include "scene/lights/Light.h"

#include <memory>

#include "components/AnimationModule.h"
#include "components/ComponentCodes.h"
#include "components/ComponentRegistry.h"
#include "foundation/failure/Failure.h"
#include "platform/icons/IconEntry.h"
#include "platform/icons/IconHooks.h"
#include "scene/SceneModelContext.h"
#include "scene/SceneModelHooks.h"
#include "scene/lights/LightComponent.h"
#include "scene/links/ComponentSlot.h"
#include "scene/masters/NotificationCodes.h"
#include "scene/masters/SceneFace.h"
#include "scene/primitives/ExternalPrim.h"

namespace {

constexpr int32_t kLightDisplayName = 33;
constexpr int32_t kGelDisplayName = 34;
constexpr int32_t kWhite = 10;
constexpr uint32_t kDirectionTag = FourCharCode("dire");
constexpr uint32_t kBrightnessTag = FourCharCode("brit");
constexpr uint32_t kShadowTag = FourCharCode("shad");
constexpr uint32_t kColorTag = FourCharCode("colo");

// This index and the gel's are shared by all lights. DescribeParams sets them, and the component
// methods use them to find their groups.
int16_t& LightParam() {
    return GetSceneModelContext().lightParam;
}

int16_t& GelParam() {
    return GetSceneModelContext().gelParam;
}

}  // namespace

TLight::TLight() {
    AddIconToSharedCache(kIconID, kIconPlain | kIconDarkened);
}

TLight::~TLight() {
    delete light_;
    delete gel_;
    if (comInterface_ != nullptr) comInterface_->Release();
}

// The caller owns the light. When no component can be made for the kind, the light is still
// returned, without one.
TLight* TLight::CreateLight(uint32_t kind) {
    auto light = std::make_unique<TLight>();
    light->SetLightKind(kind);
    return light.release();
}

TLight* TLight::CreateDistantLight(const FixedVector3* direction, const FixedNumber* brightness,
                                   const ColorValue* color, const bool* shadow) {
    std::unique_ptr<TLight> light(CreateLight(kDistantLight));
    // A null argument leaves the component's own value as it is.
    if (direction != nullptr) light->SetLightParam(kDirectionTag, direction);
    if (brightness != nullptr) light->SetLightParam(kBrightnessTag, brightness);
    if (shadow != nullptr) {
        // The value is passed as an untyped pointer, so the flag is put into a single byte of 0 or
        // 1 first.
        const uint8_t flag = *shadow ? 1 : 0;
        light->SetLightParam(kShadowTag, &flag);
    }
    if (color != nullptr) light->SetLightParam(kColorTag, color);
    return light.release();
}

// --- Tree node ---

TTreeBase* TLight::Clone(int16_t mode, CloneMap* cloneMap) {
    // Held by a unique_ptr until the copy is complete.
    auto light = std::make_unique<TLight>();
    CopyLightTo(mode, light.get(), cloneMap);
    return light.release();
}

void TLight::CopyTo(TTree* target) {
    if (auto* light = dynamic_cast<TLight*>(target))
        CopyLightTo(1, light, nullptr);
    else
        TPrimitiveHolder::CopyTo(target);
}

void TLight::CopyLightTo(int16_t mode, TLight* target, CloneMap* cloneMap) {
    CopyHolderTo(mode, target, cloneMap);
    // The target takes over the clones, and the Replace methods delete what it had before. A
    // missing gel or light component here also removes the target's.
    target->ReplaceGel(gel_ != nullptr ? static_cast<TGelComponent*>(gel_->CloneWithMode(mode))
                                       : nullptr);
    target->ReplaceLightComponent(
        light_ != nullptr ? static_cast<TLightComponent*>(light_->CloneWithMode(mode)) : nullptr);
    target->only_ = only_;
    // Copied separately, since ReplaceLightComponent does not touch the kind.
    target->kind_ = kind_;
}

bool TLight::IsNameAvailable(const RString& name) {
    TSceneFace* scene = GetScene();
    if (scene == nullptr) return true;
    RString255 other;
    for (int32_t i = 0; i < scene->CountLights(); ++i) {
        scene->GetLightAt(i)->GetName(other);
        if (StringsEqual(other, name)) return false;
    }
    return true;
}

void TLight::CreateCOMInterface() {
    TPrimitiveHolder::CreateCOMInterface();
    // Made only when the base class has not provided an interface; the destructor releases it.
    if (comInterface_ == nullptr) comInterface_ = GetSceneModelHooks().newLightCOMFace(this);
}

void TLight::SetScene(TSceneFace* scene) {
    TPrimitiveHolder::SetScene(scene);
    // Must follow the base call, because the shape depends on the new scene:
    // GetPrimitiveKindForLight answers no shape without a scene or inside a nested one.
    UpdatePrimitive();
    // The shape chosen for the scene is a new master; it joins the scene as the old one did.
    GetPrimitive()->SetScene(scene);
}

void TLight::GetMainColors(ColorValue* inOut, ColorValue* out) {
    GetSceneModelHooks().getLightColor(inOut);
    GetSceneModelHooks().getLightColor(out);
}

void TLight::DescribeParams() {
    TPrimitiveHolder::DescribeParams();
    TTimeBased& face = GetTimeBased();
    const NodeParamIndexes& node = GetSceneModelContext().nodeParams;
    face.SetType(kGroupType, nullptr);
    face.SetParamGroup(light_ != nullptr ? &light_->GetTimeBased() : nullptr,
                       GetParamName(kLightDisplayName).GetBuffer(), kLightGroupID);
    // The light's group is added first and the gel's second, so they follow the shading domain: if
    // that has index 9, the light gets 10 and the gel 11. Changing the order of the groups would
    // make both indexes wrong.
    LightParam() = static_cast<int16_t>(node.shadingDomain + 1);
    face.SetParamGroup(gel_ != nullptr ? &gel_->GetTimeBased() : nullptr,
                       GetParamName(kGelDisplayName).GetBuffer(), kGelGroupID);
    GelParam() = static_cast<int16_t>(node.shadingDomain + 2);
    // The deformer and shading domain parameters that come with the base class are switched off
    // for lights.
    face.EnableParam(node.deformer, false);
    face.EnableParam(node.shadingDomain, false);
}

void TLight::GlobalTransformInvalidated() {
    TPrimitiveHolder::GlobalTransformInvalidated();
    // Nothing is sent here; the next query does it through SendTransformIfNeeded, so several
    // changes in a row cost one sending.
    transformSent_ = 0;
}

// --- Components ---

void TLight::SetLightKind(uint32_t kind) {
    TComponentRegistry* registry = GetComponentRegistry();
    std::unique_ptr<TComponentInstance> made(
        registry != nullptr ? registry->CreateInstance(TLightComponent::kFamily, kind) : nullptr);
    SetLightComponent(dynamic_cast<TLightComponent*>(made.get()));
    // Kept even when no component was made.
    kind_ = kind;
}

TLightComponent* TLight::GetLightComponent() {
    // Code that needs current values must come through here and not use light_ directly, or this
    // check is missed.
    if (light_ != nullptr && GetTimeBased().CheckParamForRead(LightParam())) light_->Invalidate();
    return light_;
}

void TLight::SetLightComponent(TLightComponent* component) {
    SetComponentParam<TLightComponent>(&GetTimeBased(), light_, LightParam(), component);
    // The new component has not been given the transform yet, and the node's shape may change with
    // it, as the shape is chosen by the component.
    transformSent_ = 0;
    UpdatePrimitive();
}

TGelComponent* TLight::GetGel() {
    if (gel_ != nullptr && GetTimeBased().CheckParamForRead(GelParam())) gel_->Invalidate();
    return gel_;
}

void TLight::SetGel(TGelComponent* gel) {
    SetComponentParam<TGelComponent>(&GetTimeBased(), gel_, GelParam(), gel);
}

// The animation data never keep a group that is gone: the new one is named first.
void TLight::ReplaceLightComponent(TLightComponent* component) {
    // Without this test, setting the same component again would delete it while light_ still
    // points to it.
    if (component == light_) return;
    TLightComponent* old = light_;
    light_ = component;
    GetTimeBased().ChangeParamGroup(component != nullptr ? &component->GetTimeBased() : nullptr,
                                    LightParam());
    delete old;
    transformSent_ = 0;
}

void TLight::ReplaceGel(TGelComponent* gel) {
    // The same guard as for the light component: the gel in use must not be deleted.
    if (gel == gel_) return;
    TGelComponent* old = gel_;
    gel_ = gel;
    GetTimeBased().ChangeParamGroup(gel != nullptr ? &gel->GetTimeBased() : nullptr, GelParam());
    delete old;
}

void TLight::SetLightParam(uint32_t tag, const void* value) {
    // Without a component the value is dropped silently.
    if (light_ == nullptr) return;
    light_->SetParamByTag(tag, value);
    light_->Invalidate();
}

bool TLight::GetLightParam(uint32_t tag, void* out) {
    return light_ != nullptr && light_->GetParamByTag(tag, out);
}

// The shape for the node: none without a scene or in a scene contained in another, otherwise the
// component's choice, and a bulb when there is no component.
uint32_t TLight::GetPrimitiveKindForLight() {
    TSceneFace* scene = GetScene();
    if (scene == nullptr || scene->IsContainedInAnotherScene()) return kNoShape;
    TLightComponent* light = GetLightComponent();
    return light != nullptr ? light->GetPrimitiveID() : TLightComponent::kBulb;
}

void TLight::SendTransform() {
    // The flag is set only when the component accepts the transform; after a refusal the next
    // query tries again.
    if (light_ != nullptr && light_->SetTransform(MakeNodeTransform(GetGlobalTransform())))
        transformSent_ = 1;
}

void TLight::SendTransformIfNeeded() {
    if (transformSent_ == 0) SendTransform();
}

// --- Light ---

bool TLight::GetColor(const FixedVector3& point, const FixedVector3& direction, void* request,
                      ColorValue* color, void* shadow) {
    // Must come before the component is asked, as it computes with the transform it was last
    // given.
    SendTransformIfNeeded();
    if (!IsShownInChain()) return false;
    TLightComponent* light = GetLightComponent();
    if (light == nullptr) {
        RaiseFailure(kFailMissingEntry, 0);
        return false;
    }
    if (!light->GetColor(point, direction, request, color, shadow)) return false;
    FixedNumber r, g, b;
    color->GetRGB(&r, &g, &b);
    // Black light adds nothing, so the gel is not asked.
    if (r == kFixedZero && g == kFixedZero && b == kFixedZero) return false;
    TGelComponent* gel = GetGel();
    if (gel == nullptr) return true;
    // The gel is fixed to the light, so the direction is turned into the light's own space. There
    // x is negated and y kept: a local direction with x 0.25 and y 0.5 looks up the gel at (-0.25,
    // 0.5).
    const FixedVector3 local = GetGlobalTransform().InverseMapDirection(direction);
    const KVGelUV uv{WrapSubtract(kFixedZero, local.x), local.y};
    ColorValue filter;
    // A gel without a value at this place blocks the light. The component's unfiltered colour may
    // then still stand in color, so callers must go by the answer.
    if (!GelGetValue(gel, uv, &filter)) return false;
    FixedNumber fr, fg, fb;
    filter.GetRGB(&fr, &fg, &fb);
    // Filters each channel by itself: a light of (1, 0.5, 0.25) through a gel of (0.5, 0.5, 1)
    // gives (0.5, 0.25, 0.25).
    FixedMultiply(&r, &r, &fr);
    FixedMultiply(&g, &g, &fg);
    FixedMultiply(&b, &b, &fb);
    color->SetRGB(&r, &g, &b);
    return true;
}

bool TLight::GetDirection(const FixedVector3& point, FixedVector3* direction,
                          FixedNumber* distance) {
    SendTransformIfNeeded();
    TLightComponent* light = GetLightComponent();
    // Without a component the answer is false and both outputs stay untouched.
    return light != nullptr && light->GetDirection(point, direction, distance);
}

void TLight::ShadowEffect(void* request, FixedNumber* amount, ColorValue* color) {
    // Without a component amount and color keep the caller's values.
    if (TLightComponent* light = GetLightComponent()) light->ShadowEffect(request, amount, color);
}

int32_t TLight::GetNewTrace(void* trace) {
    SendTransformIfNeeded();
    TLightComponent* light = GetLightComponent();
    return light != nullptr ? light->GetNewTrace(trace) : 0;
}

void TLight::ForEachShadowBuffer(KVShadowBufferProc proc, void* refcon) {
    SendTransformIfNeeded();
    if (TLightComponent* light = GetLightComponent()) light->ForEachShadowBuffer(proc, refcon);
}

bool TLight::IsVisibleInPers() {
    TLightComponent* light = GetLightComponent();
    // A light without a component counts as visible.
    return light == nullptr || light->IsVisibleInPers();
}

bool TLight::GelGetValue(TGelComponent* gel, const KVGelUV& uv, ColorValue* color) {
    if (gel != nullptr) return gel->GetValue(uv, color);
    // No gel acts as a white one, which leaves a colour unchanged when multiplied with it.
    color->SetPreset(kWhite);
    return true;
}

void TLight::NotifyLightChanged() {
    NotifyChange(kNoticeLightChanged);
}
