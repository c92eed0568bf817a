/*
 * Answers for a scene's render settings, effects and behaviour as a primitive, mostly by passing
 * the request on. Format and resolution live in the render job, with defaults when there is none;
 * ambient, atmosphere, background and backdrop live in the effects; primitive queries go to the
 * primitive renderer. The render environment is made on first request and kept until released. It
 * must drop its scene parts before an effect component is replaced, which HandToEffects sees to.
 */
#include "scene/masters/Scene.h"

#include <memory>

#include "components/ParamComponentInstance.h"
#include "drawing2d/values/ColorValue.h"
#include "foundation/failure/Failure.h"
#include "scene/RenderJobFace.h"
#include "scene/SceneModelHooks.h"
#include "scene/SceneRenderEnvironment.h"
#include "scene/cameras/Camera.h"
#include "scene/effects/RenderEffects.h"
#include "scene/masters/NotificationCodes.h"
#include "scene/primitives/PrimRendererCalls.h"
#include "scene/primitives/UVSpaceRecord.h"

namespace {

constexpr int16_t kFailNoFlatness = 1022;
// 72.0 in 16.16 fixed point, the resolution at which one point is one pixel.
constexpr FixedNumber kPointsPerInch{72 * 0x10000};
// What a scene without a render job answers: the picture a camera frames by default.
constexpr int32_t kUnsetWidth = 640;
constexpr int32_t kUnsetHeight = 480;

// The integer part of points × (dpi / 72).
int32_t PixelsOf(FixedNumber points, FixedNumber dpi) {
    // Multiplying two 16.16 values leaves 32 fraction bits, and the shift drops them. At 108 dpi
    // perPoint is 1.5, so 101 points make 151.5 and the answer is 151. The 64-bit product keeps
    // large formats from overflowing.
    FixedNumber perPoint;
    FixedDivide(&perPoint, &dpi, &kPointsPerInch);
    return static_cast<int32_t>((int64_t{points.raw} * perPoint.raw) >> 32);
}

}  // namespace

// --- Render settings ---

void TScene::GetProdFormat(int32_t& width, int32_t& height) {
    if (renderJob_ == nullptr) {
        width = kUnsetWidth;
        height = kUnsetHeight;
        return;
    }
    FixedNumber points[2];
    renderJob_->GetProdFormat(points[0], points[1]);
    const FixedNumber dpi = renderJob_->GetResolution();
    width = PixelsOf(points[0], dpi);
    height = PixelsOf(points[1], dpi);
}

void TScene::GetProdFormat(FixedNumber& width, FixedNumber& height) {
    if (renderJob_ != nullptr) return renderJob_->GetProdFormat(width, height);
    // Pixels serve as points here, which agrees with the 72 dpi that GetResolution answers without
    // a job.
    width = kUnsetWidth * 0x10000;
    height = kUnsetHeight * 0x10000;
}

// Does nothing without a render job, or when both sides already match, so an unchanged format
// sends no notice. With notify false the change is made silently.
void TScene::SetProdFormat(FixedNumber width, FixedNumber height, bool notify) {
    FixedNumber oldWidth, oldHeight;
    GetProdFormat(oldWidth, oldHeight);
    if (renderJob_ == nullptr || (width == oldWidth && height == oldHeight)) return;
    renderJob_->SetProdFormat(width, height);
    if (notify) GetNotifier()->Notify(this, kNoticeProductionFormatChanged, nullptr);
}

FixedNumber TScene::GetResolution() {
    return renderJob_ != nullptr ? renderJob_->GetResolution() : kPointsPerInch;
}

void TScene::SetResolution(FixedNumber dpi) {
    // Setting the resolution already in force sends no notice.
    if (renderJob_ == nullptr || dpi == renderJob_->GetResolution()) return;
    renderJob_->SetResolution(dpi);
    GetNotifier()->Notify(this, kNoticeResolutionChanged, nullptr);
}

void TScene::GetRenderUVBox(CameraUVBox& box) {
    if (renderingCamera_ == nullptr) {
        // Without a rendering camera the caller gets a default box, never its old contents.
        box = CameraUVBox{};
        return;
    }
    renderingCamera_->GetRenderUVBox(box);
}

// The refresh flag matters only for an environment that already exists; one made by this call is
// returned as built.
TSceneRenderEnvironment* TScene::GetRenderEnvironment(bool refresh) {
    if (renderEnvironment_ == nullptr)
        renderEnvironment_ = GetSceneModelHooks().newRenderEnvironment(this, effects_);
    else if (refresh)
        renderEnvironment_->Refresh();
    return renderEnvironment_;
}

void TScene::ForgetRenderEnvironmentParts() {
    if (renderEnvironment_ != nullptr) renderEnvironment_->ForgetSceneParts();
}

void TScene::ReleaseRenderEnvironment() {
    if (renderEnvironment_ == nullptr) return;
    // The scene gives up only its own reference and forgets the pointer, so the next
    // GetRenderEnvironment makes a new one.
    renderEnvironment_->ReleaseOwnReference();
    renderEnvironment_ = nullptr;
}

// --- Effects ---

TAnimParamComponent* TScene::GetAmbient() {
    // Null here, as in the three getters below, can simply mean that the scene has no effects.
    return effects_ != nullptr ? effects_->GetAmbient() : nullptr;
}

TAnimParamComponent* TScene::GetAtmosphere() {
    return effects_ != nullptr ? effects_->GetAtmosphere() : nullptr;
}

