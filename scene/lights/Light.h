#pragma once
#include <cstdint>

#include "drawing2d/values/ColorValue.h"
#include "hostapi/LightEntries.h"
#include "scene/primitives/PrimitiveHolder.h"

class TGelComponent;
class TLightComponent;

// A light of the scene tree: its behaviour comes from a light extension ('lite'), its
// colour optionally filtered by a gel ('gel '). The node owns both components (its
// parameter groups 'LITC' and 'GELC') and shows the shape its extension names.
//
// The extension is told where the light is before anything that depends on the position
// is asked of it, and again after every change of the node's world transform.
//
// The block holds 'lite' (the component), the node's fields, 'only' and 'gel ' in
// version 4; in version 3 one block under the light's kind holds the component's
// parameters directly, then the rest. Both read back.
class TLight : public TPrimitiveHolder {
public:
    static constexpr uint32_t kTag = FourCharCode("li  ");
    static constexpr uint32_t kGroupType = FourCharCode("LITE");
    static constexpr uint32_t kLightGroupID = FourCharCode("LITC");
    static constexpr uint32_t kGelGroupID = FourCharCode("GELC");
    static constexpr uint32_t kDistantLight = FourCharCode("dist");
    static constexpr int16_t kIconID = 5002;

    // No component and no gel; the shape 'noth'.
    TLight();
    ~TLight() override;

    static TLight* CreateLight(uint32_t kind);
    // A 'dist' light with 'dire', 'brit', 'shad' and 'colo' set, in that order, for each
    // value given.
    static TLight* CreateDistantLight(const FixedVector3* direction, const FixedNumber* brightness,
                                      const ColorValue* color, const bool* shadow);

    // --- Tree node ---
    TTreeBase* Clone(int16_t mode, CloneMap* cloneMap) override;
    void CopyTo(TTree* target) override;
    int16_t GetIconID() override { return kIconID; }
    uint32_t GetModuleKind() override { return 0; }
    bool IsOpen() override { return true; }
    // What the extension answers for the perspective views.
    bool IsClosed() override { return IsVisibleInPers(); }
    bool IsSimpleObject() override { return false; }
    // False when a light of the scene has the name.
    bool IsNameAvailable(const RString& name) override;
    void CreateCOMInterface() override;
    // The instance's, then the shape is chosen again: none outside a top-level scene.
    void SetScene(TSceneFace* scene) override;
    // Both get the shell's light colour.
    void GetMainColors(ColorValue* inOut, ColorValue* out) override;
    int16_t GetInstanceKind() override { return kLightKind; }
    void DescribeParams() override;

    uint32_t GetTag() const override { return kTag; }
    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;

    // --- Components ---
    uint32_t GetLightKind() const { return kind_; }
    // A new component of the kind; the kind is stored even when none is installed.
    void SetLightKind(uint32_t kind);
    // Refreshed from the animation data first.
    TLightComponent* GetLightComponent();
    // The light keeps its own copy (none removes its component).
    void SetLightComponent(TLightComponent* component);
    TGelComponent* GetGel();
    void SetGel(TGelComponent* gel);
    // Sets one parameter of the light component by tag.
    void SetLightParam(uint32_t tag, const void* value);
    bool GetLightParam(uint32_t tag, void* out);
    bool IsOnly() const { return only_ != 0; }
    void SetOnly(bool only) { only_ = only; }
    bool IsTransformSent() const { return transformSent_ != 0; }

    // 'noth' in no scene or a scene inside another; else the extension's kind.
    uint32_t GetPrimitiveKindForLight();
    void SendTransform();

    // --- Light ---
    // Whether the point is lit, and in which colour: not lit when the light is hidden,
    // black, or held back by its gel; a gel that passes filters the colour. Raises 1637
    // without a colour entry.
    bool GetColor(const FixedVector3& point, const FixedVector3& direction, void* request,
                  ColorValue* color, void* shadow);
    bool GetDirection(const FixedVector3& point, FixedVector3* direction, FixedNumber* distance);
    void ShadowEffect(void* request, FixedNumber* amount, ColorValue* color);
    int32_t GetNewTrace(void* trace);
    void ForEachShadowBuffer(KVShadowBufferProc proc, void* refcon);
    bool IsVisibleInPers();
    // True and white without a gel.
    static bool GelGetValue(TGelComponent* gel, const KVGelUV& uv, ColorValue* color);
    void NotifyLightChanged();

protected:
    void GlobalTransformInvalidated() override;

private:
    class InlineBlock;

    void CopyLightTo(int16_t mode, TLight* target, CloneMap* cloneMap);
    // The light takes the component (none: it has none) and names it as its group.
    void ReplaceLightComponent(TLightComponent* component);
    void ReplaceGel(TGelComponent* gel);
    void UpdatePrimitive() { SetPrimitiveKind(GetPrimitiveKindForLight()); }
    void SendTransformIfNeeded();
    void ReadInlineBlock(uint32_t kind, RStream& stream);
    void ReadGel(RStream& stream);
    void WriteVersion3(RStream& stream);
    void WriteGelVersion3(RStream& stream);

    uint8_t only_ = 0;
    uint8_t transformSent_ = 0;
    // Set once a 'lite' block was read: other tags are the node's from then on, even when
    // the component named there is not installed.
    uint8_t componentRead_ = 0;
    uint32_t kind_ = 0;
    TLightComponent* light_ = nullptr;
    TGelComponent* gel_ = nullptr;
    IUnknown* comInterface_ = nullptr;
};
