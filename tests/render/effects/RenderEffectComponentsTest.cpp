/*
 * Calls effect components from test extension libraries through the host's classes and checks what
 * reaches them and what comes back. The fixture installs the libraries, starts the component
 * layer, then takes from both effects libraries a state record in which their entries note the
 * entry name, arguments and number of calls. A test makes a component by family and id, calls it,
 * and compares the result and the record with fixed values. C entries and COM slots are tested
 * apart because they differ in how the needs word starts, in the renderer they see and in how host
 * objects are handed over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "components/ComponentRegistry.h"
#include "extensions/effects/TestEffectsState.h"
#include "foundation/failure/Failure.h"
#include "foundation/utilities/ValueRecords.h"
#include "render/effects/RenderEffectComponents.h"
#include "render/effects/RenderEffectHooks.h"
#include "render/effects/RenderFamilies.h"
#include "render/renderer/RendererInstance.h"
#include "scene/SceneModelHooks.h"
#include "tests/scene/AnimationTestSupport.h"
#include "winsys/api/WinBase.h"
#include "winsys/api/WinCom.h"

namespace {

constexpr int32_t kOne = 0x10000;

// Packs four characters into a code with the first in the highest byte: "cobr" gives 0x636F6272.
// Exactly four are read, so a shorter id has to be padded.
uint32_t Code(const char* text) {
    uint32_t code = 0;
    for (int i = 0; i < 4; ++i) code = code << 8 | static_cast<uint8_t>(text[i]);
    return code;
}

// Sets the three components in 16.16 fixed point, where kOne is full strength; the other fields
// stay as the constructor leaves them.
ColorValue Colour(int32_t r, int32_t g, int32_t b) {
    ColorValue colour;
    colour.c1 = r;
    colour.c2 = g;
    colour.c3 = b;
    return colour;
}

void ExpectColour(const ColorValue& colour, int32_t r, int32_t g, int32_t b) {
    EXPECT_EQ(colour.c1, r);
    EXPECT_EQ(colour.c2, g);
    EXPECT_EQ(colour.c3, b);
}

// A COM object of the host's that counts its references.
class CountedObject : public IUnknown {
public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++references; }
    // Counts without deleting, because the objects used here are static and their count is read
    // after the filter has returned.
    ULONG Release() override { return --references; }
    // Starts at one, the reference a newly made object hands to whoever asked for it.
    ULONG references = 1;
};

// The component layer with the rendering families over an extension folder holding the
// default ambient and the C and COM test effects.
class RenderEffectComponentsTest : public AnimationTest {
protected:
    // The libraries have to be in the extension folder before StartUp, which looks for components
    // there. The two returned paths are kept so that the same libraries can be opened again for
    // their state records.
    void SetUp() override {
        AnimationTest::SetUp();
        InstallExtension("ColorBrightness.so");
        const std::string c = InstallExtension("TestEffects.so");
        const std::string com = InstallExtension("TestEffectsCom.so");
        StartUp(false, RegisterRenderFamilies);
        // A fatal assertion leaves SetUp at once, so the state pointers stay null if the layer did
        // not start.
        ASSERT_NE(registry_, nullptr);
        cState_ = StateOf(c);
        comState_ = StateOf(com);
    }
    void TearDown() override {
        for (HMODULE library : libraries_) FreeLibrary(library);
        AnimationTest::TearDown();
    }

    // Creates the component through the registry and hands it to the test as its owner. An
    // instance of another class fails the expectation and is deleted here, since the returned
    // pointer is then empty and nobody else would free it.
    template <typename Kind>
    std::unique_ptr<Kind> Make(const char* family, const char* id) {
        TComponentInstance* made = registry_->CreateInstance(Code(family), Code(id));
        auto* component = dynamic_cast<Kind*>(made);
        EXPECT_NE(component, nullptr) << family << " " << id;
        if (component == nullptr) delete made;
        return std::unique_ptr<Kind>(component);
    }

    TestEffectsState& CState() { return *cState_; }
    TestEffectsState& ComState() { return *comState_; }

private:
    // Opens the library by path, keeps the handle for TearDown and returns a pointer into the
    // library's own data. The pointer is good only while the library stays loaded, and the tests
    // rely on it being the record the component layer's calls write to.
    TestEffectsState* StateOf(const std::string& path) {
        HMODULE library = LoadLibraryA(path.c_str());
        EXPECT_NE(library, nullptr) << path;
        if (library == nullptr) return nullptr;
        libraries_.push_back(library);
        // The exported function returns the record's address; assigning a fresh value through it
        // clears what earlier tests or the startup left there.
        auto state = reinterpret_cast<TestEffectsStateProc>(
            reinterpret_cast<void*>(GetProcAddress(library, "TestEffectsStateOf")));
        *state() = TestEffectsState{};
        return state();
    }

    std::vector<HMODULE> libraries_;
    TestEffectsState* cState_ = nullptr;
    TestEffectsState* comState_ = nullptr;
};

// Checks each family's record, then the relative order of the six. Families registered by others
// may stand between them without failing the test.
TEST_F(RenderEffectComponentsTest, FamiliesAreRegisteredInOrderWithTheirNamesAndDefaults) {
    struct Expected {
        const char* family;
        const char* name;
        uint32_t defaultComponent;
        InstanceCreator instances;
    };
    // The order of the rows is part of the test: it is the order in which the codes must come out
    // of the registry.
    const Expected expected[] = {
        {"rend", "Renderers", Code("wmqR"), NewRendererInstance},
        {"atmo", "Atmospheres", kNoDefaultComponent, NewAtmosphereComponent},
        {"back", "Backgrounds", kNoDefaultComponent, NewBackgroundComponent},
        {"ambi", "Ambient Lights", Code("cobr"), NewAmbientComponent},
        {"drop", "Backdrops", kNoDefaultComponent, NewBackdropComponent},
        {"post", "Post-Render Filters", kNoDefaultComponent, NewPostFilterComponent},
    };
    std::vector<uint32_t> order;
    // Family positions count from one, so the loop includes the count itself.
    for (int32_t i = 1; i <= registry_->CountFamilies(); ++i)
        order.push_back(registry_->GetFamilyAt(i)->familyCode);
    std::vector<uint32_t> wanted;
    for (const Expected& e : expected) {
        wanted.push_back(Code(e.family));
        ComponentFamily* family = registry_->FindFamily(Code(e.family));
        ASSERT_NE(family, nullptr) << e.family;
        EXPECT_STREQ(family->name, e.name);
        EXPECT_EQ(family->defaultComponent, e.defaultComponent) << e.family;
        EXPECT_EQ(family->instanceCreator, e.instances) << e.family;
    }
    // Walks the registry's order and keeps the codes that are wanted, so the comparison sees their
    // sequence and not their absolute positions.
    std::vector<uint32_t> rendering;
    for (uint32_t code : order)
        for (uint32_t w : wanted)
            if (code == w) rendering.push_back(code);
    EXPECT_EQ(rendering, wanted);
}

TEST_F(RenderEffectComponentsTest, TheDefaultAmbientScalesItsColourByItsBrightness) {
    auto ambient = Make<TAmbientComponent>("ambi", "cobr");
    ColorValue colour;
    ambient->GetColor(&colour);
    // The untouched component gives a fifth of full strength, 13107 in raw units after integer
    // division.
    ExpectColour(colour, kOne / 5, kOne / 5, kOne / 5);

    const ColorValue orange = Colour(kOne, kOne / 2, 0);
    ambient->SetParamByTag(Code("colo"), &orange);
    const int32_t half = kOne / 2;
    ambient->SetParamByTag(Code("brig"), &half);
    // Through the scene model's hook, as the scene asks for its ambient colour.
    GetSceneModelHooks().getAmbientColor(ambient.get(), &colour);
    // Each component is multiplied by the brightness of one half: 65536, 32768 and 0 become 32768,
    // 16384 and 0.
    ExpectColour(colour, kOne / 2, kOne / 4, 0);
}

TEST_F(RenderEffectComponentsTest, CEntriesGetTheDataAndTheArguments) {
    auto fog = Make<TAtmosphereComponent>("atmo", "tfog");
    // Raw values this small are enough because the entry merely records the points; the distinct
    // numbers would show a swapped point or axis.
    const FixedVector3 from{1, 2, 3}, to{4, 5, 6};
    const ColorValue white = Colour(kOne, kOne, kOne);
    ColorValue out;
    fog->Local(&from, &to, &white, &out);
    EXPECT_STREQ(CState().lastEntry, "XAtmosphericLocal");
    // A C entry is given the component's data, where a COM slot is given the object itself.
    EXPECT_EQ(CState().lastData, fog->GetData());
    EXPECT_EQ(CState().lastFrom.x, 1);
    EXPECT_EQ(CState().lastTo.z, 6);
    // White comes back at three quarters, 49152, from the local entry and at one half from the
    // global one, so the two cannot be mistaken for each other.
    ExpectColour(out, kOne * 3 / 4, kOne * 3 / 4, kOne * 3 / 4);
    fog->Global(&from, &to, &white, &out);
    EXPECT_STREQ(CState().lastEntry, "XAtmosphericGlobal");
    ExpectColour(out, kOne / 2, kOne / 2, kOne / 2);

    auto sky = Make<TBackgroundComponent>("back", "tsky");
    const ColorValue blue = Colour(0, 0, kOne);
    sky->SetParamByTag(Code("colo"), &blue);
    // The test sky answers its own colour upwards and black downwards, which shows that the
    // direction reaches it.
    const FixedVector3 up{0, 0, kOne}, down{0, 0, -kOne};
    sky->GetDirectionColor(&up, &out);
    ExpectColour(out, 0, 0, kOne);
    sky->GetDirectionColor(&down, &out);
    ExpectColour(out, 0, 0, 0);

    auto picture = Make<TBackdropComponent>("drop", "bmap");
    const FixedNumber point[2] = {7, 8};
    const FixedNumber box[4] = {0, 0, 640, 480};
    picture->GetUVColor(point, box, &out);
    EXPECT_EQ(CState().lastBox[3], 480);
    // The backdrop returns the point as its first two components, so 7 and 8 prove that the point
    // arrived unchanged.
    ExpectColour(out, 7, 8, 0);
    // Two fog calls, two sky calls and one backdrop call: the host makes one entry call for each
    // request.
    EXPECT_EQ(CState().calls, 5);
}

TEST_F(RenderEffectComponentsTest, ComComponentsAreCalledThroughTheirSlots) {
    auto atmosphere = Make<TAtmosphereComponent>("atmo", "catm");
    const FixedVector3 from{1, 2, 3}, to{4, 5, 6};
    const ColorValue white = Colour(kOne, kOne, kOne);
    ColorValue out;
    atmosphere->Local(&from, &to, &white, &out);
    EXPECT_STREQ(ComState().lastEntry, "AtmosphericLocal");
    // The slot sees the COM object as its first argument, the same pointer the component hands
    // out.
    EXPECT_EQ(ComState().lastData, atmosphere->GetCOMObject());
    ExpectColour(out, kOne / 4, kOne / 4, kOne / 4);
    // A slot that leaves the colour: out is the colour in.
    atmosphere->Global(&from, &to, &white, &out);
    EXPECT_STREQ(ComState().lastEntry, "AtmosphericGlobal");
    EXPECT_EQ(ComState().lastTo.y, 5);
    // White in, white out: the host has to put the incoming colour into out before the call,
    // otherwise the quarter left by Local would still be there.
    ExpectColour(out, kOne, kOne, kOne);

    auto ambient = Make<TAmbientComponent>("ambi", "camb");
    ambient->GetColor(&out);
    ExpectColour(out, kOne, kOne / 2, 0);
    // The COM components live in another library, so the C library's record must show no call.
    EXPECT_EQ(CState().calls, 0);
}

TEST_F(RenderEffectComponentsTest, MissingEntriesDoNothing) {
    auto silent = Make<TAmbientComponent>("ambi", "tamb");
    // A recognisable colour is placed in out first, so that any write by the host would show.
    ColorValue out = Colour(1, 2, 3);
    silent->GetColor(&out);
    ExpectColour(out, 1, 2, 3);

    // A filter without the needs entry asks for nothing and still filters.
    auto plain = Make<TPostFilterComponent>("post", "tbar");
    // The word is filled beforehand to show that the answer is zero and not what the caller
    // happened to leave in it.
    uint32_t needs = 0xFFFF;
    EXPECT_EQ(plain->GetNeeds(&needs, nullptr), 0u);
    PostFilterInput input;
    input.job = &needs;
    plain->Filter(input);
    EXPECT_STREQ(CState().lastEntry, "XPostRenderFilterFilter");
    // The filter call is the one call counted; neither the silent ambient nor the question about
    // needs entered the library.
    EXPECT_EQ(CState().calls, 1);

    // A component of neither kind: a plain instance.
    TAtmosphereComponent bare;
    // Null points can be passed here because a bare component has no entry to hand them to. The
    // same colour serves as input and output and must come through unchanged.
    bare.Local(nullptr, nullptr, &out, &out);
    ExpectColour(out, 1, 2, 3);
}

TEST_F(RenderEffectComponentsTest, NeedsStartAtZeroForCAndKeepTheWordForComWithinTwentyBits) {
    auto c = Make<TPostFilterComponent>("post", "tinv");
    int renderer = 0;
    uint32_t needs = 0xFFFF;
    // The filter asks for bits 1 and 7, 0x82. None of the 0xFFFF set before remains, because the
    // host clears the word before a C entry sees it.
    EXPECT_EQ(c->GetNeeds(&needs, &renderer), (1u << 1) | (1u << 7));
    EXPECT_EQ(CState().needsOnEntry, 0u);
    EXPECT_EQ(CState().lastRenderer, &renderer);

    auto com = Make<TPostFilterComponent>("post", "cpst");
    needs = 0x1 | (1u << 30);
    // The COM filter sees bits 0 and 30 and adds bit 4. The host then keeps the low twenty bits,
    // so bit 30 drops out and 0x11 is left.
    EXPECT_EQ(com->GetNeeds(&needs, &renderer), 0x11u);
    EXPECT_EQ(ComState().needsOnEntry, 0x1u | (1u << 30));
    // A COM filter is not given the renderer, even though the caller passed one.
    EXPECT_EQ(ComState().lastRenderer, nullptr);
}

TEST_F(RenderEffectComponentsTest, CFiltersGetTheHostsObjects) {
    auto c = Make<TPostFilterComponent>("post", "tinv");
    // Plain integers lend their addresses as the host's objects. The pointers are compared but
    // must not be dereferenced, since no real scene or image lies behind them.
    int scene = 0, picture = 0, buffer = 0, port = 0, renderer = 0, job = 0;
    PostFilterInput input;
    input.scene = reinterpret_cast<TSceneFace*>(&scene);
    input.picture = reinterpret_cast<TTiledImage*>(&picture);
    input.buffers[7] = reinterpret_cast<TTiledImage*>(&buffer);
    input.port = &port;
    input.renderer = &renderer;
    input.job = &job;
    c->Filter(input);
    EXPECT_EQ(CState().lastScene, &scene);
    EXPECT_EQ(CState().lastPicture, &picture);
    EXPECT_EQ(CState().lastBuffers[7], &buffer);
    // Buffers that the caller left unset reach the filter as null at their own index; the list is
    // not closed up.
    EXPECT_EQ(CState().lastBuffers[6], nullptr);
    EXPECT_EQ(CState().lastPort, &port);
    EXPECT_EQ(CState().lastRenderer, &renderer);
    EXPECT_EQ(CState().lastJob, &job);
}

TEST_F(RenderEffectComponentsTest, ComFiltersGetComObjectsReleasedAfterTheCallAndNoRenderer) {
    auto com = Make<TPostFilterComponent>("post", "cpst");
    int scene = 0, picture = 0, buffer = 0, port = 0, renderer = 0, job = 0;
    PostFilterInput input;
    input.scene = reinterpret_cast<TSceneFace*>(&scene);
    input.picture = reinterpret_cast<TTiledImage*>(&picture);
    input.buffers[3] = reinterpret_cast<TTiledImage*>(&buffer);
    input.port = &port;
    input.renderer = &renderer;
    input.job = &job;

    // Without COM faces (the defaults) the filter gets none.
    com->Filter(input);
    EXPECT_EQ(ComState().lastScene, nullptr);
    EXPECT_EQ(ComState().lastPicture, nullptr);
    EXPECT_EQ(ComState().lastPort, nullptr);
    EXPECT_EQ(ComState().lastRenderer, nullptr);
    // The job is passed through as it is, as it needs no COM object around it.
    EXPECT_EQ(ComState().lastJob, &job);

    // The objects are static because the hooks are plain function pointers: a lambda that captured
    // locals could not be converted to one.
    static CountedObject sceneObject, imageObjects[2], portObject;
    static int images = 0;
    images = 0;
    RenderEffectHooks& hooks = GetRenderEffectHooks();
    hooks.newSceneCOMFace = [](TSceneFace*) -> IUnknown* { return &sceneObject; };
    // Hands out the next of two objects at each call, so the index records the order in which
    // images are wrapped. There is room for the picture and one buffer; wrapping an empty buffer
    // slot as well would run past the array.
    hooks.newImageCOMObject = [](TTiledImage*) -> IUnknown* { return &imageObjects[images++]; };
    hooks.newPortCOMObject = [](void*) -> IUnknown* { return &portObject; };
    com->Filter(input);
    EXPECT_EQ(ComState().lastScene, &sceneObject);
    // The picture is wrapped before the buffers, so it takes the first object and buffer 3 the
    // second.
    EXPECT_EQ(ComState().lastPicture, &imageObjects[0]);
    EXPECT_EQ(ComState().lastBuffers[3], &imageObjects[1]);
    EXPECT_EQ(ComState().lastBuffers[4], nullptr);
    EXPECT_EQ(ComState().lastPort, &portObject);
    EXPECT_EQ(ComState().lastRenderer, nullptr);
    // One reference came with each object, so zero means the host released it exactly once after
    // the call. A missing Release would leave one, and a second would wrap the unsigned count.
    for (CountedObject* object : {&sceneObject, &imageObjects[0], &imageObjects[1], &portObject})
        EXPECT_EQ(object->references, 0u);
}

TEST_F(RenderEffectComponentsTest, FailuresInsideAnEntryReachTheCaller) {
    auto fog = Make<TAtmosphereComponent>("atmo", "tfog");
    // Tells the library's next entry to fail with this code and message.
    CState().failure = -50;
    CState().failureMessage = 7;
    const FixedVector3 from{}, to{};
    const ColorValue in;
    ColorValue out;
    // The failure starts inside the extension and has to cross the host's call unchanged, keeping
    // both its code and its message.
    std::optional<CaughtFailure> failure = CatchFailure([&] { fog->Local(&from, &to, &in, &out); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, -50);
    EXPECT_EQ(failure->message, 7);
}

TEST_F(RenderEffectComponentsTest, ClonesKeepTheirFamilysClassAndValues) {
    auto fog = Make<TAtmosphereComponent>("atmo", "tfog");
    const int32_t density = kOne / 2;
    fog->SetParamByTag(Code("dens"), &density);
    // The clone belongs to the caller and comes back as the base class; the cast below checks that
    // it was made as its family's own class.
    std::unique_ptr<TAnimParamComponent> copy(fog->CloneWithMode(0));
    auto* atmosphere = dynamic_cast<TAtmosphereComponent*>(copy.get());
    ASSERT_NE(atmosphere, nullptr);
    // The clone needs data of its own, or a later change to one component would alter the other.
    EXPECT_NE(atmosphere->GetData(), fog->GetData());
    const FixedVector3 from{}, to{};
    const ColorValue white = Colour(kOne, kOne, kOne);
    ColorValue out;
    atmosphere->Local(&from, &to, &white, &out);
    // With the density set to one half the fog leaves half the white. An untouched fog leaves
    // three quarters, so this shows that the value was copied.
    ExpectColour(out, kOne / 2, kOne / 2, kOne / 2);
}

}  // namespace