TAnimParamComponent* TScene::GetBackground() {
    return effects_ != nullptr ? effects_->GetBackground() : nullptr;
}

TAnimParamComponent* TScene::GetBackdrop() {
    return effects_ != nullptr ? effects_->GetBackdrop() : nullptr;
}

// The effects keep their own copy of a component handed to the scene, which deletes the
// one given; the effects' own component handed back changes nothing. The environment lets
// go of the component replaced.
void TScene::HandToEffects(TAnimParamComponent* current,
                           void (TRenderEffects::*set)(TAnimParamComponent*),
                           TAnimParamComponent* component) {
    // Must come before the unique_ptr takes the component, or handing back the effects' own
    // component would delete it while they still use it. Null is let through and reaches the
    // setter.
    if (component != nullptr && component == current) return;
    // Deletes the given component on each way out from here, including a scene without effects and
    // a failure in the setter.
    const std::unique_ptr<TAnimParamComponent> given(component);
    if (effects_ == nullptr) return;
    // Comes before the setter, while the component being replaced is still there to let go of.
    ForgetRenderEnvironmentParts();
    (effects_->*set)(component);
}

void TScene::SetAmbient(TAnimParamComponent* component) {
    HandToEffects(GetAmbient(), &TRenderEffects::SetAmbient, component);
}

void TScene::SetAtmosphere(TAnimParamComponent* component) {
    HandToEffects(GetAtmosphere(), &TRenderEffects::SetAtmosphere, component);
}

void TScene::SetBackground(TAnimParamComponent* component) {
    HandToEffects(GetBackground(), &TRenderEffects::SetBackground, component);
}

void TScene::SetBackdrop(TAnimParamComponent* component) {
    HandToEffects(GetBackdrop(), &TRenderEffects::SetBackdrop, component);
}

void TScene::GetAmbientLight(ColorValue& colour) {
    // Without an ambient component the colour is left untouched, so the caller should set it
    // beforehand.
    if (TAnimParamComponent* ambient = GetAmbient())
        GetSceneModelHooks().getAmbientColor(ambient, &colour);
}

// The host entry's setter leaves the scene as it is: the ambient component keeps its
// colour.
void TScene::SetAmbientLight(const ColorValue&, int32_t) {}

// --- Comment ---

void TScene::SetComment(const RString& comment) {
    comment_.Assign(comment);
}

// --- As a primitive ---

bool TScene::RayHit(int32_t mode, const KVPrimRay* ray, KVPrimHit* hit) {
    // Starts at 0, so if the renderer's entry is not called the answer is no hit. The counts and
    // flags in the queries below start the same way.
    uint8_t found = 0;
    CallPrimRenderer<XPrimRendererRayHitProc>(
        primitiveRenderer_, &TPrimRendererEntries::rayHit,
        [&](auto rayHit, void* data) { found = rayHit(data, mode, ray, hit); });
    return found != 0;
}

void TScene::GetAllInfo(int32_t value, KVPrimInfo* info) {
    CallPrimRenderer<XPrimRendererGetAllInfoProc>(
        primitiveRenderer_, &TPrimRendererEntries::getAllInfo,
        [&](auto getAllInfo, void* data) { getAllInfo(data, value, info); });
}

void TScene::GetUVSpace(int32_t index, ShadingUVInfo* out) {
    // Zeroed first, so the conversion never reads unset fields if the renderer fills in nothing.
    UVSpaceInfo space{};
    CallPrimRenderer<XPrimRendererGetUVSpaceProc>(
        primitiveRenderer_, &TPrimRendererEntries::getUVSpace,
        [&](auto getUVSpace, void* data) { getUVSpace(data, index, &space); });
    *out = ToShadingUVInfo(space);
}

int32_t TScene::GetNbrUVSpace() {
    int32_t count = 0;
    CallPrimRenderer<XPrimRendererGetNbrUVSpaceProc>(
        primitiveRenderer_, &TPrimRendererEntries::getNbrUVSpace,
        [&](auto getNbrUVSpace, void* data) { count = getNbrUVSpace(data); });
    return count;
}

bool TScene::UV2XYZ(const FixedVector2& uv, int16_t uvSpace, FixedVector3* point) {
    uint8_t found = 0;
    CallPrimRenderer<XPrimRendererUV2XYZProc>(
        primitiveRenderer_, &TPrimRendererEntries::uv2XYZ,
        [&](auto uv2XYZ, void* data) { found = uv2XYZ(data, &uv, uvSpace, point); });
    return found != 0;
}

void TScene::GetBB(FixedBBox3* box) {
    CallPrimRenderer<XPrimRendererGetBBProc>(primitiveRenderer_, &TPrimRendererEntries::getBB,
                                             [&](auto getBB, void* data) { getBB(data, box); });
}

void TScene::GetFlatness(FixedNumber*) {
    // A scene has no flatness to give: each call fails, and the argument is never written.
    RaiseFailure(kFailNoFlatness, 0);
}

// The master's face first, then the scene's, which the hook links with it.
void TScene::CreateCOMInterface() {
    TInstanciableBase::CreateCOMInterface();
    // The base call comes first because its comInterface_ is an argument here. The test keeps a
    // repeated call from making a second face.
    if (sceneCOMInterface_ == nullptr)
        sceneCOMInterface_ = GetSceneModelHooks().newSceneCOMFace(this, comInterface_);
}
