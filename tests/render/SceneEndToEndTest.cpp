// A new scene as a document and the render job will use it: built over the stand-in
// extensions found in a temporary extension folder, given masters, effects and settings
// that survive their blocks, then rendered for one frame through the stand-in renderer.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "components/ComponentRegistry.h"
#include "components/ComponentStartup.h"
#include "components/ParamComponentInstance.h"
#include "drawing2d/values/ColorValue.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "render/RenderJob.h"
#include "render/RenderUnit.h"
#include "render/effects/RenderFamilies.h"
#include "render/environment/RenderEnvironment.h"
#include "render/renderer/BandBuffers.h"
#include "render/renderer/RendererFrame.h"
#include "render/renderer/RendererInstance.h"
#include "render/renderer/RendererProgress.h"
#include "scene/cameras/Camera.h"
#include "scene/effects/RenderEffects.h"
#include "scene/lights/Light.h"
#include "scene/masters/MasterFactory.h"
#include "scene/masters/Scene.h"
#include "scene/tree/Instance.h"
#include "tests/scene/AnimationTestSupport.h"
#include "tests/support/scene/PrimRendererStandIn.h"
#include "tests/support/scene/SceneStandIns.h"

namespace {

constexpr uint32_t kSphere = FourCharCode("sp  ");
constexpr uint32_t kBackground = FourCharCode("back");
constexpr uint32_t kAtmosphere = FourCharCode("atmo");
constexpr uint32_t kAmbient = FourCharCode("ambi");
constexpr int16_t kWidth = 16;
constexpr int16_t kHeight = 8;
constexpr int16_t kBandRows = 4;

constexpr FixedNumber Points(int32_t n) {
    return FixedNumber(n * 0x10000);
}

std::string NameOf(TInstanciableBase* master) {
    RString31 name;
    master->GetName(name);
    return std::string(name.GetBuffer(), name.GetByteLength());
}

// The text a write into a memory stream gave, in the file version.
template <typename Write>
std::string Written(int16_t version, Write&& write) {
    const int16_t saved = gTaggedTextVersion;
    gTaggedTextVersion = version;
    RMemoryStream stream;
    write(stream);
    gTaggedTextVersion = saved;
    std::string text(static_cast<size_t>(stream.GetPosition()), '\0');
    stream.SetPosition(0, RStream::kFromStart);
    stream.Read(text.data(), static_cast<int32_t>(text.size()));
    return text;
}

// The block's text read after its tag, in the file version.
template <typename Read>
void ReadBack(int16_t version, std::string text, Read&& read) {
    const int16_t saved = gTaggedTextVersion;
    gTaggedTextVersion = version;
    RMemoryStream stream(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
    char tag[TaggedText::kTokenBufferSize];
    TaggedText::ReadToken(stream, tag, false);
    read(stream);
    gTaggedTextVersion = saved;
}

// The picture in bands of four rows over the whole width, colour only, their colour
// bytes kept in image order.
class BandedPicture final : public TFrameDrawing, public TBandProgress {
public:
    BandedPicture(const FixedNumber box[4], FixedNumber pixelSize) : pixelSize_(pixelSize) {
        std::memcpy(box_, box, sizeof box_);
    }
    void DrawBands(TRendererInstance& renderer) override {
        for (int16_t top = 0; top < kHeight; top += kBandRows) {
            TBandBuffers band(kWidth, kBandRows, 1u << KVChannelColor, 0, nullptr);
            band.SetOrigin(0, top);
            DrawRendererBand(renderer, box_, pixelSize_, band, this);
            const KVChannelDescriptor& colour = band.Channel(KVChannelColor);
            colours.insert(colours.end(), colour.base, colour.base + kWidth * kBandRows * 4);
        }
    }
    void DrawWholeImage(TRendererInstance&) override { ADD_FAILURE() << "no z-buffer"; }
    void RowsDone(int32_t) override { ++rowReports; }

    std::vector<uint8_t> colours;
    int32_t rowReports = 0;

private:
    FixedNumber box_[4];
    FixedNumber pixelSize_;
};

void RegisterFamilies(TComponentRegistry& registry) {
    RegisterSceneFamilies(registry);
    RegisterRenderFamilies(registry);
}

class SceneEndToEndTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        for (const char* library :
             {PrimRendererStandIn::kLibrary, kTestPrimsLibrary, kTestCamerasLibrary,
              kTestLightsLibrary, "ColorBrightness.so", "TestEffects.so", "StandInRenderer.so"})
            InstallExtension(library);
        registry_ = StartComponentLayer({nullptr, RegisterFamilies});
        ASSERT_NE(registry_, nullptr);
        InitRenderUnit();
    }
    void TearDown() override {
        scenes_.clear();
        AnimationTest::TearDown();
    }

