/*
 * Implements the camera node: its copying, scene membership, file fields, film values and its tie
 * to a view. The node owns one component that does the projection, and the projecting calls reach
 * it through PreparedComponent, which first sends the global transform if transformSent_ is 0.
 * Whatever replaces the component or invalidates the transform clears that flag. The shape shown
 * depends on both scene and component, so it is set again when either changes. A component must be
 * set before anything is projected.
 */
#include "scene/cameras/Camera.h"

#include "components/AnimationModule.h"
#include "components/ComponentBlocks.h"
#include "components/ComponentCodes.h"
#include "components/ComponentRegistry.h"
#include "drawing2d/values/ColorValue.h"
#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "foundation/geometry/FixedStreams.h"
#include "foundation/text/TaggedText.h"
#include "hostapi/NodeTransformRecord.h"
#include "platform/icons/IconEntry.h"
#include "platform/icons/IconHooks.h"
#include "scene/SceneModelContext.h"
#include "scene/SceneModelHooks.h"
#include "scene/SceneModule.h"
#include "scene/cameras/CameraComponent.h"
#include "scene/links/ComponentSlot.h"
#include "scene/masters/SceneFace.h"
#include "winsys/api/WinCom.h"

namespace {

constexpr uint32_t kComponentTag = FourCharCode("proj");
constexpr uint32_t kRenderingTag = FourCharCode("cc  ");
constexpr uint32_t kSizeTag = FourCharCode("size");
constexpr uint32_t kOffsetTag = FourCharCode("ofst");
constexpr uint32_t kCameraGroupID = FourCharCode("CAMC");
constexpr int32_t kCameraGroupName = 32;
constexpr uint32_t kNoPrimitive = FourCharCode("came");

// One index shared by all cameras through the scene model context. DescribeParams stores it, and
// the code that reads, sets or swaps the component's parameter group finds the group by it.
int16_t& CameraParam() {
    return GetSceneModelContext().cameraParam;
}

// Points per millimetre, 720 / 254.
FixedNumber PointsPerMillimetre() {
    // 72 points to 25.4 mm, both times ten so that the operands are whole numbers: about 2.8346.
    // It is worked out at the first call and kept.
    static const FixedNumber ratio = [] {
        const FixedNumber points = 720 * kFixedOne;
        const FixedNumber tenths = 254 * kFixedOne;
        FixedNumber out;
        return *FixedDivide(&out, &points, &tenths);
    }();
    return ratio;
}

// 36 mm gives about 102.05 points and 24 mm about 68.03. The length is scaled to fixed point
// before the multiplication, so mm has to fit the whole part of a fixed number.
FixedNumber Millimetres(int32_t mm) {
    const FixedNumber length = mm * kFixedOne;
    const FixedNumber ratio = PointsPerMillimetre();
    FixedNumber out;
    return *FixedMultiply(&out, &length, &ratio);
}

}  // namespace

FixedNumber TCamera::DefaultFilmWidth() {
    return Millimetres(36);
}

FixedNumber TCamera::DefaultFilmHeight() {
    return Millimetres(24);
}

// A new camera has no component yet; CreateCamera, a copy or a file read supplies it.
TCamera::TCamera() : filmWidth_(DefaultFilmWidth()), filmHeight_(DefaultFilmHeight()) {
    AddIconToSharedCache(kIconID, kIconPlain | kIconDarkened);
}

TCamera::~TCamera() {
    // The view is sent this camera with the detach command, so that must happen while the
    // component still exists.
    AttachToView(kNoPreset, nullptr);
    delete component_;
    if (comInterface_ != nullptr) comInterface_->Release();
}

TCamera* CreateCamera(uint32_t kind) {
    auto camera = std::make_unique<TCamera>();
    // The unique_ptr still owns the camera here, so an exception from SetCameraKind does not leak
    // it.
    camera->SetCameraKind(kind);
    return camera.release();
}

// --- Tree node ---

TTreeBase* TCamera::Clone(int16_t mode, CloneMap* cloneMap) {
    auto copy = std::make_unique<TCamera>();
    CopyCameraTo(mode, copy.get(), cloneMap);
    return copy.release();
}

void TCamera::CopyTo(TTree* target) {
    if (auto* camera = dynamic_cast<TCamera*>(target))
        CopyCameraTo(1, camera, nullptr);
    else
        TPrimitiveHolder::CopyTo(target);
}

// The view, the preset index and the state saved for preset 7 are not copied, so a copy starts
// unattached. The component is cloned, since each camera deletes its own.
void TCamera::CopyCameraTo(int16_t mode, TCamera* target, CloneMap* cloneMap) {
    CopyHolderTo(mode, target, cloneMap);
    target->ReplaceComponent(component_ != nullptr
                                 ? static_cast<TCameraComponent*>(component_->CloneWithMode(mode))
                                 : nullptr);
    target->cameraKind_ = cameraKind_;
    target->filmWidth_ = filmWidth_;
    target->filmHeight_ = filmHeight_;
    // A copy renders the same part of its film.
    target->offset_ = offset_;
}

