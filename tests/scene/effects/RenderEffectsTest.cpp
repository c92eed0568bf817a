/*
 * Checks the set of render effects of a scene: one atmosphere, background, backdrop and ambient
 * each, and a list of post filters. The tests follow components from the registry into the
 * setters, which keep copies, and on through cloning, writing and reading as text in two format
 * versions, and animation over time. Start must run before components are made, since it installs
 * the effect libraries and starts the registry. Expected text is searched for tags and also
 * compared whole after a round trip.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "components/ComponentHooks.h"
#include "components/ComponentRegistry.h"
#include "components/EntryTable.h"
#include "components/ParamComponentInstance.h"
#include "extensions/effects/TestEffectsState.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "foundation/utilities/ValueRecords.h"
#include "scene/SceneModelContext.h"
#include "scene/SceneModelHooks.h"
#include "scene/effects/RenderEffects.h"
#include "tests/scene/AnimationTestSupport.h"
#include "tests/scene/shading/ComplexTestSupport.h"
#include "tests/support/scene/EffectFamilies.h"
#include "tests/support/scene/TestScene.h"
#include "winsys/api/WinBase.h"

namespace {

constexpr uint32_t kAtmosphere = FourCharCode("atmo");
constexpr uint32_t kBackground = FourCharCode("back");
constexpr uint32_t kBackdrop = FourCharCode("drop");
constexpr uint32_t kAmbient = FourCharCode("ambi");
constexpr uint32_t kFilter = FourCharCode("post");
// 1.0 in 16.16 fixed point.
constexpr int32_t kOne = 0x10000;

// The code of a four-character text such as "tgrd".
uint32_t Code(const char* text) {
    // The first character ends up in the highest byte, so "tgrd" gives 0x74677264, which is
    // comparable with FourCharCode. The cast to an unsigned byte keeps a negative char from
    // setting the bits above it. The text must have at least four characters.
    uint32_t code = 0;
    for (int i = 0; i < 4; ++i) code = code << 8 | static_cast<uint8_t>(text[i]);
    return code;
}

// The effects' 'reff' block.
std::string Written(TRenderEffects& effects) {
    RMemoryStream stream;
    effects.WriteTo(stream);
    // After writing, the position equals the number of bytes written, so it gives the size. The
    // stream must then go back to its start before the same bytes can be read.
    std::string text(static_cast<size_t>(stream.GetPosition()), '\0');
    stream.SetPosition(0, RStream::kFromStart);
    stream.Read(text.data(), static_cast<int32_t>(text.size()));
    return text;
}

// A 'reff' block read into the effects.
void ReadInto(TRenderEffects& effects, const std::string& text) {
    RMemoryStream stream(text.c_str());
    effects.ReadAfterToken(stream);
}

size_t Occurrences(const std::string& text, const std::string& word) {
    size_t count = 0;
    // The search resumes one character after each hit, so overlapping hits count too: "aa" occurs
    // twice in "aaa".
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

class RenderEffectsTest : public AnimationTest {
protected:
    void Start(bool withModule = false) {
        // The libraries go into place before StartUp, so that their kinds are there when the
        // component layer starts.
        const std::string effects = InstallExtension("TestEffects.so");
        InstallExtension("ColorBrightness.so");
        StartUp(withModule, RegisterEffectFamilies);
        ASSERT_NE(registry_, nullptr);
        // A library that is already loaded gives the same module here, so state_ points at the
        // record that the running effects write to. The pointer is good only while the library
        // stays loaded.
        library_ = LoadLibraryA(effects.c_str());
        ASSERT_NE(library_, nullptr);
        state_ = reinterpret_cast<TestEffectsStateProc>(
            reinterpret_cast<void*>(GetProcAddress(library_, "TestEffectsStateOf")))();
        *state_ = TestEffectsState{};
    }
    void TearDown() override {
        // Null when a test never called Start.
        if (library_ != nullptr) FreeLibrary(library_);
        AnimationTest::TearDown();
    }

    // A new component of the registry, owned by the test.
    std::unique_ptr<TAnimParamComponent> Make(uint32_t family, const char* id) {
        TComponentInstance* made = registry_->CreateInstance(family, Code(id));
        auto* component = dynamic_cast<TAnimParamComponent*>(made);
        EXPECT_NE(component, nullptr) << id;
        // A failed cast leaves the made component without an owner, so it is deleted here;
        // deleting null does nothing.
        if (component == nullptr) delete made;
        return std::unique_ptr<TAnimParamComponent>(component);
    }
    std::unique_ptr<TAnimParamComponent> MakeLong(uint32_t family, const char* id, const char* tag,
                                                  int32_t value) {
        auto component = Make(family, id);
        // The value is passed by address, and GetParamByTag in LongOf likewise fills a variable
        // through its address.
        component->SetParamByTag(Code(tag), &value);
        return component;
    }
    static int32_t LongOf(TAnimParamComponent* component, const char* tag) {
        int32_t value = 0;
        EXPECT_TRUE(component->GetParamByTag(Code(tag), &value));
        return value;
    }
    static uint32_t IdOf(TAnimParamComponent* component) {
        // An empty slot gives 0, so comparing with an expected kind fails cleanly instead of using
        // a null pointer.
        return component != nullptr ? component->GetComponentID() : 0;
    }

    // Effects with every slot filled and three filters, two of the same kind.
    void FillAll(TRenderEffects& effects) {
        // Each made component is destroyed at the end of its own statement. This works only
        // because the setters keep copies.
        effects.SetAtmosphere(Make(kAtmosphere, "tfog").get());
        effects.SetBackground(Make(kBackground, "tsky").get());
        effects.SetBackdrop(MakeLong(kBackdrop, "tgrd", "step", 12).get());
        TEffectsParamList filters;
        // The list takes over the released component, unlike the setters, which leave ownership
        // with the caller.
        filters.AppendChild(MakeLong(kFilter, "tinv", "amnt", 1).release());
        filters.AppendChild(MakeLong(kFilter, "tbar", "widt", 2).release());
        filters.AppendChild(MakeLong(kFilter, "tinv", "amnt", 3).release());
        // The effects copy the list as well, so the local one may go at the end of this method.
        effects.SetPostFilters(&filters);
    }

    // Holds this fixture's own load of the library, given back in TearDown.
    HMODULE library_ = nullptr;
    // The C test effects' record of calls.
    TestEffectsState* state_ = nullptr;
};

TEST_F(RenderEffectsTest, NewEffectsHaveTheDefaultAmbientAndNothingElse) {
    Start();
    TRenderEffects effects;
    EXPECT_EQ(IdOf(effects.GetAmbient()), FourCharCode("cobr"));
    EXPECT_EQ(effects.GetAtmosphere(), nullptr);
    EXPECT_EQ(effects.GetBackground(), nullptr);
    EXPECT_EQ(effects.GetBackdrop(), nullptr);
    EXPECT_EQ(effects.GetPostFilters(), nullptr);
    EXPECT_EQ(effects.GetScene(), nullptr);
}

TEST_F(RenderEffectsTest, WithoutTheDefaultAmbientNewEffectsHaveNone) {
    // Calls StartUp directly instead of Start, so neither effect library is installed and the
    // default ambient cannot be made.
    StartUp(false, RegisterEffectFamilies);
    // A policy that asks the user: a new effects object must not.
    registry_->SetMissingPolicyDefault();
    // Stands in for the dialog and fails the test if the effects object asks at all.
    GetComponentHooks().runMissingComponentDialog = [](const char*, const char*) -> uint32_t {
        ADD_FAILURE() << "asked for the missing default ambient";
        return 0;
    };
    TRenderEffects effects;
    EXPECT_EQ(effects.GetAmbient(), nullptr);
}

TEST_F(RenderEffectsTest, SettersKeepCopiesThatFollowTheirOwnValues) {
    Start();
    TRenderEffects effects;
    auto grid = MakeLong(kBackdrop, "tgrd", "step", 5);
    effects.SetBackdrop(grid.get());
    TAnimParamComponent* kept = effects.GetBackdrop();
    ASSERT_NE(kept, nullptr);
    // Different addresses show that the effects hold a copy; the next checks show that it does not
    // follow later changes to the caller's component.
    EXPECT_NE(kept, grid.get());
    EXPECT_EQ(LongOf(kept, "step"), 5);

    int32_t changed = 9;
    grid->SetParamByTag(FourCharCode("step"), &changed);
    EXPECT_EQ(LongOf(kept, "step"), 5) << "the caller's component is not the effects' own";

    // For a component of the same kind the kept object stays and only its values change from 5 to
    // 9, so pointers handed out earlier remain usable.
    effects.SetBackdrop(grid.get());
    EXPECT_EQ(effects.GetBackdrop(), kept) << "a component of the same kind takes the values";
    EXPECT_EQ(LongOf(kept, "step"), 9);

    // Another kind cannot take over the values, so the kept object is replaced and the earlier
    // pointer must no longer be used.
    effects.SetBackdrop(Make(kBackdrop, "bmap").get());
    EXPECT_EQ(IdOf(effects.GetBackdrop()), FourCharCode("bmap"));

    effects.SetBackdrop(nullptr);
    EXPECT_EQ(effects.GetBackdrop(), nullptr);
}

TEST_F(RenderEffectsTest, FilterListsAreCopiedInOrderAndNoneDeletesThem) {
    Start();
    TRenderEffects effects;
    TEffectsParamList given;
    given.AppendChild(MakeLong(kFilter, "tinv", "amnt", 1).release());
    given.AppendChild(MakeLong(kFilter, "tbar", "widt", 2).release());
    effects.SetPostFilters(&given);

    TEffectsParamList* own = effects.GetPostFilters();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, &given);
    ASSERT_EQ(own->Count(), 2);
    // Positions in the list count from 1.
    EXPECT_NE(own->At(1), given.At(1));
    EXPECT_EQ(IdOf(own->At(1)), FourCharCode("tinv"));
    EXPECT_EQ(LongOf(own->At(2), "widt"), 2);

    // A shorter list: the first filter stays and takes the values, the second goes.
    TEffectsParamList shorter;
    shorter.AppendChild(MakeLong(kFilter, "tinv", "amnt", 7).release());
    // Remembered before the second call, to show that the filter object itself is reused. The list
    // object is reused too, as own is read again afterwards.
    TAnimParamComponent* first = own->At(1);
    effects.SetPostFilters(&shorter);
    ASSERT_EQ(own->Count(), 1);
    EXPECT_EQ(own->At(1), first);
    EXPECT_EQ(LongOf(first, "amnt"), 7);

    // Passing no list removes the effects' own one, so own must not be used from here on.
    effects.SetPostFilters(nullptr);
    EXPECT_EQ(effects.GetPostFilters(), nullptr);
}

TEST_F(RenderEffectsTest, ClonesOwnCopiesOfEverySlotAndShareTheScene) {
    Start();
    TTestScene scene;
    TRenderEffects effects;
    effects.SetScene(&scene);
    FillAll(effects);
    std::unique_ptr<TRenderEffects> copy(effects.Clone(0));

    EXPECT_EQ(copy->GetScene(), &scene);
    // Pairs each slot of the original with that of the clone. The third filter stands for the
    // list, since reaching it shows that the copy has its full length.
    const std::vector<std::pair<TAnimParamComponent*, TAnimParamComponent*>> slots = {
        {effects.GetAtmosphere(), copy->GetAtmosphere()},
        {effects.GetBackground(), copy->GetBackground()},
        {effects.GetBackdrop(), copy->GetBackdrop()},
        {effects.GetAmbient(), copy->GetAmbient()},
        {effects.GetPostFilters()->At(3), copy->GetPostFilters()->At(3)},
    };
    for (const auto& [own, cloned] : slots) {
        ASSERT_NE(cloned, nullptr);
        EXPECT_NE(cloned, own);
        EXPECT_EQ(IdOf(cloned), IdOf(own));
    }
    EXPECT_EQ(LongOf(copy->GetBackdrop(), "step"), 12);
    EXPECT_EQ(LongOf(copy->GetPostFilters()->At(3), "amnt"), 3);
    // Equal text also covers the stored values that are not compared one by one above.
    EXPECT_EQ(Written(*copy), Written(effects));
}

TEST_F(RenderEffectsTest, VersionFourWritesEverySlotInOrderAndReadsBackTheSameText) {
    Start();
    // Written and ReadInto take no version, so the one set here has to stay in force for the whole
    // test; the object must outlive those calls.
    FormatVersion version(4);
    TRenderEffects effects;
    FillAll(effects);
    const std::string text = Written(effects);

    const std::vector<std::string> order = {"back", "drop", "atmo", "ambi", "post"};
    size_t at = 0;
    for (const std::string& tag : order) {
        // Each search starts where the previous tag was found, so a tag that stands too early is
        // not found and the order is proved along with the presence.
        const size_t found = text.find(tag, at);
        ASSERT_NE(found, std::string::npos) << tag << " after " << at << " in\n" << text;
        at = found;
    }
    // Each filter gets a block of its own, not one block for the whole list.
    EXPECT_EQ(Occurrences(text, "post"), 3u) << text;

    TRenderEffects read;
    ReadInto(read, text);
    EXPECT_EQ(IdOf(read.GetBackground()), FourCharCode("tsky"));
    EXPECT_EQ(IdOf(read.GetBackdrop()), FourCharCode("tgrd"));
    ASSERT_NE(read.GetPostFilters(), nullptr);
    ASSERT_EQ(read.GetPostFilters()->Count(), 3);
    // The two "tinv" filters differ only in their values, 1 and 3, which show that the order
    // survived.
    EXPECT_EQ(LongOf(read.GetPostFilters()->At(1), "amnt"), 1);
    EXPECT_EQ(IdOf(read.GetPostFilters()->At(2)), FourCharCode("tbar"));
    EXPECT_EQ(LongOf(read.GetPostFilters()->At(3), "amnt"), 3);
    // Writing what was read must give the same text, so nothing is lost or added on the way.
    EXPECT_EQ(Written(read), text);
}

TEST_F(RenderEffectsTest, VersionThreeStoresAPictureBackdropAsASecondBackground) {
    Start();
    FormatVersion version(3);
    TRenderEffects effects;
    effects.SetBackground(Make(kBackground, "colo").get());
    auto picture = Make(kBackdrop, "bmap");
    // The picture's path is put straight into the parameter block: FindParam returns the type code
    // and stores where the value starts in the buffer. This has to happen before SetBackdrop,
    // which copies the component.
    TParamBlock& block = picture->GetBlock();
    int32_t offset = 0;
    ASSERT_EQ(block.FindParam(FourCharCode("MAPV"), &offset), FourCharCode("c255"));
    std::strcpy(reinterpret_cast<char*>(block.Buffer() + offset), "C:\\pictures\\sky.bmp");
    effects.SetBackdrop(picture.get());
    effects.SetAtmosphere(Make(kAtmosphere, "tfog").get());
    const std::string text = Written(effects);

    EXPECT_EQ(Occurrences(text, "back"), 2u) << text;
    // Finds the second "back" and checks that it comes before the picture's id, so it is the
    // second block that can hold the picture.
    const size_t second = text.find("back", text.find("back") + 1);
    EXPECT_LT(second, text.find("bmap")) << text;
    EXPECT_NE(text.find("bkmp"), std::string::npos) << text;
    EXPECT_EQ(text.find("drop"), std::string::npos) << text;
    EXPECT_EQ(text.find("ambi"), std::string::npos) << "version 3 drops the ambient\n" << text;

    // Reading has to undo the mapping: the first background block fills the background, and the
    // second returns to the backdrop slot.
    TRenderEffects read;
    ReadInto(read, text);
    EXPECT_EQ(IdOf(read.GetBackground()), FourCharCode("colo"));
    ASSERT_EQ(IdOf(read.GetBackdrop()), FourCharCode("bmap"));
    // The offset found in the first component serves here too, because both are of the kind "bmap"
    // and share its layout.
    EXPECT_STREQ(reinterpret_cast<const char*>(read.GetBackdrop()->GetBlock().Buffer() + offset),
                 "C:\\pictures\\sky.bmp");
    EXPECT_EQ(IdOf(read.GetAtmosphere()), FourCharCode("tfog"));
    EXPECT_EQ(Written(read), text);
}

TEST_F(RenderEffectsTest, VersionThreeKeepsOnlyTheKindsItKnows) {
    Start();
    struct Case {
        uint32_t family;
        const char* id;
        bool kept;
    };
    const Case cases[] = {
        {kBackground, "colo", true}, {kBackground, "tsky", false}, {kBackdrop, "bmap", true},
        {kBackdrop, "tgrd", false},  {kAtmosphere, "tfog", true},  {kAmbient, "cobr", false},
        {kFilter, "tinv", false},
    };
    FormatVersion version(3);
    for (const Case& c : cases) {
        TRenderEffects effects;
        // Removes the default ambient, so the component under test is the only one the effects
        // hold.
        effects.SetAmbient(nullptr);
        auto component = Make(c.family, c.id);
        if (c.family == kAtmosphere) effects.SetAtmosphere(component.get());
        if (c.family == kBackground) effects.SetBackground(component.get());
        if (c.family == kBackdrop) effects.SetBackdrop(component.get());
        if (c.family == kAmbient) effects.SetAmbient(component.get());
        if (c.family == kFilter) {
            TEffectsParamList filters;
            // Gives the component to the list, so it is empty after this branch.
            filters.AppendChild(component.release());
            effects.SetPostFilters(&filters);
        }
        const std::string text = Written(effects);
        // The id shows up in the text exactly when the kind survives version 3. With a single
        // component set, a hit cannot come from another slot.
        EXPECT_EQ(text.find(c.id) != std::string::npos, c.kept) << c.id << "\n" << text;
    }
}

TEST_F(RenderEffectsTest, ReadingReplacesSlotsAndAppendsFiltersSkippingUnknownOnes) {
    Start();
    FormatVersion version(4);
    TRenderEffects effects;
    effects.SetBackground(Make(kBackground, "colo").get());
    // The block mixes known and unknown entries. The unknown filter "none" must be passed over
    // with its whole contents, and the unknown tag "zzzz" with its value, or the entries after
    // them would be misread.
    ReadInto(effects,
             "reff {\n"
             "back { tsky { } }\n"
             "post { tinv { amnt 4 } }\n"
             "post { none { amnt 5 } }\n"
             "post { tbar { widt 6 } }\n"
             "post { tinv { amnt 7 } }\n"
             "ambi { }\n"
             "zzzz 12\n"
             "}\n");
    EXPECT_EQ(IdOf(effects.GetBackground()), FourCharCode("tsky"));
    EXPECT_EQ(effects.GetAmbient(), nullptr) << "an empty list replaces the ambient with none";
    TEffectsParamList* filters = effects.GetPostFilters();
    ASSERT_NE(filters, nullptr);
    // Four filter blocks minus the unknown one leave three, still in the order of the text: 4, 6,
    // 7.
    ASSERT_EQ(filters->Count(), 3);
    EXPECT_EQ(LongOf(filters->At(1), "amnt"), 4);
    EXPECT_EQ(LongOf(filters->At(2), "widt"), 6);
    EXPECT_EQ(LongOf(filters->At(3), "amnt"), 7);

    // Effects without an ambient stay so: new effects reading them keep no default one.
    TRenderEffects again;
    // New effects start with the default ambient, so the written text must state that there is
    // none; if it left the slot out, the default would remain.
    ReadInto(again, Written(effects));
    EXPECT_EQ(again.GetAmbient(), nullptr);
}

TEST_F(RenderEffectsTest, AnimatedEffectsDeclareTheirGroupsAndOpenTheirDialogPage) {
    Start(true);
    // Static because the hook's lambda captures nothing and can reach only variables of static
    // storage. It is cleared for each run, as its contents outlast the test.
    static std::vector<int16_t> pages;
    pages.clear();
    GetSceneModelHooks().runRenderEffectsDialog = [](TSceneFace*, int16_t page) {
        pages.push_back(page);
    };
    TTestScene scene;
    scene.animated = true;
    TRenderEffects effects;
    FillAll(effects);
    effects.SetScene(&scene);
    ASSERT_TRUE(effects.HasAnimData());
    // The total is 5 although three filters are set, so the filters count as one group beside the
    // four single slots.
    EXPECT_EQ(effects.GetNbrSons(), 5);

    const EffectsGroupIndexes& groups = GetSceneModelContext().effectsGroups;
    for (int16_t index :
         {groups.atmosphere, groups.background, groups.backdrop, groups.ambient, groups.filters})
        EXPECT_TRUE(effects.PosePropertiesDialog(index, 0));
    // The page numbers follow the order of the calls above, not the order of the pages: the
    // ambient is asked for fourth but has page 1.
    EXPECT_EQ(pages, (std::vector<int16_t>{2, 3, 4, 1, 5}));

    scene.animated = false;
    // The scene is set again after its flag changes, so the effects take up the new setting and
    // drop their animation data.
    effects.SetScene(&scene);
    EXPECT_FALSE(effects.HasAnimData());
}

TEST_F(RenderEffectsTest, AComponentChangedByTheTimeIsInvalidatedBeforeItIsHandedOut) {
    Start(true);
    TTestScene scene;
    scene.animated = true;
    scene.timeManager = NewTimeManager();
    TRenderEffects effects;
    effects.SetAtmosphere(Make(kAtmosphere, "tfog").get());
    effects.SetScene(&scene);
    // Fetched after the scene is set, so the keys below go into the effects' own copy and not into
    // the component passed to the setter.
    TAnimParamComponent* fog = effects.GetAtmosphere();
    // Keys of the density at two times.
    for (const auto& [time, density] : {std::pair{0, kOne / 4}, std::pair{100, kOne / 2}}) {
        // The time is set before each value, so the value becomes a key at that time: 0.25 at 0
        // and 0.5 at 100. The time is left at 100.
        SetTime(scene.timeManager, time);
        fog->SetParamByTag(Code("dens"), &density);
    }
    // Setting the keys may already have counted, so the count starts afresh here.
    state_->invalidations = 0;
    EXPECT_EQ(effects.GetAtmosphere(), fog);
    EXPECT_EQ(state_->invalidations, 0) << "nothing changed at the same time";

    // Moving the time alone is not enough: the getter is what brings the density from 0.5 back to
    // 0.25, and it invalidates the component once before returning it.
    SetTime(scene.timeManager, 0);
    EXPECT_EQ(effects.GetAtmosphere(), fog);
    EXPECT_EQ(state_->invalidations, 1);
    EXPECT_EQ(LongOf(fog, "dens"), kOne / 4);
}

}  // namespace