    TScene& NewScene() {
        scenes_.push_back(std::make_unique<TScene>());
        scenes_.back()->InitDefaults();
        return *scenes_.back();
    }
    TAnimParamComponent* Make(uint32_t family, const char* id) {
        uint32_t code = 0;
        for (int i = 0; i < 4; ++i) code = code << 8 | static_cast<uint8_t>(id[i]);
        auto* component =
            dynamic_cast<TAnimParamComponent*>(registry_->CreateInstance(family, code));
        EXPECT_NE(component, nullptr) << id;
        return component;
    }
    // A sphere master under the name, with an instance of it in the universe.
    TInstanciableBase* AddSphere(TScene& scene, const char* name) {
        TInstanciableBase* sphere = CreateMasterByKind(kSphere);
        sphere->SetName(RString31(name));
        scene.InsertObject(sphere);
        TPrimitiveInstance* instance = CreatePrimitiveInstance();
        instance->SetInstanciable(sphere);
        scene.GetUniverse()->InsertLast(instance, nullptr);
        return sphere;
    }

    std::vector<std::unique_ptr<TScene>> scenes_;
};

TEST_F(SceneEndToEndTest, ANewSceneSurvivesItsBlocksAndRendersAFrame) {
    TScene& scene = NewScene();
    EXPECT_EQ(scene.GetNbCameras(), 1);
    EXPECT_EQ(scene.GetNbLights(), 1);

    // Masters keep their names unique and sorted; each instance counts in its master.
    TInstanciableBase* ball = AddSphere(scene, "Ball");
    TInstanciableBase* second = AddSphere(scene, "Ball");
    AddSphere(scene, "apple");
    ASSERT_EQ(scene.GetNbObjects(), 3);
    EXPECT_EQ(NameOf(scene.GetIndObject(1)), "apple");
    EXPECT_EQ(scene.GetIndObject(2), ball);
    EXPECT_EQ(NameOf(second), "Ball 1");
    EXPECT_EQ(second->GetUsageCount(), 1u);
    EXPECT_EQ(scene.GetNbInstances(), 5);

    // The effects keep copies of what they are given.
    TAnimParamComponent* ambient = Make(kAmbient, "cobr");
    const int32_t half = 0x8000;
    ambient->SetParamByTag(FourCharCode("brig"), &half);
    scene.SetAmbient(ambient);
    // The effects' own component handed back stays theirs.
    scene.SetAmbient(scene.GetAmbient());
    scene.SetBackground(Make(kBackground, "colo"));
    scene.SetAtmosphere(Make(kAtmosphere, "tfog"));
    scene.SetProdFormat(Points(kWidth), Points(kHeight), true);

    // Effects and settings read into a second new scene write the same bytes again.
    TScene& other = NewScene();
    for (int16_t version : {int16_t(4), int16_t(3)}) {
        SCOPED_TRACE(version);
        const std::string effects =
            Written(version, [&](RStream& s) { scene.GetEffects()->WriteTo(s); });
        ReadBack(version, effects, [&](RStream& s) { other.GetEffects()->ReadFrom(s); });
        EXPECT_EQ(Written(version, [&](RStream& s) { other.GetEffects()->WriteTo(s); }), effects);
        const std::string settings = Written(version, [&](RStream& s) {
            scene.GetRenderJob()->WriteSettings(s, TRenderSettings::kTag);
        });
        ReadBack(version, settings, [&](RStream& s) { other.GetRenderJob()->ReadSettings(s); });
        EXPECT_EQ(Written(version,
                          [&](RStream& s) {
                              other.GetRenderJob()->WriteSettings(s, TRenderSettings::kTag);
                          }),
                  settings);
    }
    int32_t width = 0, height = 0;
    static_cast<TSceneFace&>(other).GetProdFormat(width, height);
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);

    // One frame through the default renderer: its bands take the ambient colour.
    auto& job = dynamic_cast<RenderJob&>(*scene.GetRenderJob());
    auto* renderer = dynamic_cast<TRendererInstance*>(job.GetSceneSettings().GetRenderer());
    ASSERT_NE(renderer, nullptr);
    CameraUVBox uv;
    scene.GetRenderUVBox(uv);
    // The rendering camera frames the production format: twice as wide as high.
    EXPECT_NEAR(uv.right.raw - uv.left.raw, 2 * (uv.bottom.raw - uv.top.raw), 1024);
    RendererFrameSetup setup;
    setup.universe = scene.GetUniverse();
    setup.camera = scene.GetRenderingCamera();
    const FixedNumber box[4] = {uv.left, uv.top, uv.right, uv.bottom};
    std::memcpy(setup.box, box, sizeof box);
    auto* environment = static_cast<TRenderEnvironment*>(scene.GetRenderEnvironment(true));
    ASSERT_NE(environment, nullptr);
    EXPECT_TRUE(environment->HasBackground());
    EXPECT_TRUE(environment->HasAtmosphere());
    setup.environment = environment;
    scene.GetAmbientLight(setup.ambient);
    const FixedNumber pixelSize = (uv.right.raw - uv.left.raw) / kWidth;
    BandedPicture picture(box, pixelSize);
    EXPECT_EQ(DrawRendererFrame(*renderer, setup, picture), RendererFramePath::kRayTraced);
    EXPECT_EQ(picture.rowReports, kHeight) << "row by row";
    ASSERT_EQ(picture.colours.size(), size_t{kWidth} * kHeight * 4);
    for (size_t pixel = 0; pixel < picture.colours.size(); pixel += 4) {
        SCOPED_TRACE(pixel / 4);
        EXPECT_EQ(picture.colours[pixel], 128);
        EXPECT_EQ(picture.colours[pixel + 1], 128);
        EXPECT_EQ(picture.colours[pixel + 2], 128);
    }
}

