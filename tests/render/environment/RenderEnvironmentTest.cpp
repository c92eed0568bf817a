/*
 * Drives a render environment, the object through which a renderer reaches a scene's atmosphere,
 * background, backdrop and volume lights. The fixture keeps a test scene, its lights and its
 * effects; an environment gathers what they offer when it is built and again on Refresh, so tests
 * set things up first or refresh afterwards. Most calls go through the renderer object's function
 * table, as a renderer would make them, and the test libraries' state records show what arrived.
 * The last tests cover how the owner's reference and a renderer's references are counted.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "components/ComponentRegistry.h"
#include "extensions/effects/TestEffectsState.h"
#include "extensions/lights/TestLightsState.h"
#include "foundation/failure/Failure.h"
#include "platform/icons/RIconCache.h"
#include "render/effects/RenderEffectComponents.h"
#include "render/effects/RenderFamilies.h"
#include "render/environment/RenderEnvironment.h"
#include "scene/effects/RenderEffects.h"
#include "scene/lights/Light.h"
#include "scene/lights/LightComponent.h"
#include "scene/transform/Transform.h"
#include "tests/scene/AnimationTestSupport.h"
#include "tests/support/scene/SceneStandIns.h"
#include "tests/support/scene/TestScene.h"
#include "winsys/api/WinBase.h"

namespace {

constexpr int32_t kOne = 0x10000;

// Builds a family, component or light code from exactly four characters, the first in the highest
// byte.
uint32_t Code(const char* text) {
    uint32_t code = 0;
    for (int i = 0; i < 4; ++i) code = code << 8 | static_cast<uint8_t>(text[i]);
    return code;
}

// Turns units into 16.16 fixed point, cutting off what does not fit: -0.5 becomes -32768 exactly.
FixedVector3 V(double x, double y, double z) {
    return {static_cast<int32_t>(x * kOne), static_cast<int32_t>(y * kOne),
            static_cast<int32_t>(z * kOne)};
}

ColorValue Colour(int32_t r, int32_t g, int32_t b) {
    ColorValue colour;
    colour.c1 = r;
    colour.c2 = g;
    colour.c3 = b;
    return colour;
}

bool Same(const FixedVector3& a, const FixedVector3& b) {
    return a.Equal(&b);
}

// Leaves out the colour model and the fourth component, which tests check separately where they
// matter.
std::vector<int32_t> Rgb(const ColorValue& colour) {
    return {colour.c1, colour.c2, colour.c3};
}

// Lights come from the scene families and effects from the render families, so this fixture needs
// both.
void RegisterFamilies(TComponentRegistry& registry) {
    RegisterSceneFamilies(registry);
    RegisterRenderFamilies(registry);
}

// Opens the library, clears its state record and returns a pointer into it; the handle goes into
// the given list, which keeps the pointer good until TearDown. State has to be the type that the
// named entry really returns, because the cast cannot check it.
template <typename State>
State* StateOf(std::vector<HMODULE>& libraries, const std::string& path, const char* entry) {
    HMODULE library = LoadLibraryA(path.c_str());
    EXPECT_NE(library, nullptr) << path;
    if (library == nullptr) return nullptr;
    libraries.push_back(library);
    auto state = reinterpret_cast<State* (*)()>(
        reinterpret_cast<void*>(GetProcAddress(library, entry)));
    *state() = State{};
    return state();
}

// A test scene whose lights and effects the tests choose, over an extension folder with
// the test lights and the C and COM test effects. Environments are released by the
// fixture as their owner would.
class RenderEnvironmentTest : public AnimationTest {
protected:
    // Installs the libraries before the component layer starts and fetches the records afterwards.
    // The COM lights' path is not kept because no record is read from that library.
    void SetUp() override {
        AnimationTest::SetUp();
        InstallExtension("ColorBrightness.so");
        const std::string lights = InstallExtension(kTestLightsLibrary);
        InstallExtension(kTestLightsComLibrary);
        const std::string c = InstallExtension("TestEffects.so");
        const std::string com = InstallExtension("TestEffectsCom.so");
        StartUp(false, RegisterFamilies);
        ASSERT_NE(registry_, nullptr);
        lightState_ = StateOf<TestLightsState>(libraries_, lights, "TestLightsStateOf");
        cState_ = StateOf<TestEffectsState>(libraries_, c, "TestEffectsStateOf");
        comState_ = StateOf<TestEffectsState>(libraries_, com, "TestEffectsStateOf");
    }
    // The order matters: environments go first because they refer to the effects and lights, and
    // the libraries go after the lights because their components' code and data lie in them.
    void TearDown() override {
        for (TRenderEnvironment* environment : environments_) environment->ReleaseOwnReference();
        effects_.reset();
        lights_.clear();
        FreeIconCache();
        for (HMODULE library : libraries_) FreeLibrary(library);
        AnimationTest::TearDown();
    }

    // Builds an environment over the current scene and effects and keeps the owner's reference in
    // the fixture. Tests get a borrowed pointer and must not release that reference themselves.
    TRenderEnvironment* Environment(bool backdropAlways = false) {
        environments_.push_back(new TRenderEnvironment(&scene_, effects_.get(), backdropAlways));
        return environments_.back();
    }
    // The fixture owns the light and the scene's list merely points to it. Environments built
    // earlier do not take the light in until they are refreshed.
    TLight* AddLight(const char* kind, const FixedVector3& position) {
        lights_.emplace_back(TLight::CreateLight(Code(kind)));
        TLight* light = lights_.back().get();
        light->SetScene(&scene_);
        TTransform transform;
        transform.SetPosition(position);
        light->SetTransform(transform);
        scene_.lights.push_back(light);
        return light;
    }
    template <typename Kind>
    std::unique_ptr<Kind> Make(const char* family, const char* id) {
        TComponentInstance* made = registry_->CreateInstance(Code(family), Code(id));
        auto* component = dynamic_cast<Kind*>(made);
        EXPECT_NE(component, nullptr) << family << " " << id;
        if (component == nullptr) delete made;
        return std::unique_ptr<Kind>(component);
    }

    TTestScene scene_;
    std::unique_ptr<TRenderEffects> effects_ = std::make_unique<TRenderEffects>();
    std::vector<std::unique_ptr<TLight>> lights_;
    TestLightsState* lightState_ = nullptr;
    TestEffectsState* cState_ = nullptr;
    TestEffectsState* comState_ = nullptr;

private:
    std::vector<HMODULE> libraries_;
    std::vector<TRenderEnvironment*> environments_;
};

TEST_F(RenderEnvironmentTest, WithoutEffectsOrVolumesOnlyTheBackdropAskedForIsOffered) {
    AddLight("tops", V(0, 0, 0));
    // A COM light whose table leaves the volume slots null has no volume.
    AddLight("clit", V(0, 0, 0));
    for (bool always : {false, true}) {
        TRenderEnvironment* environment = Environment(always);
        EXPECT_FALSE(environment->HasAtmosphere());
        // With no backdrop effect the answer is just the flag given at construction.
        EXPECT_EQ(environment->HasBackdrop(), always);
        EXPECT_FALSE(environment->HasBackground());
    }
    auto fog = Make<TAtmosphereComponent>("atmo", "tfog");
    auto sky = Make<TBackgroundComponent>("back", "tsky");
    auto grid = Make<TBackdropComponent>("drop", "tgrd");
    effects_->SetAtmosphere(fog.get());
    effects_->SetBackground(sky.get());
    effects_->SetBackdrop(grid.get());
    // A new environment is built because the effects were set after the loop had made the earlier
    // ones.
    TRenderEnvironment* environment = Environment();
    EXPECT_TRUE(environment->HasAtmosphere());
    EXPECT_TRUE(environment->HasBackdrop());
    EXPECT_TRUE(environment->HasBackground());
    // A volume light alone is an atmosphere; a refresh drops what the effects lost.
    effects_ = std::make_unique<TRenderEffects>();
    // Built before the volume light is added, so the first answer is no and the Refresh has to
    // find the light.
    TRenderEnvironment* lit = Environment();
    EXPECT_FALSE(lit->HasAtmosphere());
    AddLight("volu", V(0, 0, 0));
    lit->Refresh();
    EXPECT_TRUE(lit->HasAtmosphere());
    EXPECT_FALSE(lit->HasBackground());
}

// Volumes are boxes reaching one unit from their light on each axis. On the ray from x = -2 to 10
// the near box covers -1 to 1 and the far one 4 to 6, so the far light must be called first.
TEST_F(RenderEnvironmentTest, CrossedVolumesAddTheirLightLargestKeyFirst) {
    TLight* near = AddLight("volu", V(0, 0, 0));
    // Stands between the two volumes without having one, so it must be passed over.
    AddLight("tops", V(2, 0, 0));
    TLight* far = AddLight("volu", V(5, 0, 0));
    TRenderEnvironment* environment = Environment();
    ColorValue colour = Colour(0, 0, 0);
    KVRenderEnvironment* object = environment->GetRendererObject();
    const FixedVector3 from = V(-2, 0, 0), to = V(10, 0, 0);
    EXPECT_EQ(object->lpVtbl->AtmosphericLocal(object, &from, &to, &colour), 0);
    ASSERT_EQ(lightState_->volumetricEffects, 2);
    EXPECT_EQ(lightState_->volumetricOrder[0], far->GetLightComponent()->GetData());
    EXPECT_EQ(lightState_->volumetricOrder[1], near->GetLightComponent()->GetData());
    // Each piece is two long, in the light's own space, passed exit first.
    EXPECT_TRUE(Same(lightState_->lastEntry, V(-1, 0, 0)));
    EXPECT_TRUE(Same(lightState_->lastExit, V(1, 0, 0)));
    // Each light adds one unit of colour per unit of length: two for each piece, four together.
    EXPECT_EQ(Rgb(colour), (std::vector<int32_t>{4 * kOne, 4 * kOne, 4 * kOne}));

    // Touching a volume at one point adds nothing; a ray from infinity reaches far.
    lightState_->volumetricEffects = 0;
    // The line from (0, 2) to (2, 0) meets the near box at its corner (1, 1) alone, a piece of no
    // length, and ends well before the far box.
    const FixedVector3 corner = V(0, 2, 0), past = V(2, 0, 0);
    object->lpVtbl->AtmosphericLocal(object, &corner, &past, &colour);
    EXPECT_EQ(lightState_->volumetricEffects, 0);
    const FixedVector3 origin = V(-2, 0, 0), along = V(1, 0, 0);
    // The second argument is a direction here, not an end point, so the ray that starts at x = -2
    // runs on through both boxes.
    object->lpVtbl->AtmosphericGlobal(object, &origin, &along, &colour);
    EXPECT_EQ(lightState_->volumetricEffects, 2);
}

TEST_F(RenderEnvironmentTest, AScaledLightsVolumeStaysItsUnscaledBoxAroundTheScaledHotPoint) {
    TLight* light = AddLight("volu", V(0, 0, 0));
    TTransform transform;
    // Scaling by two takes the hot point from 1 to 2, which puts the light's own origin at x = -2
    // in the world.
    transform.SetScale(2 * kOne);
    transform.SetHotPoint(V(1, 0, 0));
    light->SetTransform(transform);
    TRenderEnvironment* environment = Environment();
    ColorValue colour = Colour(0, 0, 0);
    // Ending at -0.5 tells the two cases apart: it lies beyond an unscaled box that stops at -1,
    // but would cut short a scaled one reaching 0.
    environment->AtmosphericLocal(V(-10, 0, 0), V(-0.5, 0, 0), &colour);
    ASSERT_EQ(lightState_->volumetricEffects, 1);
    // Folded, the hot point (2, 0, 0) sits on the world origin and the box spans -3 to -1
    // in the world; scaled instead, it would reach to 0.
    EXPECT_TRUE(Same(lightState_->lastEntry, V(-1, 0, 0)));
    EXPECT_TRUE(Same(lightState_->lastExit, V(1, 0, 0)));
}

TEST_F(RenderEnvironmentTest, EffectsAreCalledByCEntryAndByComSlot) {
    auto fog = Make<TAtmosphereComponent>("atmo", "tfog");
    auto sky = Make<TBackgroundComponent>("back", "tsky");
    const ColorValue blue = Colour(0, 0, kOne);
    sky->SetParamByTag(Code("colo"), &blue);
    effects_->SetAtmosphere(fog.get());
    effects_->SetBackground(sky.get());
    // Taken after both effects are set, because the environment picks them up when it is built.
    KVRenderEnvironment* c = Environment()->GetRendererObject();
    const FixedVector3 from = V(1, 2, 3), to = V(4, 5, 6), up = V(0, 0, 1);
    ColorValue colour = Colour(kOne, kOne, kOne);
    c->lpVtbl->AtmosphericLocal(c, &from, &to, &colour);
    EXPECT_STREQ(cState_->lastEntry, "XAtmosphericLocal");
    EXPECT_EQ(cState_->lastTo.z, 6 * kOne);
    // The colour is changed in place: white goes in and three quarters of it comes back.
    EXPECT_EQ(colour.c1, kOne * 3 / 4);
    c->lpVtbl->AtmosphericGlobal(c, &from, &up, &colour);
    EXPECT_STREQ(cState_->lastEntry, "XAtmosphericGlobal");
    // The global call starts from the colour the local call left, so half of three quarters makes
    // three eighths, 24576.
    EXPECT_EQ(colour.c1, kOne * 3 / 8);
    uint8_t found = 0;
    c->lpVtbl->GetBackgroundColor(c, &up, &colour, &found);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(Rgb(colour), (std::vector<int32_t>{0, 0, kOne}));

    auto com = Make<TAtmosphereComponent>("atmo", "catm");
    effects_->SetAtmosphere(com.get());
    effects_->SetBackground(nullptr);
    // A fresh environment sees the COM atmosphere and no background; the earlier one was built
    // over the C effects.
    KVRenderEnvironment* slots = Environment()->GetRendererObject();
    colour = Colour(kOne, kOne, kOne);
    slots->lpVtbl->AtmosphericLocal(slots, &from, &to, &colour);
    EXPECT_STREQ(comState_->lastEntry, "AtmosphericLocal");
    EXPECT_EQ(colour.c1, kOne / 4);
    // Set beforehand so that the zero below has to come from the call.
    found = 1;
    slots->lpVtbl->GetBackgroundColor(slots, &up, &colour, &found);
    EXPECT_EQ(found, 0);
    // Without a background the colour is left alone and still holds the atmosphere's quarter.
    EXPECT_EQ(colour.c1, kOne / 4);
}

TEST_F(RenderEnvironmentTest, AnEffectsFailurePassesOutOfTheSlotToTheCaller) {
    auto fog = Make<TAtmosphereComponent>("atmo", "tfog");
    effects_->SetAtmosphere(fog.get());
    KVRenderEnvironment* object = Environment()->GetRendererObject();
    // Makes the fog's entry fail, which has to pass through the environment's slot as a failure
    // and not turn into a returned result.
    cState_->failure = 1638;
    const FixedVector3 from = V(0, 0, 0), to = V(1, 0, 0);
    ColorValue colour = Colour(kOne, kOne, kOne);
    const std::optional<CaughtFailure> failure =
        CatchFailure([&] { object->lpVtbl->AtmosphericLocal(object, &from, &to, &colour); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, 1638);
}

TEST_F(RenderEnvironmentTest, TheBackdropAnswersInsideTheBoxUnlessOverridden) {
    auto grid = Make<TBackdropComponent>("drop", "tgrd");
    effects_->SetBackdrop(grid.get());
    TRenderEnvironment* environment = Environment();
    KVRenderEnvironment* object = environment->GetRendererObject();
    // Left, top, right and bottom. The edges belong to the box: (640, 480) is answered, while 641
    // across or -1 down is not.
    const FixedNumber box[4] = {0, 0, 640, 480};
    struct Case {
        FixedNumber point[2];
        bool asked;
    };
    const Case cases[] = {
        {{0, 0}, true}, {{640, 480}, true}, {{7, 8}, true}, {{641, 8}, false}, {{7, -1}, false},
    };
    for (const Case& c : cases) {
        ColorValue colour = Colour(1, 2, 3);
        // The call counter runs on through the whole test, so each case looks at its difference.
        const int32_t before = cState_->calls;
        object->lpVtbl->GetBackdropColor(object, c.point, box, &colour);
        EXPECT_EQ(cState_->calls - before, c.asked ? 1 : 0) << c.point[0] << " " << c.point[1];
        // The test backdrop returns the point as its colour; outside the box the caller's own
        // colour must remain.
        const std::vector<int32_t> wanted =
            c.asked ? std::vector<int32_t>{c.point[0], c.point[1], 0} : std::vector<int32_t>{1, 2, 3};
        EXPECT_EQ(Rgb(colour), wanted);
    }

    ColorValue grey = Colour(kOne / 2, kOne / 2, kOne / 2);
    // A different model and a filled fourth component show that the override is handed out as RGB:
    // the three components stay as they are and the fourth becomes zero.
    grey.model = ColorValue::kCMYK;
    grey.c4 = kOne;
    environment->SetBackdropOverride(grey);
    EXPECT_TRUE(environment->IsBackdropOverrideOn());
    const int32_t before = cState_->calls;
    // The override answers for every case, including the two points outside the box.
    for (const Case& c : cases) {
        ColorValue colour = Colour(1, 2, 3);
        object->lpVtbl->GetBackdropColor(object, c.point, box, &colour);
        EXPECT_EQ(Rgb(colour), Rgb(grey));
        EXPECT_TRUE(colour.IsRGB());
        EXPECT_EQ(colour.c4, 0);
    }
    // An override stands in for the component, so the backdrop must not have been called at all.
    EXPECT_EQ(cState_->calls, before);
    environment->ClearBackdropOverride();
    ColorValue colour;
    // With the override cleared, the point (7, 8) goes to the component again, which the single
    // further call proves.
    object->lpVtbl->GetBackdropColor(object, cases[2].point, box, &colour);
    EXPECT_EQ(cState_->calls, before + 1);
}

// The owner's reference is counted apart: a renderer's extra Release leaves the object to
// its owner, and the last renderer's Release after the owner's frees it (AddressSanitizer
// reports either fault).
TEST(RenderEnvironmentReferenceTest, ExtraReleasesNeverFreeTheOwnersObject) {
    // Neither a scene nor effects are needed to count references; such an environment just has
    // nothing to offer.
    auto* environment = new TRenderEnvironment(nullptr, nullptr, false);
    KVRenderEnvironment* object = environment->GetRendererObject();
    // The returned count includes the owner's reference: one for the owner and one for the
    // renderer.
    EXPECT_EQ(object->lpVtbl->AddRef(object), 2);
    EXPECT_EQ(object->lpVtbl->Release(object), 1);
    // The renderer has nothing left to release, so the count stays at the owner's one.
    EXPECT_EQ(object->lpVtbl->Release(object), 1);
    EXPECT_EQ(object->lpVtbl->Release(object), 1);
    EXPECT_FALSE(environment->HasAtmosphere());
    // The surplus releases leave no debt behind: the next AddRef counts as a full reference.
    EXPECT_EQ(object->lpVtbl->AddRef(object), 2);
    // The renderer's reference alone now keeps the object. One more AddRef makes two, and the two
    // releases bring it to zero, where the object is freed and must not be touched again.
    environment->ReleaseOwnReference();
    EXPECT_EQ(object->lpVtbl->AddRef(object), 2);
    EXPECT_EQ(object->lpVtbl->Release(object), 1);
    EXPECT_EQ(object->lpVtbl->Release(object), 0);
}

TEST(RenderEnvironmentReferenceTest, QueryInterfaceFailsWithMinusOne) {
    auto* environment = new TRenderEnvironment(nullptr, nullptr, false);
    KVRenderEnvironment* object = environment->GetRendererObject();
    // Starts out non-null to show that the call clears it before failing.
    void* answer = object;
    // The refusal arrives as a raised failure and not as a result code, so a caller has to catch
    // it.
    const std::optional<CaughtFailure> failure =
        CatchFailure([&] { object->lpVtbl->QueryInterface(object, nullptr, &answer); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, -1);
    EXPECT_EQ(answer, nullptr);
    // Made outside the fixture, so the test has to give up the owner's reference itself.
    environment->ReleaseOwnReference();
}

}  // namespace
