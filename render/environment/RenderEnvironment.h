#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "drawing2d/values/ColorValue.h"
#include "hostapi/RenderRecords.h"
#include "render/renderer/RenderEnvironmentFace.h"
#include "scene/SceneRenderEnvironment.h"

class TAtmosphereComponent;
class TBackdropComponent;
class TBackgroundComponent;
class TLightComponent;
class TRenderEffects;
class TSceneFace;
class TTransform;

// What a renderer asks of the scene beyond its geometry: the atmosphere and the volumetric
// lights along a ray, the backdrop behind a pixel and the background in a direction. The
// renderer holds the object through its seven C slots (hostapi/RenderRecords.h).
//
// References: the owner's own reference is kept apart from the renderers'. Renderers'
// AddRef and Release count theirs; a Release beyond what they added is ignored, so it
// never frees the object under its owner. The object goes when the owner has released
// its reference and no renderer holds one.
class TRenderEnvironment final : public KVRenderEnvironment,
                                 public TRenderEnvironmentFace,
                                 public TSceneRenderEnvironment {
public:
    // The effects are the scene's (none: the scene has none). Refreshed at once.
    TRenderEnvironment(TSceneFace* scene, TRenderEffects* effects, bool backdropAlways);
    TRenderEnvironment(const TRenderEnvironment&) = delete;
    TRenderEnvironment& operator=(const TRenderEnvironment&) = delete;

    // Takes the effects' atmosphere, backdrop and background at the scene's current time,
    // and the scene's lights with a volume, placed where they are now. Run before every
    // frame.
    void Refresh() override;
    void ForgetSceneParts() override;

    KVRenderEnvironment* GetRendererObject() override { return this; }
    bool HasAtmosphere() const override;
    bool HasBackdrop() const override;
    bool IsBackdropOverrideOn() const override { return overrideOn_; }
    bool HasBackground() const override { return background_ != nullptr; }

    // Every backdrop query answers the colour (as RGB, fourth component 0) until cleared.
    void SetBackdropOverride(const ColorValue& colour);
    void ClearBackdropOverride() { overrideOn_ = false; }

    // The owner gives up its reference; the object forgets the scene and its effects.
    void ReleaseOwnReference() override;
    // The renderers' references; each answers the count, the owner's included.
    int32_t AddRef();
    int32_t Release();

    // The operations behind the slots; failures of the effects' entries pass on.
    void AtmosphericLocal(const FixedVector3& from, const FixedVector3& to, ColorValue* colour);
    void AtmosphericGlobal(const FixedVector3& origin, const FixedVector3& direction,
                           ColorValue* colour);
    // Point: u and v; box: minimum u, minimum v, maximum u, maximum v.
    void GetBackdropColor(const FixedNumber point[2], const FixedNumber box[4],
                          ColorValue* colour);
    bool GetBackgroundColor(const FixedVector3& direction, ColorValue* colour);

private:
    // A light with a volume: its component and its global transform with the scale folded
    // into the hot point.
    struct VolumeLight {
        TLightComponent* component;
        std::unique_ptr<TTransform> frame;
    };

    ~TRenderEnvironment();
    int32_t Count() const { return rendererReferences_ + (ownerHolds_ ? 1 : 0); }
    void DeleteIfUnreferenced();
    void ApplyVolumeLights(const FixedVector3& a, const FixedVector3& b, ColorValue* colour);

    TAtmosphereComponent* atmosphere_ = nullptr;
    std::vector<VolumeLight> lights_;
    TSceneFace* scene_;
    TRenderEffects* effects_;
    int32_t rendererReferences_ = 0;
    bool ownerHolds_ = true;
    TBackdropComponent* backdrop_ = nullptr;
    TBackgroundComponent* background_ = nullptr;
    bool overrideOn_ = false;
    bool backdropAlways_;
    ColorValue overrideColour_{};
};

// Makes the scene model's scene environments TRenderEnvironments (no backdrop without a
// backdrop component).
void InstallSceneRenderEnvironment();
