/*
 * Tests light and gel components at their own interface, below the light that owns them. The
 * fixture supplies a registry filled from test extensions; a component is reached through a light
 * or, for a gel, created from the registry. The expectations tell apart entries the extension
 * binds, host defaults where it binds none, and a COM object's slots. For the COM kinds,
 * ComState() shows what reached the extension, so a call is checked on both sides.
 */
#include <optional>

#include "components/ComponentCodes.h"
#include "components/ComponentRegistry.h"
#include "foundation/failure/Failure.h"
#include "tests/scene/lights/LightTestSupport.h"

namespace {

using namespace light_test;

// Clones the light's component in mode 0 and hands the clone to the caller, while the light keeps
// its own. The cast is unchecked, so the clone has to be a light component.
std::unique_ptr<TLightComponent> Component(TLight& light) {
    return std::unique_ptr<TLightComponent>(
        static_cast<TLightComponent*>(light.GetLightComponent()->CloneWithMode(0)));
}

TEST_F(LightTest, TheFamiliesAreRegisteredWithTheirNamesAndDefaults) {
    const ComponentFamily* lights = registry_->FindFamily(TLightComponent::kFamily);
    const ComponentFamily* gels = registry_->FindFamily(TGelComponent::kFamily);
    ASSERT_NE(lights, nullptr);
    ASSERT_NE(gels, nullptr);
    EXPECT_STREQ(lights->name, "Lights");
    EXPECT_STREQ(gels->name, "Gels");
    EXPECT_EQ(lights->defaultComponent, kSpot);
    EXPECT_EQ(gels->defaultComponent, kNoDefaultComponent);
    std::unique_ptr<TLight> light = NewLight(kSpot);
    // Wrapping something that is already a component gives back the same pointer, so there is no
    // second object to own.
    EXPECT_EQ(registry_->MakeWrapper(TLightComponent::kFamily, light->GetLightComponent()),
              light->GetLightComponent());
}

// A light that binds none of the light entries answers the host's defaults, and fails
// only when its colour is asked.
TEST_F(LightTest, AnUnboundEntryAnswersTheDefault) {
    std::unique_ptr<TLight> light = NewLight(kBare);
    TLightComponent& bare = *light->GetLightComponent();
    const FixedVector3 point = V(1, 2, 3);
    // Seeded with a recognisable value, so the later comparison proves that a refused GetDirection
    // leaves the caller's vector alone.
    FixedVector3 direction = V(7, 7, 7);
    FixedNumber distance = Raw(9);
    ColorValue color;
    const std::optional<CaughtFailure> failure =
        CatchFailure([&] { bare.GetColor(point, point, nullptr, &color, nullptr); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, kFailMissingEntry);
    EXPECT_FALSE(bare.SetTransform(KVNodeTransform{}));
    EXPECT_FALSE(bare.GetDirection(point, &direction, &distance));
    EXPECT_EQ(XYZ(direction), XYZ(V(7, 7, 7)));
    EXPECT_TRUE(bare.IsVisibleInPers());
    EXPECT_EQ(bare.GetNewTrace(nullptr), 0);
    EXPECT_EQ(bare.GetPrimitiveID(), TLightComponent::kBulb);
}

TEST_F(LightTest, BoundEntriesAnswerForThemselves) {
    std::unique_ptr<TLight> spot = NewLight(kSpot);
    std::unique_ptr<TLight> point = NewLight(kPoint);
    EXPECT_EQ(spot->GetLightComponent()->GetPrimitiveID(), kSphere);
    EXPECT_EQ(point->GetLightComponent()->GetPrimitiveID(), TLightComponent::kBulb);
    EXPECT_TRUE(spot->GetLightComponent()->IsVisibleInPers());
    EXPECT_FALSE(point->GetLightComponent()->IsVisibleInPers());
    EXPECT_FALSE(point->IsClosed());

    KVNodeTransform record{};
    record.origin = V(0, 0, 4);
    record.rotation.m[0][0] = record.rotation.m[1][1] = record.rotation.m[2][2] = kFixedOne;
    ASSERT_TRUE(point->GetLightComponent()->SetTransform(record));
    FixedVector3 direction;
    FixedNumber distance;
    // The light is at (0, 0, 4) and the point at (3, 0, 0): the offset from light to point is (3,
    // 0, -4), its length 5, the unit direction (0.6, 0, -0.8).
    ASSERT_TRUE(point->GetLightComponent()->GetDirection(V(3, 0, 0), &direction, &distance));
    EXPECT_EQ(XYZ(direction), XYZ(V(0.6, 0, -0.8)));
    EXPECT_EQ(distance, Raw(5));
}

TEST_F(LightTest, AGelPassesOneHalfPlaneInItsColour) {
    std::unique_ptr<TGelComponent> gel = NewGel(kHalfGel, Rgb(0.5, 1, 0.25));
    struct Case {
        double u, v;
        bool passes;
    };
    // Only u decides: 0 still passes although v is -3, and -0.01 does not. The colour is written
    // in both cases, so a caller must go by the returned flag.
    for (const Case& c : {Case{0.5, 0.5, true}, Case{0, -3, true}, Case{-0.01, 0, false}}) {
        ColorValue color;
        EXPECT_EQ(gel->GetValue(KVGelUV{Raw(c.u), Raw(c.v)}, &color), c.passes) << c.u;
        const ColorValue expected = Rgb(0.5, 1, 0.25);
        EXPECT_TRUE(color.Equals(&expected)) << c.u;
    }
    ColorValue white;
    const ColorValue expectedWhite(10);
    // With no gel the static call passes white, even at u = -1, which the half gel refuses.
    EXPECT_TRUE(TLight::GelGetValue(nullptr, KVGelUV{Raw(-1), 0}, &white));
    EXPECT_TRUE(white.Equals(&expectedWhite));
}

TEST_F(LightTest, AClonedComponentIsALightWithTheSameValues) {
    std::unique_ptr<TLight> light = NewLight(kSpot);
    const FixedNumber angle = Raw(12.5);
    light->SetLightParam(kConeTag, &angle);
    std::unique_ptr<TLightComponent> copy = Component(*light);
    FixedNumber cone;
    ASSERT_TRUE(copy->GetParamByTag(kConeTag, &cone));
    EXPECT_EQ(cone, Raw(12.5));
    EXPECT_EQ(copy->GetComponentID(), kSpot);
}

// The refcon is the address of the caller's int; the buffer itself is ignored.
void CountBuffer(void* refcon, void*) {
    ++*static_cast<int*>(refcon);
}

// The COM light answers through its slots; where a slot answers "not implemented" the
// host answers as for a missing entry.
TEST_F(LightTest, ACOMLightAnswersThroughItsSlots) {
    std::unique_ptr<TLight> light = NewLight(kComLight);
    TLightComponent& com = *light->GetLightComponent();
    ASSERT_NE(com.GetCOMObject(), nullptr);
    KVNodeTransform record{};
    record.origin = V(1, 2, 3);
    EXPECT_TRUE(com.SetTransform(record));
    EXPECT_EQ(XYZ(ComState().lastTransform.origin), XYZ(V(1, 2, 3)));
    ColorValue color;
    EXPECT_TRUE(com.GetColor(V(0, 0, 0), V(0, 0, -1), nullptr, &color, nullptr));
    const ColorValue grey = Rgb(0.5, 0.5, 0.5);
    EXPECT_TRUE(color.Equals(&grey));
    FixedVector3 direction = V(7, 7, 7);
    FixedNumber distance = kFixedZero;
    EXPECT_FALSE(com.GetDirection(V(0, 0, 0), &direction, &distance));
    EXPECT_TRUE(com.IsVisibleInPers());
    EXPECT_EQ(com.GetPrimitiveID(), TLightComponent::kBulb);
    EXPECT_EQ(com.GetNewTrace(nullptr), 7);
    FixedNumber amount = Raw(0.25);
    // The test extension records the amount in lastUV.u, which lets the test see the value behind
    // the pointer passed here.
    com.ShadowEffect(nullptr, &amount, &color);
    EXPECT_EQ(ComState().lastUV.u, Raw(0.25)) << "the amount by value";
    int buffers = 0;
    com.ForEachShadowBuffer(CountBuffer, &buffers);
    EXPECT_EQ(buffers, 1);
}

TEST_F(LightTest, ACOMGelThatDoesNotAnswerPassesWhite) {
    std::unique_ptr<TGelComponent> gel(
        dynamic_cast<TGelComponent*>(registry_->CreateInstance(TGelComponent::kFamily, kComGel)));
    ASSERT_NE(gel, nullptr);
    ColorValue color = Rgb(0, 0, 0);
    // The colour starts black, so the call itself has to write the white. The counter and lastUV
    // show that the extension was still asked, once.
    EXPECT_TRUE(gel->GetValue(KVGelUV{Raw(-1), Raw(2)}, &color));
    const ColorValue white(10);
    EXPECT_TRUE(color.Equals(&white));
    EXPECT_EQ(ComState().gelValues, 1);
    EXPECT_EQ(ComState().lastUV.v, Raw(2));
}

}  // namespace