TEST_F(SceneEndToEndTest, TheScenesOwnReferenceOutlastsARenderersExtraRelease) {
    TScene& scene = NewScene();
    auto* environment = static_cast<TRenderEnvironment*>(scene.GetRenderEnvironment(false));
    ASSERT_NE(environment, nullptr);
    scene.SetBackground(Make(kBackground, "colo"));
    EXPECT_EQ(scene.GetRenderEnvironment(true), environment) << "made once";
    KVRenderEnvironment* object = environment->GetRendererObject();
    object->lpVtbl->AddRef(object);
    object->lpVtbl->Release(object);
    // One Release too many: the scene's reference stands, and the object stays usable.
    EXPECT_EQ(object->lpVtbl->Release(object), 1);
    const ShadingVector up{0, 0, 0x10000};
    ShadingColor colour{};
    uint8_t found = 0;
    object->lpVtbl->GetBackgroundColor(object, &up, &colour, &found);
    EXPECT_EQ(found, 1);

    // A renderer that still holds one when the scene goes keeps the object, which no longer
    // reaches the scene's effects, until it lets go.
    object->lpVtbl->AddRef(object);
    scenes_.clear();
    object->lpVtbl->GetBackgroundColor(object, &up, &colour, &found);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(object->lpVtbl->Release(object), 0);
}

TEST_F(SceneEndToEndTest, TheEnvironmentLetsGoOfEffectsAndLightsThatChangeOrGo) {
    TScene& scene = NewScene();
    scene.SetBackground(Make(kBackground, "colo"));
    TLight* volume = TLight::CreateLight(FourCharCode("volu"));
    scene.GetUniverse()->InsertLast(volume, nullptr);
    auto* environment = static_cast<TRenderEnvironment*>(scene.GetRenderEnvironment(true));
    ASSERT_TRUE(environment->HasBackground());
    ASSERT_TRUE(environment->HasAtmosphere()) << "the volume light";

    // Between frames a renderer may still hold the environment: what it took of a
    // replaced background or a deleted light must not be reached.
    scene.SetBackground(Make(kBackground, "colo"));
    EXPECT_FALSE(environment->HasBackground());
    environment->Refresh();
    EXPECT_TRUE(environment->HasBackground());
    EXPECT_TRUE(environment->HasAtmosphere());
    volume->UnLink();
    delete volume;
    EXPECT_FALSE(environment->HasAtmosphere());
    ColorValue colour{};
    environment->AtmosphericLocal({}, {Points(1), Points(1), Points(1)}, &colour);
    environment->Refresh();
    EXPECT_FALSE(environment->HasAtmosphere());
    EXPECT_TRUE(environment->HasBackground());
}

}  // namespace