bool TCamera::IsNameAvailable(const RString& name) {
    TSceneFace* scene = GetScene();
    if (scene == nullptr) return true;
    for (int32_t i = 0; i < scene->CountCameras(); ++i) {
        TTree* camera = scene->GetCameraAt(i);
        // The camera skips itself, so its present name counts as available to it.
        if (camera == this || camera == nullptr) continue;
        RString255 other;
        camera->GetName(other);
        if (StringsEqual(other, name)) return false;
    }
    return true;
}

void TCamera::EndMove() {
    DetachIfMoved();
    TPrimitiveHolder::EndMove();
}

void TCamera::GlobalTransformInvalidated() {
    TPrimitiveHolder::GlobalTransformInvalidated();
    // The transform is not sent here: several changes in a row cost one SetTransform, at the next
    // projection.
    transformSent_ = 0;
}

void TCamera::SetScene(TSceneFace* scene) {
    // The base call comes first because GetPrimitiveKindForCamera asks GetScene for the new scene.
    TPrimitiveHolder::SetScene(scene);
    SetPrimitiveKind(GetPrimitiveKindForCamera());
    // ReadTag could only note the flag, as the rendering camera is set on a scene. It is cleared
    // once used, so a later move to another scene does not take over that scene's rendering
    // camera.
    if (renderingOnRead_ != 0 && scene != nullptr) {
        scene->SetRenderingCamera(this);
        renderingOnRead_ = 0;
    }
}

void TCamera::CreateCOMInterface() {
    if (comInterface_ == nullptr) comInterface_ = GetSceneModelHooks().newCameraCOMFace(this);
}

void TCamera::GetMainColors(ColorValue* inOut, ColorValue* out) {
    GetSceneModelHooks().getCameraColor(inOut);
    GetSceneModelHooks().getCameraColor(out);
}

void TCamera::DescribeParams() {
    TPrimitiveHolder::DescribeParams();
    TTimeBased& face = GetTimeBased();
    face.SetParamGroup(component_ != nullptr ? &component_->GetTimeBased() : nullptr,
                       GetParamName(kCameraGroupName).GetBuffer(), kCameraGroupID);
    // The count of sons right after SetParamGroup serves as the index of the group just added, so
    // no other parameter may be added between the two lines.
    CameraParam() = face.GetNbrSons();
    const NodeParamIndexes& indexes = GetSceneModelContext().nodeParams;
    face.EnableParam(indexes.deformer, false);
    face.EnableParam(indexes.shadingDomain, false);
    if (!IsTransformAnimated()) face.EnableParam(CameraParam(), false);
}

// --- Persistence ---

void TCamera::ReadTag(uint32_t tag, RStream& stream) {
    switch (tag) {
        case kComponentTag: {
            TComponentInstance* read = ReadComponentList(stream, kCameraFamily);
            auto* component = dynamic_cast<TCameraComponent*>(read);
            // A component of another type is deleted and the camera keeps the component and kind
            // it had.
            if (component == nullptr) {
                delete read;
                return;
            }
            // The component just read is handed over without a copy; the camera owns it from here.
            ReplaceComponent(component);
            cameraKind_ = component->GetComponentID();
            SetPrimitiveKind(GetPrimitiveKindForCamera());
            return;
        }
        case kRenderingTag:
            renderingOnRead_ = TaggedText::GetBoolean(stream) ? 1 : 0;
            return;
        case kSizeTag:
            ReadFixedPair(stream, &filmWidth_, &filmHeight_);
            return;
        case kOffsetTag:
            ReadFixedVector2(stream, &offset_);
            return;
        default:
            T3DObject::ReadTag(tag, stream);
    }
}

// The node's own fields, without the private primitive's name: the camera makes its
// primitive again from its component.
void TCamera::WriteFields(RStream& stream) {
    T3DObject::WriteFields(stream);
    if (component_ != nullptr) WriteComponent(stream, kComponentTag, component_);
    TSceneFace* scene = GetScene();
    // The flag is worked out from the scene at writing time; a camera in no scene writes false.
    TaggedText::PutTokenBoolean(stream, kRenderingTag,
                                scene != nullptr && scene->GetRenderingCamera() == this);
    WriteTaggedFixedPair(stream, kSizeTag, filmWidth_, filmHeight_);
    WriteTaggedFixedVector2(stream, kOffsetTag, &offset_);
}

// --- Component ---

