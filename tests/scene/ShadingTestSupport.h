#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/utilities/ValueRecords.h"
#include "hostapi/ShadingRecords.h"
#include "scene/shading/ShElement.h"
#include "tests/scene/AnimationTestSupport.h"

class TComponentRegistry;

// Leaf elements that the shading tests register in the shader family 'shdr' beside its
// built-ins: a constant colour, a value that varies over the surface, and one that fails.
inline constexpr uint32_t kShaderFamily = FourCharCode("shdr");
inline constexpr uint32_t kConstantElementType = FourCharCode("tcon");
inline constexpr uint32_t kVaryingElementType = FourCharCode("tvar");
inline constexpr uint32_t kFailingElementType = FourCharCode("tfal");
inline constexpr int16_t kTestEditorView = 9931;
// What the failing element raises.
inline constexpr int16_t kTestShadingFailure = 4321;

// Answers its colour everywhere; its value is the default grey of the colour. With
// hidesLayer set, each evaluation sets the shape's coverage to 0. The flags that only
// derived elements set are open to the tests.
class TestConstantElement : public TShElement {
public:
    TestConstantElement() : TShElement(kConstantElementType, kTestEditorView) {}
    ColorValue* GetColor(ColorValue* out, ShadingRequest*, ShadingShapePublic* shape) override;
    void CopyTo(TShElement* target, int32_t mode = kCopyWhole) override;

    using TShElement::dependsOnElement_;
    using TShElement::editorFlag_;
    using TShElement::needsBlend_;
    using TShElement::outputKinds_;
    using TShElement::previewBusy_;
    using TShElement::previewPrivate_;
    using TShElement::valid_;

    ColorValue color;
    bool hidesLayer = false;
};

// Answers u + 2 v + x of the hit's position plus its offset, and says it varies; its
// colour is the default grey of the value. Counts its evaluations.
class TestVaryingElement : public TShElement {
public:
    TestVaryingElement() : TShElement(kVaryingElementType, kTestEditorView) {}
    ShadingFlags* GetShadingFlags(ShadingFlags* flags) override;
    FixedNumber* GetValue(FixedNumber* out, ShadingRequest* request,
                          ShadingShapePublic* shape) override;
    void CopyTo(TShElement* target, int32_t mode = kCopyWhole) override;

    FixedNumber offset;
    int32_t evaluations = 0;
};

// Raises kTestShadingFailure from every evaluation.
class TestFailingElement : public TShElement {
public:
    TestFailingElement() : TShElement(kFailingElementType, kTestEditorView) {}
    FixedNumber* GetValue(FixedNumber* out, ShadingRequest*, ShadingShapePublic*) override;
    ColorValue* GetColor(ColorValue* out, ShadingRequest*, ShadingShapePublic*) override;
};

// Registers the shader family with the three test elements after its built-ins.
void RegisterTestShaderFamily(TComponentRegistry& registry);

// Every field alike, the colour model too.
void ExpectColor(const ColorValue& actual, const ColorValue& expected);
void ExpectVector(const FixedVector3& actual, FixedNumber x, FixedNumber y, FixedNumber z);

// One surface point ready to shade: the request points at the hit, the channel block and
// a UV space of origin 0 and extent 1.0; the hit's directions are the x and y axes; the
// shape's coverage is 1.0. Everything else is zero.
struct ShadingPoint {
    ShadingPoint();
    ShadingPoint(const ShadingPoint&) = delete;
    ShadingPoint& operator=(const ShadingPoint&) = delete;

    ShadingHit hit;
    ShadingChannels channels;
    ShadingUVInfo uvInfo;
    ShadingRequest request;
    ShadingShapePublic shape;
};

// The component layer started with the test shader family (and the test animation module
// when asked for); the shading hooks are the defaults around each test, and the default
// shaders a test loads are freed after it.
class ShadingTest : public AnimationTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void StartShading(bool withModule);
    // A new element made through the registry; owned by the caller.
    TShElement* NewElement(uint32_t type);
};

inline constexpr FixedNumber Fixed(double value) {
    return FixedNumber{static_cast<int32_t>(value * 65536)};
}
