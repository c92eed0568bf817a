#pragma once
#include <cstdint>

#include "scene/shading/ShComplex.h"

// Binary operators: children A ('LEFT') and B ('RGHT'). GetColor, GetValue and GetVector
// start from preset operands (colours A white and B black, values 0, for the vector a 0
// and b 1.0 with zero vectors), let each child that exists give its own, and combine
// them. The base combinations answer A's result.
class TShOperator : public TShComplex {
public:
    static constexpr int32_t kEditorView = 9920;

    FixedNumber* GetValue(FixedNumber* out, ShadingRequest* request,
                          ShadingShapePublic* shape) override;
    ColorValue* GetColor(ColorValue* out, ShadingRequest* request,
                         ShadingShapePublic* shape) override;
    FixedVector3* GetVector(FixedVector3* out, ShadingRequest* request,
                            ShadingShapePublic* shape) override;
    int32_t GetChildKind(uint32_t tag) override;

    virtual ColorValue* CombineColor(ColorValue* out, const ColorValue* a, const ColorValue* b);
    virtual FixedNumber* CombineValue(FixedNumber* out, FixedNumber a, FixedNumber b);
    virtual FixedVector3* CombineVector(FixedVector3* out, FixedNumber a,
                                        const FixedVector3* aVector, FixedNumber b,
                                        const FixedVector3* bVector);

protected:
    // Two operands, editor view 9920.
    explicit TShOperator(uint32_t elementType);
    TShOperator(uint32_t elementType, int32_t editorView, const ShChildGroup* groups,
                int32_t slotCount);
    int32_t SlotOfChildTag(uint32_t tag) override;

    // The operand of a child, when it exists: its value and its vector.
    void GetOperandVector(int32_t i, FixedNumber* value, FixedVector3* vector,
                          ShadingRequest* request, ShadingShapePublic* shape);
};

// 'sadd': colour components (A + B) / 2 by a shift, values a + b, vectors A + B.
class TShAdd : public TShOperator {
public:
    static constexpr uint32_t kElementType = FourCharCode("sadd");
    TShAdd();
    ColorValue* CombineColor(ColorValue* out, const ColorValue* a, const ColorValue* b) override;
    FixedNumber* CombineValue(FixedNumber* out, FixedNumber a, FixedNumber b) override;
    FixedVector3* CombineVector(FixedVector3* out, FixedNumber a, const FixedVector3* aVector,
                                FixedNumber b, const FixedVector3* bVector) override;
};

// 'smin': colour components and values A - B, never below 0; vectors A - B.
class TShSubtract : public TShOperator {
public:
    static constexpr uint32_t kElementType = FourCharCode("smin");
    TShSubtract();
    ColorValue* CombineColor(ColorValue* out, const ColorValue* a, const ColorValue* b) override;
    FixedNumber* CombineValue(FixedNumber* out, FixedNumber a, FixedNumber b) override;
    FixedVector3* CombineVector(FixedVector3* out, FixedNumber a, const FixedVector3* aVector,
                                FixedNumber b, const FixedVector3* bVector) override;
};

// 'smul': colour components and values A * B (raising 32000 when a product overflows);
// vectors A * b + B * a, as for the derivative of a product.
class TShMultiply : public TShOperator {
public:
    static constexpr uint32_t kElementType = FourCharCode("smul");
    TShMultiply();
    ColorValue* CombineColor(ColorValue* out, const ColorValue* a, const ColorValue* b) override;
    FixedNumber* CombineValue(FixedNumber* out, FixedNumber a, FixedNumber b) override;
    FixedVector3* CombineVector(FixedVector3* out, FixedNumber a, const FixedVector3* aVector,
                                FixedNumber b, const FixedVector3* bVector) override;
};

// Operators with a third child, the mix value m ('MIX ', a value). The presets are m 0,
// colours A black and B white, values a 0 and b 1.0, zero vectors; the base mixes answer
// A's result.
class TShMixerBase : public TShOperator {
public:
    FixedNumber* GetValue(FixedNumber* out, ShadingRequest* request,
                          ShadingShapePublic* shape) override;
    ColorValue* GetColor(ColorValue* out, ShadingRequest* request,
                         ShadingShapePublic* shape) override;
    FixedVector3* GetVector(FixedVector3* out, ShadingRequest* request,
                            ShadingShapePublic* shape) override;
    int32_t GetChildKind(uint32_t tag) override;
    int32_t GetChildKindAt(int32_t i) override;

    virtual ColorValue* MixColor(ColorValue* out, const ColorValue* a, const ColorValue* b,
                                 FixedNumber m);
    virtual FixedNumber* MixValue(FixedNumber* out, FixedNumber a, FixedNumber b, FixedNumber m);
    virtual FixedVector3* MixVector(FixedVector3* out, FixedNumber a, const FixedVector3* aVector,
                                    FixedNumber b, const FixedVector3* bVector, FixedNumber m,
                                    const FixedVector3* mVector);

protected:
    static constexpr int32_t kMixSlot = 3;

    TShMixerBase(uint32_t elementType, int32_t editorView);
    int32_t SlotOfChildTag(uint32_t tag) override;
    // The mix value m: child 3's value, 0 without it.
    FixedNumber GetMix(ShadingRequest* request, ShadingShapePublic* shape);
};

// 'smix': m * B + (1.0 - m) * A for colour components and values; vectors
// A * (1.0 - m) + B * m + M * (b - a).
class TShMixer : public TShMixerBase {
public:
    static constexpr uint32_t kElementType = FourCharCode("smix");
    static constexpr int32_t kEditorView = 9905;
    TShMixer();
    ColorValue* MixColor(ColorValue* out, const ColorValue* a, const ColorValue* b,
                         FixedNumber m) override;
    FixedNumber* MixValue(FixedNumber* out, FixedNumber a, FixedNumber b, FixedNumber m) override;
    FixedVector3* MixVector(FixedVector3* out, FixedNumber a, const FixedVector3* aVector,
                            FixedNumber b, const FixedVector3* bVector, FixedNumber m,
                            const FixedVector3* mVector) override;
};
