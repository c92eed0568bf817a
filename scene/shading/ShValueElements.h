#pragma once
#include <cstdint>

#include "drawing2d/values/ColorValue.h"
#include "scene/shading/ShElement.h"

// The constant leaves of a shader tree: one number and one colour. Both cache what they
// answer while the element is valid; Invalidate clears the cache. Their parameters by tag
// are 'valu' (the value) and 'colr' (the colour, 20 bytes).

// One value everywhere ('VALU', animatable); its colour is the grey of the value clamped
// to 0 .. 1.0 and it has no bump.
class TShValue : public TShElement {
public:
    static constexpr uint32_t kElementType = FourCharCode("sval");
    static constexpr int32_t kEditorView = 9904;

    TShValue();

    void CopyTo(TShElement* target, int32_t mode = kCopyWhole) override;
    bool IsEqualTo(TShElement* other) override;
    FixedNumber* GetValue(FixedNumber* out, ShadingRequest* request,
                          ShadingShapePublic* shape) override;
    ColorValue* GetColor(ColorValue* out, ShadingRequest* request,
                         ShadingShapePublic* shape) override;
    FixedVector3* GetVector(FixedVector3* out, ShadingRequest* request,
                            ShadingShapePublic* shape) override;
    bool GetParameter(uint32_t tag, void* out) override;
    bool SetParameter(uint32_t tag, const void* in) override;
    void SetupAnimatableParams() override;

    FixedNumber GetNumber() const { return value_; }
    // Reports the parameter modified when it changes.
    void SetNumber(FixedNumber value);

protected:
    void ReadBlockTag(uint32_t tag, RStream& stream) override;
    void WriteBlockFields(RStream& stream) override;

private:
    FixedNumber value_{};
    ColorValue cachedColor_;
};

// One colour everywhere ('COLO', animatable; red unless set), with no bump. Its colour
// and its grey value, (19 r + 10 g + 3 b) / 32, share one cache, filled by whichever of
// GetColor and GetValue runs first: GetColor first limits each component of 1.0 to 0xFFFF
// (just under 1.0) before both are cached, GetValue first caches them unlimited. So a
// white element answers the value 0xFFFF when its colour was asked first and 1.0 when its
// value was. Kept as it is: stored pictures were shaded that way.
class TShPlainColor : public TShElement {
public:
    static constexpr uint32_t kElementType = FourCharCode("sclr");
    static constexpr int32_t kEditorView = 9901;

    TShPlainColor();

    void CopyTo(TShElement* target, int32_t mode = kCopyWhole) override;
    bool IsEqualTo(TShElement* other) override;
    FixedNumber* GetValue(FixedNumber* out, ShadingRequest* request,
                          ShadingShapePublic* shape) override;
    ColorValue* GetColor(ColorValue* out, ShadingRequest* request,
                         ShadingShapePublic* shape) override;
    FixedVector3* GetVector(FixedVector3* out, ShadingRequest* request,
                            ShadingShapePublic* shape) override;
    bool GetParameter(uint32_t tag, void* out) override;
    bool SetParameter(uint32_t tag, const void* in) override;
    void SetupAnimatableParams() override;

    const ColorValue& GetColorValue() const { return color_; }
    // Reports the parameter modified when it changes.
    void SetColorValue(const ColorValue& color);

protected:
    void ReadBlockTag(uint32_t tag, RStream& stream) override;
    void WriteBlockFields(RStream& stream) override;

private:
    // Fills the cache from the colour, each component limited to limit.
    void FillCache(int32_t limit);

    ColorValue color_{1};
    ColorValue cachedColor_;
    FixedNumber cachedValue_{};
};
