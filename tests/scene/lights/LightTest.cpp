/*
 * Tests TLight as the scene uses it, with the extension's recorded state as the second witness. A
 * light is created by kind, usually placed in the fixture's scene, and then asked for colour,
 * direction or trace; the request first sends a pending transform to the component, and a colour
 * also passes through the gel and the brightness. State() holds the counts and last arguments the
 * extension saw. Further tests cover creation with preset values, shape, names, notices, cloning
 * and the animation parameter groups.
 */
#include <optional>
#include <string>
#include <vector>

#include "components/ComponentCodes.h"
#include "foundation/failure/Failure.h"
#include "scene/SceneModelContext.h"
#include "scene/SceneModelHooks.h"
#include "scene/masters/NotificationCodes.h"
#include "scene/primitives/ExternalPrim.h"
#include "tests/scene/lights/LightTestSupport.h"

namespace {

using namespace light_test;

FixedMatrix3 Identity() {
    FixedMatrix3 rotation;
    rotation.SetIdentity();
    return rotation;
}

// Half a turn about y: the light's own x and z point the other way.
FixedMatrix3 HalfTurnAboutY() {
    FixedMatrix3 rotation;
    // Two negated axes make a proper rotation, not a mirror: (x, y, z) becomes (-x, y, -z).
    rotation.SetDiagonal(-kFixedOne, kFixedOne, -kFixedOne);
    return rotation;
}

// The point light at the origin lights every direction in white; a gel passes the
// directions whose x in the light's own space is at most 0.
TEST_F(LightTest, TheColourIsTheLightsThroughItsGel) {
    struct Case {
        const char* name;
        bool gel;
        bool turned;
        bool hidden;
        double brightness;
        FixedVector3 direction;
        bool lit;
        ColorValue color;
    };
    // In the half bright row the gel's (0.5, 1, 0.25) times 0.5 gives (0.25, 0.5, 0.125). In the
    // turned row the world direction (1, 0, 0) is (-1, 0, 0) in the light's space, so the gel that
    // blocked it before now passes it. Brightness 0 counts as unlit, not as lit in black.
    const Case cases[] = {
        {"no gel", false, false, false, 1, V(1, 0, 0), true, Rgb(1, 1, 1)},
        {"passing gel", true, false, false, 1, V(-1, 0, 0), true, Rgb(0.5, 1, 0.25)},
        {"passing gel, half bright", true, false, false, 0.5, V(-0.6, 0.8, 0), true,
         Rgb(0.25, 0.5, 0.125)},
        {"blocking gel", true, false, false, 1, V(1, 0, 0), false, Rgb(0, 0, 0)},
        {"gel of a turned light", true, true, false, 1, V(1, 0, 0), true, Rgb(0.5, 1, 0.25)},
        {"black", false, false, false, 0, V(1, 0, 0), false, Rgb(0, 0, 0)},
        {"black behind a gel", true, false, false, 0, V(-1, 0, 0), false, Rgb(0, 0, 0)},
        {"hidden", false, false, true, 1, V(1, 0, 0), false, Rgb(0, 0, 0)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TLight> light = NewLight(kPoint);
        Place(*light, V(0, 0, 0), c.turned ? HalfTurnAboutY() : Identity());
        SetLightBrightness(*light, c.brightness);
        // The gel made here is destroyed at the end of the statement, so the light can go on using
        // it only if SetGel takes a copy.
        if (c.gel) light->SetGel(NewGel(kHalfGel, Rgb(0.5, 1, 0.25)).get());
        light->SetShown(!c.hidden);
        ColorValue color;
        const bool lit = light->GetColor(V(5, 5, 5), c.direction, nullptr, &color, nullptr);
        EXPECT_EQ(lit, c.lit) << c.name;
        // The colour is compared only for lit rows; the black in the others is a filler and
        // promises nothing about the output.
        if (c.lit) {
            EXPECT_TRUE(color.Equals(&c.color)) << c.name;
        }
    }
}

TEST_F(LightTest, TheGelIsAskedInTheLightsOwnSpace) {
    std::unique_ptr<TLight> light = NewLight(kPoint);
    Place(*light, V(1, 2, 3), HalfTurnAboutY());
    light->SetGel(NewGel(kHalfGel, Rgb(1, 1, 1)).get());
    ColorValue color;
    // The light stands off the origin and away from the point asked about, so u and v would come
    // out wrong if a position were mixed into the direction.
    light->GetColor(V(0, 0, 0), V(0.6, 0.8, 0), nullptr, &color, nullptr);
    EXPECT_EQ(State().gelValues, 1);
    // Own direction (-0.6, 0.8, 0): u = 0.6, v = 0.8.
    EXPECT_EQ(State().lastUV.u, Raw(0.6));
    EXPECT_EQ(State().lastUV.v, Raw(0.8));
}

// The spot at (0, 0, 10) shines down the z axis in a cone of 30 degrees.
TEST_F(LightTest, TheSpotLightsOnlyInsideItsCone) {
    std::unique_ptr<TLight> spot = NewLight(kSpot);
    Place(*spot, V(0, 0, 10), Identity());
    struct Case {
        FixedVector3 direction;
        bool lit;
    };
    // The angles from the axis are 0, about 16.7, about 26.6, 45 and 180 degrees. Since 26.6 is
    // lit, the 30 degrees are measured from the axis and are not the full width. The directions
    // need not be unit vectors: (0, -0.4, -0.8) has length of about 0.89.
    for (const Case& c :
         {Case{V(0, 0, -1), true}, Case{V(0.3, 0, -1), true}, Case{V(0, -0.4, -0.8), true},
          Case{V(1, 0, -1), false}, Case{V(0, 0, 1), false}}) {
        ColorValue color;
        EXPECT_EQ(spot->GetColor(V(0, 0, 0), c.direction, nullptr, &color, nullptr), c.lit)
            << c.direction.x << " " << c.direction.y << " " << c.direction.z;
    }
}

TEST_F(LightTest, TheExtensionLearnsWhereTheLightIsBeforeItIsAsked) {
    std::unique_ptr<TLight> light = NewLight(kSpot);
    Place(*light, V(0, 0, 10), Identity());
    EXPECT_FALSE(light->IsTransformSent());
    ColorValue color;
    light->GetColor(V(0, 0, 0), V(0, 0, -1), nullptr, &color, nullptr);
    FixedVector3 direction;
    FixedNumber distance;
    light->GetDirection(V(0, 0, 0), &direction, &distance);
    // Two requests cost one transform: the first sends it and the second finds it already sent.
    EXPECT_EQ(State().transforms, 1);
    EXPECT_EQ(XYZ(State().lastTransform.origin), XYZ(V(0, 0, 10)));
    EXPECT_EQ(distance, Raw(10));

    TTransform moved;
    moved.SetPosition(V(0, 0, 4));
    light->SetTransform(moved);
    // Moving the light only marks the transform as unsent; the extension hears of it at the next
    // request. GetNewTrace triggers the sending just as GetColor does.
    EXPECT_FALSE(light->IsTransformSent());
    light->GetNewTrace(nullptr);
    EXPECT_EQ(State().transforms, 2);
    EXPECT_EQ(XYZ(State().lastTransform.origin), XYZ(V(0, 0, 4)));

    // An extension that does not take the transform is offered it again.
    std::unique_ptr<TLight> bare = NewLight(kBare);
    // The bare kind refuses the transform, so the flag stays false and the next request tries
    // again.
    bare->SendTransform();
    EXPECT_FALSE(bare->IsTransformSent());
}

TEST_F(LightTest, AMissingColourEntryFails) {
    for (uint32_t kind : {kBare, FourCharCode("none")}) {
        // Created directly because NewLight also expects a component. The light keeps the kind it
        // was asked for, even when the colour entry is missing.
        std::unique_ptr<TLight> light(TLight::CreateLight(kind));
        ColorValue color;
        const std::optional<CaughtFailure> failure = CatchFailure(
            [&] { light->GetColor(V(0, 0, 0), V(0, 0, -1), nullptr, &color, nullptr); });
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->code, kFailMissingEntry);
        EXPECT_EQ(light->GetLightKind(), kind);
    }
}

// Each value given is set in the order direction, brightness, shadows, colour; the
// extension sees each set on its own.
TEST_F(LightTest, ADistantLightTakesItsValuesInOrder) {
    const FixedVector3 direction = V(0, -1, 0);
    const FixedNumber brightness = Raw(0.75);
    const ColorValue color = Rgb(1, 0.5, 0);
    const bool shadow = true;
    std::unique_ptr<TLight> light(
        TLight::CreateDistantLight(&direction, &brightness, &color, &shadow));
    ASSERT_EQ(light->GetLightKind(), kDistant);
    const int32_t n = State().invalidations;
    // Keeps the index n - 4 below from going negative.
    ASSERT_GE(n, 4);
    // Gives the parameters as they stood after the k-th of the last four sets. The records form a
    // ring, so the running count is reduced by the capacity: with n = 6, at(0) is record 2 and
    // at(3) record 5, each modulo the capacity.
    auto at = [&](int32_t k) -> const TestLightParams& {
        return State().invalidated[(n - 4 + k) % kTestLightsKeptInvalidations];
    };
    // Each record shows one value already set and the next still at its default: direction set
    // with brightness still 1, brightness set with shadows still 0, shadows set with green still
    // 1, and at last green at 0.5.
    EXPECT_EQ(at(0).direction.y, -kFixedOne);
    EXPECT_EQ(at(0).brightness, kFixedOne);
    EXPECT_EQ(at(1).brightness, Raw(0.75));
    EXPECT_EQ(at(1).shadows, 0);
    EXPECT_EQ(at(2).shadows, 1);
    EXPECT_EQ(at(2).color.c2, kFixedOne);
    EXPECT_EQ(at(3).color.c2, Raw(0.5));

    const int32_t before = State().invalidations;
    // A null pointer means that the value is not set at all, so the direction keeps the
    // extension's default (0, 0, -1).
    std::unique_ptr<TLight> plain(
        TLight::CreateDistantLight(nullptr, &brightness, nullptr, nullptr));
    FixedVector3 unchanged;
    ASSERT_TRUE(plain->GetLightParam(FourCharCode("dire"), &unchanged));
    EXPECT_EQ(XYZ(unchanged), XYZ(V(0, 0, -1)));
    EXPECT_EQ(
        State().invalidated[(State().invalidations - 1) % kTestLightsKeptInvalidations].brightness,
        Raw(0.75));
    EXPECT_GT(State().invalidations, before);
}

// The shape is the extension's only in a top-level scene; a kind no primitive provides
// shows nothing.
TEST_F(LightTest, TheShapeFollowsTheSceneAndTheExtension) {
    struct Case {
        uint32_t kind;
        bool inScene;
        bool contained;
        uint32_t expected;
        bool visible;
    };
    const Case cases[] = {
        {kSpot, false, false, kNoShape, false},
        {kSpot, true, false, kSphere, true},
        {kSpot, true, true, kNoShape, false},
        {kPoint, true, false, TLightComponent::kBulb, false},
    };
    for (const Case& c : cases) {
        TTestScene scene;
        scene.contained = c.contained;
        std::unique_ptr<TLight> light = NewLight(c.kind);
        if (c.inScene) light->SetScene(&scene);
        EXPECT_EQ(light->GetPrimitiveKindForLight(), c.expected);
        EXPECT_EQ(light->HasVisiblePrimitive(), c.visible);
        // The primitive follows its light into the scene and has none while the light has none.
        EXPECT_EQ(light->GetPrimitive()->GetScene(), c.inScene ? &scene : nullptr);
        light->SetScene(nullptr);
    }
}

TEST_F(LightTest, NamesAreTakenByTheScenesLights) {
    std::unique_ptr<TLight> key = NewLight(kSpot);
    key->SetName(RString255("Key"));
    // The list holds a plain pointer, and the test still owns the light. Name checks go by this
    // list, so a light outside a scene finds the same name free again.
    scene_.lights.push_back(key.get());
    std::unique_ptr<TLight> light = NewLight(kPoint);
    light->SetScene(&scene_);
    EXPECT_FALSE(light->IsNameAvailable(RString255("Key")));
    EXPECT_TRUE(light->IsNameAvailable(RString255("Fill")));
    light->SetScene(nullptr);
    EXPECT_TRUE(light->IsNameAvailable(RString255("Key")));
}

TEST_F(LightTest, TheNodeAnswersAsALight) {
    std::unique_ptr<TLight> light = NewLight(kSpot);
    EXPECT_EQ(light->GetIconID(), 5002);
    EXPECT_EQ(light->GetInstanceKind(), TInstance::kLightKind);
    EXPECT_FALSE(light->IsSimpleObject());
    ColorValue first(0), second(0);
    light->GetMainColors(&first, &second);
    const ColorValue expected = Rgb(0.8125, 0.3125, 0.3125);
    EXPECT_TRUE(first.Equals(&expected));
    EXPECT_TRUE(second.Equals(&expected));

    light->SetScene(&scene_);
    // Drops anything that joining the scene may have posted, so that exactly one notice can be
    // expected.
    scene_.notices.clear();
    light->NotifyLightChanged();
    ASSERT_EQ(scene_.notices.size(), 1u);
    EXPECT_EQ(scene_.notices[0].code, kNoticeLightChanged);
    EXPECT_EQ(scene_.notices[0].target, &scene_);
    EXPECT_EQ(scene_.notices[0].data, light.get());
    light->SetScene(nullptr);
}

TEST_F(LightTest, ACopyHasItsOwnComponentsAndGel) {
    std::unique_ptr<TLight> light = NewLight(kSpot);
    SetLightBrightness(*light, 0.25);
    light->SetGel(NewGel(kHalfGel, Rgb(0, 1, 0)).get());
    light->SetOnly(true);
    Place(*light, V(0, 0, 10), Identity());
    // The original sends its transform before cloning, so a flag copied along would read true on
    // the copy. It must read false, because the copy's new component has not been told where it
    // is.
    light->SendTransform();
    std::unique_ptr<TLight> copy(static_cast<TLight*>(light->Clone(0, nullptr)));
    EXPECT_EQ(copy->GetLightKind(), kSpot);
    EXPECT_TRUE(copy->IsOnly());
    EXPECT_FALSE(copy->IsTransformSent());
    ASSERT_NE(copy->GetGel(), nullptr);
    EXPECT_NE(copy->GetGel(), light->GetGel());
    EXPECT_NE(copy->GetLightComponent(), light->GetLightComponent());
    // Changing the copy and reading the original shows that the two components share no parameter
    // storage.
    SetLightBrightness(*copy, 0.75);
    FixedNumber brightness;
    ASSERT_TRUE(light->GetLightParam(kBrightnessTag, &brightness));
    EXPECT_EQ(brightness, Raw(0.25));
    ColorValue gelColor;
    ASSERT_TRUE(copy->GetGel()->GetParamByTag(kColorTag, &gelColor));
    EXPECT_EQ(gelColor.c2, kFixedOne);
    light->SetScene(nullptr);
}

// The component and the gel are the groups after the node's; the deformer and the shading
// domain are off.
TEST_F(LightModuleTest, DeclaresItsComponentAndGelAfterTheNodesParameters) {
    std::unique_ptr<TLight> light = NewLight(kSpot);
    light->SetGel(NewGel(kHalfGel, Rgb(1, 1, 1)).get());
    // Discards what creating the light and setting its gel logged, leaving the declarations that
    // EnsureData makes.
    ClearCallLog();
    light->GetTimeBased().EnsureData(true);
    ASSERT_TRUE(light->GetTimeBased().HasAnimData());
    const SceneModelContext& context = GetSceneModelContext();
    EXPECT_EQ(context.lightParam, context.nodeParams.shadingDomain + 1);
    EXPECT_EQ(context.gelParam, context.nodeParams.shadingDomain + 2);
    std::vector<int32_t> groups;
    std::vector<int32_t> disabled;
    const TestAnimLog& log = CallLog();
    // Bounded by the array's capacity as well as the count, so a count beyond the stored calls
    // cannot lead to a read past the end.
    for (int32_t i = 0; i < log.count && i < kTestAnimLogCapacity; ++i) {
        const TestAnimCall& call = log.calls[i];
        // The log is shared by all time-based objects; only this light's calls count.
        if (call.timeBased != &light->GetTimeBased()) continue;
        if (std::string(call.name) == "SetParamGroup") groups.push_back(call.n);
        if (std::string(call.name) == "EnableParam") disabled.push_back(call.n);
    }
    // Guards the size() - 2 index below. Only the last two groups are checked, since the node's
    // own come before them.
    ASSERT_GE(groups.size(), 2u);
    EXPECT_EQ(groups[groups.size() - 2], context.lightParam);
    EXPECT_EQ(groups.back(), context.gelParam);
    EXPECT_EQ(disabled, (std::vector<int32_t>{context.nodeParams.deformer,
                                              context.nodeParams.shadingDomain}));
}

}  // namespace
