/*
 * Provides leaf elements with predictable answers, a surface point ready to shade and a fixture
 * that starts the component layer. A test calls StartShading, which hands the registration
 * function to StartUp, and then has NewElement make elements by type through the registry. The
 * shading hooks are shared state, so the fixture resets them before and after each test.
 */
#include "tests/scene/ShadingTestSupport.h"

#include "components/ComponentRegistry.h"
#include "foundation/failure/Failure.h"
#include "scene/animation/AnimationKinds.h"
#include "scene/shading/ShaderFamily.h"
#include "scene/shading/ShadingHooks.h"

namespace {

// Each instantiation is a plain function that the registry can keep as the maker of one element
// class.
template <typename Element>
TComponentInstance* NewTestElement() {
    return new Element;
}

void RegisterShadingTestFamilies(TComponentRegistry& registry) {
    RegisterAnimationKinds(registry);
    RegisterTestShaderFamily(registry);
}

}  // namespace

ColorValue* TestConstantElement::GetColor(ColorValue* out, ShadingRequest*,
                                          ShadingShapePublic* shape) {
    if (hidesLayer) shape->coverage = 0;
    *out = color;
    return out;
}

void TestConstantElement::CopyTo(TShElement* target, int32_t mode) {
    TShElement::CopyTo(target, mode);
    // The target may be of another class. The cast then gives null and only the base part is
    // copied.
    if (auto* constant = dynamic_cast<TestConstantElement*>(target)) {
        constant->color = color;
        constant->hidesLayer = hidesLayer;
    }
}

ShadingFlags* TestVaryingElement::GetShadingFlags(ShadingFlags* flags) {
    TShElement::GetShadingFlags(flags);
    // The base fills in the flags first, so this one change has to come after it.
    flags->constant = 0;
    return flags;
}

FixedNumber* TestVaryingElement::GetValue(FixedNumber* out, ShadingRequest* request,
                                          ShadingShapePublic*) {
    ++evaluations;
    // The request must carry a hit. With u 1.0, v 0.5, x 0.25 and an offset of 0 the answer is 1.0
    // + 1.0 + 0.25 = 2.25.
    const ShadingHit& hit = *request->hit;
    *out = hit.u + 2 * hit.v + hit.position.x + offset;
    return out;
}

void TestVaryingElement::CopyTo(TShElement* target, int32_t mode) {
    TShElement::CopyTo(target, mode);
    if (auto* varying = dynamic_cast<TestVaryingElement*>(target)) varying->offset = offset;
}

FixedNumber* TestFailingElement::GetValue(FixedNumber* out, ShadingRequest*, ShadingShapePublic*) {
    RaiseFailure(kTestShadingFailure, 0);
    return out;
}

ColorValue* TestFailingElement::GetColor(ColorValue* out, ShadingRequest*, ShadingShapePublic*) {
    RaiseFailure(kTestShadingFailure, 0);
    return out;
}

void RegisterTestShaderFamily(TComponentRegistry& registry) {
    RegisterShaderFamily(registry);
    registry.RegisterBuiltInComponent(kShaderFamily, "Constant", kConstantElementType,
                                      NewTestElement<TestConstantElement>, "", nullptr, 0);
    registry.RegisterBuiltInComponent(kShaderFamily, "Varying", kVaryingElementType,
                                      NewTestElement<TestVaryingElement>, "", nullptr, 0);
    registry.RegisterBuiltInComponent(kShaderFamily, "Failing", kFailingElementType,
                                      NewTestElement<TestFailingElement>, "", nullptr, 0);
}

// The request points into this same object, so a copy would still refer to the members of the
// first one; that is why copying is deleted.
ShadingPoint::ShadingPoint() {
    hit.uDirection.Set(kFixedOne, 0, 0);
    hit.vDirection.Set(0, kFixedOne, 0);
    uvInfo.uExtent = kFixedOne;
    uvInfo.vExtent = kFixedOne;
    request.hit = &hit;
    request.channels = &channels;
    request.uvInfo = &uvInfo;
    shape.coverage = kFixedOne;
}

void ShadingTest::SetUp() {
    AnimationTest::SetUp();
    ResetShadingHooks();
}

void ShadingTest::TearDown() {
    // Tear-down runs in the reverse order of set-up: the shaders are freed and the hooks reset
    // before the base takes its own part down.
    FreeDefaultShaders();
    ResetShadingHooks();
    AnimationTest::TearDown();
}

void ShadingTest::StartShading(bool withModule) {
    StartUp(withModule, RegisterShadingTestFamilies);
}

TShElement* ShadingTest::NewElement(uint32_t type) {
    TComponentInstance* instance = registry_->CreateInstance(kShaderFamily, type);
    auto* element = dynamic_cast<TShElement*>(instance);
    // The cast gives null both for a missing instance and for one that is no TShElement. Deleting
    // null does nothing, and in the other case the delete keeps the instance from leaking.
    if (element == nullptr) delete instance;
    return element;
}

void ExpectColor(const ColorValue& actual, const ColorValue& expected) {
    EXPECT_EQ(actual.model, expected.model);
    EXPECT_EQ(actual.c1, expected.c1);
    EXPECT_EQ(actual.c2, expected.c2);
    EXPECT_EQ(actual.c3, expected.c3);
    EXPECT_EQ(actual.c4, expected.c4);
}

void ExpectVector(const FixedVector3& actual, FixedNumber x, FixedNumber y, FixedNumber z) {
    EXPECT_EQ(actual.x, x);
    EXPECT_EQ(actual.y, y);
    EXPECT_EQ(actual.z, z);
}