void TCamera::SetCameraKind(uint32_t kind) {
    TComponentRegistry* registry = GetComponentRegistry();
    TComponentInstance* made =
        registry != nullptr ? registry->CreateInstance(kCameraFamily, kind) : nullptr;
    std::unique_ptr<TCameraComponent> component(dynamic_cast<TCameraComponent*>(made));
    // Covers both no instance and one that is not a camera component. The present component and
    // kind stay as they were.
    if (component == nullptr) {
        delete made;
        RaiseFailure(kFailGeneral, 0);
        return;
    }
    // The camera keeps a copy, so the unique_ptr frees the source on return. The kind is stored
    // last, after the component is in place.
    SetCameraComponent(component.get());
    cameraKind_ = kind;
}

TCameraComponent* TCamera::GetCameraComponent() {
    if (component_ != nullptr && GetTimeBased().CheckParamForRead(CameraParam()))
        component_->Invalidate();
    return component_;
}

void TCamera::SetCameraComponent(TCameraComponent* component) {
    SetComponentParam<TCameraComponent>(&GetTimeBased(), component_, CameraParam(), component);
    // The new component has not been told the transform yet, and its shape may differ from the old
    // one's.
    transformSent_ = 0;
    SetPrimitiveKind(GetPrimitiveKindForCamera());
    TakeNewID();
}

// Takes ownership of the component, which must not be the one already held, as that is deleted at
// the end. The parameter group is switched before the deletion so that the animation data do not
// name a deleted component.
void TCamera::ReplaceComponent(TCameraComponent* component) {
    TCameraComponent* old = component_;
    component_ = component;
    GetTimeBased().ChangeParamGroup(component != nullptr ? &component->GetTimeBased() : nullptr,
                                    CameraParam());
    transformSent_ = 0;
    delete old;
}

uint32_t TCamera::GetPrimitiveKindForCamera() {
    TSceneFace* scene = GetScene();
    if (scene == nullptr || scene->IsContainedInAnotherScene()) return kNoShape;
    // A component that names no shape answers 0, which becomes 'came', as does a missing
    // component.
    const uint32_t kind = component_ != nullptr ? component_->GetPrimitiveID() : 0;
    return kind != 0 ? kind : kNoPrimitive;
}

// --- Film ---

void TCamera::GetSize(FixedNumber& width, FixedNumber& height) const {
    width = filmWidth_;
    height = filmHeight_;
}

void TCamera::SetSize(FixedNumber width, FixedNumber height) {
    filmWidth_ = width;
    filmHeight_ = height;
}

void TCamera::SetOffset(const FixedVector2& offset, bool notify) {
    // An equal offset sends no notice, even when one is asked for.
    if (offset.x == offset_.x && offset.y == offset_.y) return;
    offset_ = offset;
    if (notify) Notify(GetScene(), kNoticeOffsetChanged, this);
}

void TCamera::NotifyChanged() {
    Notify(GetScene(), kNoticeCameraChanged, this);
}

// --- Projection ---

TCameraComponent& TCamera::PreparedComponent() {
    if (component_ == nullptr) RaiseFailure(kFailMissingEntry, 0);
    if (transformSent_ == 0) {
        component_->SetTransform(MakeNodeTransform(GetGlobalTransform()));
        // Set after the call, so if SetTransform throws, the next projection sends the transform
        // again.
        transformSent_ = 1;
    }
    return *component_;
}

void TCamera::UVToRay(const FixedVector2& pixel, FixedVector3* origin, FixedVector3* direction) {
    PreparedComponent().UVToRay(pixel, origin, direction);
}

bool TCamera::XYZToUV(const FixedVector3& point, FixedVector2* pixel) {
    return PreparedComponent().XYZToUV(point, pixel);
}

int32_t TCamera::Clip3D(void* record, int32_t a, int32_t b, int32_t c, int32_t d) {
    return PreparedComponent().Clip3D(record, a, b, c, d);
}

// --- Views ---

void TCamera::AttachToView(int32_t presetIndex, TSceneModule* view) {
    if (presetIndex == kNoPreset) view = nullptr;
    // Attaching again to the same view and preset sends no command; it just lets the next EndMove
    // pass without detaching.
    if (view == view_ && presetIndex == presetIndex_) {
        moved_ = 0;
        return;
    }
    // The old view is told before view_ changes. An index below 0 is stored with its view, but no
    // attach command is sent for it.
    if (view_ != nullptr) view_->Do(kDetachCommand, this);
    view_ = view;
    presetIndex_ = presetIndex;
    moved_ = 0;
    if (view != nullptr && presetIndex >= 0 && presetIndex < kNoPreset)
        view->Do(kAttachCommand, this);
}

void TCamera::DetachIfMoved() {
    // After an attach moved_ is 0: the first EndMove sets it to 1 and keeps the view, the second
    // detaches and sets it back to 0.
    if (moved_ != 0)
        AttachToView(kNoPreset, nullptr);
    else
        moved_ = 1;
}
