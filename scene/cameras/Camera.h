#pragma once
#include <cstdint>
#include <memory>

#include "foundation/geometry/FixedVector.h"
#include "scene/primitives/PrimitiveHolder.h"

class TCameraComponent;
class TSceneModule;
class TTransform;

// A rectangle of a camera's film: left and top are the smaller ends.
struct CameraUVBox {
    FixedNumber left, top, right, bottom;
};

// A camera node ('ca  '): its projection is a camera component ('came'); it has a film size
// and offset, may be its scene's rendering camera, can be placed by presets around a box
// and can follow a view of a modeling window. It shows the shape its component names
// ('noth' while it is in no scene or in a scene inside another).
//
// The component is told the node's global transform before the first projection after
// every change of it. Presets move the camera and end the move: the move that a preset
// makes keeps the camera attached to its view, the next move detaches it. Until a preset
// direction is attached (index -1 or 7), the first preset keeps the camera's transform and
// a copy of its component for preset 7 to restore.
class TCamera : public TPrimitiveHolder {
public:
    static constexpr uint32_t kTag = FourCharCode("ca  ");
    static constexpr int16_t kIconID = 5010;
    static constexpr int32_t kNoPreset = 7;
    static constexpr int32_t kRestorePreset = 7;
    static constexpr uint32_t kNoticeOffsetChanged = 0x80000023;
    static constexpr uint32_t kNoticeCameraChanged = 0x8000001e;
    static constexpr uint32_t kAttachCommand = FourCharCode("adtc");
    static constexpr uint32_t kDetachCommand = FourCharCode("rmtc");

    TCamera();
    // Detaches from its view first.
    ~TCamera() override;

    TTreeBase* Clone(int16_t mode, CloneMap* cloneMap) override;
    void CopyTo(TTree* target) override;
    int16_t GetIconID() override { return kIconID; }
    uint32_t GetModuleKind() override { return 0; }
    bool IsSimpleObject() override { return false; }
    // False when another camera of the scene has the name.
    bool IsNameAvailable(const RString& name) override;
    void EndMove() override;
    // The instance's; then the component is given the shape again, and a camera read as
    // the rendering camera becomes the scene's.
    void SetScene(TSceneFace* scene) override;
    // The camera's own face, made once through the hook; released when the camera goes.
    void CreateCOMInterface() override;
    // Both are the shell's camera colour.
    void GetMainColors(ColorValue* inOut, ColorValue* out) override;
    int16_t GetInstanceKind() override { return kCameraKind; }
    uint32_t GetTag() const override { return kTag; }
    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;
    // The node's parameters, then the component as group 'CAMC'; the deformer and shading
    // domain are switched off, and the component too while the transform is not animated.
    void DescribeParams() override;

    // Makes the component of the kind through the registry; fails -1 when none can be made.
    void SetCameraKind(uint32_t kind);
    uint32_t GetCameraKind() const { return cameraKind_; }
    // The component, invalidated first when the animation changed it.
    TCameraComponent* GetCameraComponent();
    // The camera keeps a copy (the caller keeps the source) and takes a new id.
    void SetCameraComponent(TCameraComponent* component);
    uint32_t GetPrimitiveKindForCamera();

    void GetSize(FixedNumber& width, FixedNumber& height) const;
    void SetSize(FixedNumber width, FixedNumber height);
    const FixedVector2& GetOffset() const { return offset_; }
    void SetOffset(const FixedVector2& offset, bool notify);

    // The projection through the component (failure 1637 without one).
    void UVToRay(const FixedVector2& pixel, FixedVector3* origin, FixedVector3* direction);
    bool XYZToUV(const FixedVector3& point, FixedVector2* pixel);
    int32_t Clip3D(void* record, int32_t a, int32_t b, int32_t c, int32_t d);

    // Index 7 (or a view of none) detaches.
    void AttachToView(int32_t presetIndex, TSceneModule* view);
    void DetachIfMoved();
    TSceneModule* GetAttachedView() const { return view_; }
    int32_t GetPresetIndex() const { return presetIndex_; }
    void NotifyChanged();
    // Kinds 0 (isometric) to 6 place the camera 2 * size away from the centre; 7 restores.
    void Preset(int32_t kind, const FixedVector3& centre, FixedNumber size);
    // The part of the film that renders, for the scene's production format or the given.
    void GetRenderUVBox(CameraUVBox& box);
    void GetRenderUVBox(CameraUVBox& box, int32_t width, int32_t height);

    // The default film size, 36 by 24 mm in points.
    static FixedNumber DefaultFilmWidth();
    static FixedNumber DefaultFilmHeight();

protected:
    void GlobalTransformInvalidated() override;

private:
    // Gives the component the global transform when it lacks it.
    TCameraComponent& PreparedComponent();
    // The component, replaced without copying; the animation data name the new one.
    void ReplaceComponent(TCameraComponent* component);
    void CopyCameraTo(int16_t mode, TCamera* target, CloneMap* cloneMap);
    void SaveForRestore();
    void Restore();

    FixedNumber filmWidth_;
    FixedNumber filmHeight_;
    FixedVector2 offset_{};
    int32_t presetIndex_ = -1;
    TSceneModule* view_ = nullptr;
    uint8_t moved_ = 1;
    uint8_t transformSent_ = 0;
    uint32_t cameraKind_ = 0;
    int32_t renderingOnRead_ = 0;
    std::unique_ptr<TCameraComponent> savedComponent_;
    std::unique_ptr<TTransform> savedTransform_;
    TCameraComponent* component_ = nullptr;
    IUnknown* comInterface_ = nullptr;
};

// A new camera of the kind.
TCamera* CreateCamera(uint32_t kind);
