/*
 * Implements the fixture and helpers shared by the light tests. SetUp installs the test libraries,
 * starts the scene families over them and then fetches a pointer to the state inside each light
 * library; tests read those states to see what the extension was told. The libraries stay loaded
 * until TearDown, which ends the life of both pointers. The other helpers build lights, gels and
 * colours, or carry a light to text and back.
 */
#include "tests/scene/lights/LightTestSupport.h"

#include "components/ComponentRegistry.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "platform/icons/RIconCache.h"
#include "tests/support/scene/PrimRendererStandIn.h"
#include "tests/support/scene/SceneStandIns.h"

namespace light_test {

ColorValue Rgb(double r, double g, double b) {
    ColorValue color;
    const FixedNumber red = Raw(r), green = Raw(g), blue = Raw(b);
    color.SetRGB(&red, &green, &blue);
    return color;
}

void LightTest::SetUp() {
    AnimationTest::SetUp();
    // The libraries have to be in place before StartUp, which discovers components from the
    // extension folder.
    for (const char* library : {PrimRendererStandIn::kLibrary, kTestPrimsLibrary})
        InstallExtension(library);
    const std::string path = InstallExtension(kTestLightsLibrary);
    const std::string comPath = InstallExtension(kTestLightsComLibrary);
    StartUp(WithModule(), RegisterSceneFamilies);
    ASSERT_NE(registry_, nullptr);
    state_ = StateOf(path);
    comState_ = StateOf(comPath);
}

TestLightsState* LightTest::StateOf(const std::string& path) {
    // Loading a path that is already loaded yields the same module with a higher reference count,
    // so this state is the one the light's extension writes to. The handle is kept for TearDown to
    // release.
    HMODULE library = LoadLibraryA(path.c_str());
    EXPECT_NE(library, nullptr) << path;
    if (library == nullptr) return nullptr;
    libraries_.push_back(library);
    auto state = reinterpret_cast<TestLightsStateProc>(
        reinterpret_cast<void*>(GetProcAddress(library, "TestLightsStateOf")));
    EXPECT_NE(state, nullptr) << path;
    *state() = TestLightsState{};
    return state();
}

void LightTest::TearDown() {
    // Lights enter their icon; the cache must not outlive the windowing state it drew in.
    FreeIconCache();
    // Balances the loads in StateOf; state_ and comState_ point into these modules and must not be
    // used afterwards.
    for (HMODULE library : libraries_) FreeLibrary(library);
    libraries_.clear();
    AnimationTest::TearDown();
}

std::unique_ptr<TLight> LightTest::NewLight(uint32_t kind) {
    std::unique_ptr<TLight> light(TLight::CreateLight(kind));
    // A non-fatal check, because gtest's ASSERT macros work only in functions returning void.
    EXPECT_NE(light->GetLightComponent(), nullptr);
    return light;
}

std::unique_ptr<TGelComponent> LightTest::NewGel(uint32_t kind, const ColorValue& color) {
    TComponentInstance* instance = registry_->CreateInstance(TGelComponent::kFamily, kind);
    std::unique_ptr<TGelComponent> gel(dynamic_cast<TGelComponent*>(instance));
    EXPECT_NE(gel, nullptr);
    // A failed cast leaves the instance without an owner, so it is deleted here; deleting null
    // does nothing.
    if (gel == nullptr) {
        delete instance;
        return gel;
    }
    gel->SetParamByTag(kColorTag, &color);
    return gel;
}

void LightTest::Place(TLight& light, const FixedVector3& position, const FixedMatrix3& rotation) {
    // The light stays attached to scene_, a fixture member that outlives lights local to a test.
    light.SetScene(&scene_);
    TTransform transform;
    transform.SetRotation(rotation);
    transform.SetPosition(position);
    light.SetTransform(transform);
}

void SetLightBrightness(TLight& light, double brightness) {
    const FixedNumber value = Raw(brightness);
    light.SetLightParam(kBrightnessTag, &value);
}

std::string Written(TLight& light, int16_t version) {
    // The version is a global, so it is put back as soon as the light is written.
    const int16_t saved = gTaggedTextVersion;
    gTaggedTextVersion = version;
    RMemoryStream stream;
    light.WriteTo(stream);
    gTaggedTextVersion = saved;
    // The position after writing is the text's length; the stream must then be rewound, or the
    // read would start at the end.
    std::string text(static_cast<size_t>(stream.GetPosition()), '\0');
    stream.SetPosition(0, RStream::kFromStart);
    stream.Read(text.data(), static_cast<int32_t>(text.size()));
    return text;
}

std::unique_ptr<TLight> ReadLight(const std::string& text) {
    auto light = std::make_unique<TLight>();
    // The stream gets a pointer without a length, so it relies on the terminator c_str() provides.
    RMemoryStream stream(text.c_str());
    light->ReadAfterToken(stream);
    return light;
}

}  // namespace light_test
