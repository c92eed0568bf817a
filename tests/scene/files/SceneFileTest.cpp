// Scenes written as '3DC ' streams and read back: whole scenes in both format versions,
// a selection, the header's version gate, damaged and refused files, and the read state
// a read leaves behind, also when one read runs inside another.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "components/ComponentRegistry.h"
#include "components/ParamBlock.h"
#include "components/ParamComponentInstance.h"
#include "drawing2d/values/ColorValue.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/streams/RMemoryStream.h"
#include "scene/BlockReadDepth.h"
#include "scene/SceneModelContext.h"
#include "scene/cameras/Camera.h"
#include "scene/files/SceneFileEntries.h"
#include "scene/files/SceneFileVersion.h"
#include "scene/lights/Light.h"
#include "scene/masters/MasterFactory.h"
#include "scene/masters/ReadWarningAlert.h"
#include "scene/masters/Scene.h"
#include "scene/primitives/ExternalPrim.h"
#include "scene/tree/Group.h"
#include "scene/tree/Instance.h"
#include "tests/scene/masters/SceneTestSupport.h"
#include "tests/scene/tree/NodeBlockTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/foundation/TaggedTextTestSupport.h"
#include "tests/support/scene/EffectFamilies.h"

namespace {

using node_block_test::FormatVersion;
using test_support::TextSource;
using test_support::Written;

// A tag has to be four characters, so a shorter one is padded with blanks; the scene text holds
// the same tag trimmed, which is why a later test searches for "sp {".
constexpr uint32_t kSphere = FourCharCode("sp  ");
constexpr uint32_t kRadius = FourCharCode("radi");
constexpr uint32_t kNestingKind = FourCharCode("nest");
constexpr uint32_t kInnerFileTag = FourCharCode("file");
constexpr int16_t kRefused = kFailReadRefused;
// 35527 does not fit a signed 16-bit code. Less 65536 it is -30009, the form in which RaisedCode
// hands it back.
constexpr int16_t kUnreadable = static_cast<int16_t>(35527 - 65536);
const char* const kPath = "C:\\scenes\\test.3dc";

RString255 Text(const char* text) {
    RString255 string;
    string.AssignNulTerminated(text);
    return string;
}

// Writes the tree under root, or the whole universe when root is null, and returns the text. A
// write can fail by raising a code or by returning one, and both have to be 0. The checks are
// EXPECTs, so after a failure the caller still gets whatever reached the stream.
std::string WriteScene(TScene& scene, int16_t version, TTree* root = nullptr) {
    RMemoryStream stream;
    // Starts at -1 so that a write which raises before it returns cannot pass the check for 0
    // below.
    int16_t answer = -1;
    EXPECT_EQ(RaisedCode([&] {
                  answer = JXXSceneDoWrite(&scene, root != nullptr ? root : scene.GetUniverse(),
                                           stream, nullptr, 1, Text(kPath), version, 0, 0);
              }),
              0);
    EXPECT_EQ(answer, 0);
    return Written(stream);
}

// Returns the code the read raised, or 0 when it raised none. The failure stops here, so a caller
// can go on to look at the scene and the global state after a refused read. The scene need not be
// new: one test reads twice into the same one.
int16_t ReadScene(TScene& scene, const std::string& text) {
    TextSource source(text);
    return RaisedCode([&] { JXXSceneDoRead(&scene, source.stream(), Text(kPath)); });
}

// What a read leaves for the code around it.
struct ReadState {
    // Tests fill this struct by position, as in {kMissingAsk, true, 0, 0}, so a change in the
    // order of the fields has to be made in those lists as well.
    int16_t policy;
    bool plain;
    uint8_t readingDone;
    uint8_t excluded;
    // Compares all the fields, so a field added here is checked by the tests that compare whole
    // states.
    bool operator==(const ReadState&) const = default;
};
// Takes a snapshot by value from the component registry, the tagged text settings and the scene
// context, so that a later read cannot change a state already kept.
ReadState CurrentReadState() {
    const SceneModelContext& context = GetSceneModelContext();
    return {GetComponentRegistry()->GetMissingPolicy(), gTaggedTextSettings.plainCharacters,
            context.readingDone, context.camerasAndLightsExcluded};
}

// A master whose 'file' field is a whole scene file, read into a scene of its own while
// the outer file is read; it keeps the read state before and after that inner read.
struct NestedReads {
    std::string innerFile;
    // The code raised by the inner read, kept here because ReadScene catches it and the outer read
    // never sees it.
    int16_t innerCode = 0;
    // Gets two entries for each 'file' field read: the state just before the inner read and the
    // state just after it.
    std::vector<ReadState> states;
};
// Must point to a live NestedReads while a 'nest' master is read, since ReadTag uses it without a
// test for null. The test sets it before the outer read and clears it afterwards.
NestedReads* gNested = nullptr;

class TNestingMaster final : public master_test::TTestMaster {
public:
    uint32_t GetTag() const override { return kNestingKind; }
    // Takes the 'file' tag itself and passes the others to the base. The inner scene's text comes
    // from gNested; the field's own value is only a placeholder.
    void ReadTag(uint32_t tag, RStream& stream) override {
        if (tag != kInnerFileTag) return TTestMaster::ReadTag(tag, stream);
        // Moves the outer stream past the field's value first, so that the outer read finds its
        // next tag there when this method returns.
        TaggedText::SkipValue(stream);
        gNested->states.push_back(CurrentReadState());
        TScene inner;
        gNested->innerCode = ReadScene(inner, gNested->innerFile);
        // Taken while the inner scene still exists, so the state shown is what the read left,
        // before the scene's destructor runs.
        gNested->states.push_back(CurrentReadState());
    }
};

std::vector<std::pair<int16_t, std::string>> gAlerts;
// What the replaced alert returns: with 1 the read goes on, with 2 it ends in kRefused.
int16_t gAlertAnswer = 1;

class SceneFileTest : public scene_test::SceneTest {
protected:
    // Sets the libraries and the registration function in the constructor because GoogleTest calls
    // SetUp later, so they are in place when the base SetUp runs.
    SceneFileTest() {
        extraLibraries_ = {"TestEffects.so", "ColorBrightness.so"};
        registerFamilies_ = RegisterSceneAndEffectFamilies;
    }
    void SetUp() override {
        SceneTest::SetUp();
        gAlerts.clear();
        gAlertAnswer = 1;
        // The lambda captures nothing and works through the two file-level variables, so a test
        // can change the answer after the hook is in place. The text is copied because a
        // string_view does not own its characters.
        GetFoundationHooks().alerts.showAlertWithParams =
            [](int16_t alert, std::string_view text, std::string_view, std::string_view, bool) {
                gAlerts.emplace_back(alert, std::string(text));
                return gAlertAnswer;
            };
    }

    // Makes a sphere master that is not yet in a scene; the caller inserts it. The radius goes in
    // as a fixed-point number with 16 fraction bits, so 1.5 becomes 0x18000.
    TInstanciableBase* NewSphere(const char* name, double radius) {
        TInstanciableBase* sphere = CreateMasterByKind(kSphere);
        const FixedNumber value = FixedFromDoubleUnchecked(radius);
        static_cast<TExternalPrim*>(sphere)->SetPrimParam(kRadius, &value);
        sphere->SetName(Text(name));
        return sphere;
    }
    // For the scene's setters, which keep a copy and delete it.
    TAnimParamComponent* Component(uint32_t family, uint32_t id) {
        // Gives null when the registry's component is not a TAnimParamComponent.
        return dynamic_cast<TAnimParamComponent*>(registry_->CreateInstance(family, id));
    }

    // A group showing one sphere twice, a second sphere alone, a camera, a spot light, a
    // named position, effects, a comment and counters.
    std::unique_ptr<TScene> NewFullScene() {
        std::unique_ptr<TScene> scene = NewScene();
        TInstanciableBase* ball = NewSphere("Ball", 1.5);
        TInstanciableBase* moon = NewSphere("Moon", 0.25);
        // The order of insertion matters: the tests expect Ball as object 1 and Moon after it.
        scene->InsertObject(ball);
        scene->InsertObject(moon);
        TGroup* group = NewGroup("Pair");
        scene->GetUniverse()->InsertLast(group, nullptr);
        group->InsertLast(NewInstance(ball, "Left"), nullptr);
        TPrimitiveInstance* right = NewInstance(ball, "Right");
        // Works on a copy of the instance's transform and sets it back. The same copy, 2.5 along
        // the first axis, later serves as the named position's transform.
        TTransform moved(right->GetTransform());
        moved.TranslateBy({FixedFromDoubleUnchecked(2.5), 0, 0});
        right->SetTransform(moved);
        group->InsertLast(right, nullptr);
        scene->GetUniverse()->InsertLast(NewInstance(moon, "Moon"), nullptr);
        TCamera* camera = CreateCamera(FourCharCode("coni"));
        camera->SetName(Text("Front"));
        scene->GetUniverse()->InsertLast(camera, nullptr);
        scene->SetRenderingCamera(camera);
        TLight* light = TLight::CreateLight(FourCharCode("spot"));
        light->SetName(Text("Key"));
        scene->GetUniverse()->InsertLast(light, nullptr);
        scene->AddNamedPosition(std::make_unique<TNamedPosition>(Text("Overview"), moved));
        scene->SetBackground(Component(FourCharCode("back"), FourCharCode("colo")));
        scene->SetAtmosphere(Component(FourCharCode("atmo"), FourCharCode("tfog")));
        scene->SetComment(Text("Two balls \"and\" a moon"));
        // Four different numbers, so that two counters exchanged on the way through a file would
        // show.
        scene->GetCounters() = TSceneCounters{3, 2, 5, 7};
        return scene;
    }
};

// Where the round trips leave their files for the layout check, when asked to.
void KeepFile(const std::string& name, const std::string& text) {
    const char* folder = std::getenv("VELMORA_SCENE_FILE_DIR");
    if (folder == nullptr) return;
    std::ofstream(std::string(folder) + "/" + name, std::ios::binary) << text;
}

TEST_F(SceneFileTest, WholeScenesRoundTripByteIdenticalInBothVersions) {
    for (int16_t version : {int16_t{3}, int16_t{4}}) {
        SCOPED_TRACE(version);
        FormatVersion restored(4);
        std::unique_ptr<TScene> scene = NewFullScene();
        const std::string text = WriteScene(*scene, version);
        KeepFile("whole-v" + std::to_string(version) + ".3dc", text);
        ASSERT_EQ(text.compare(0, 4, "3DC "), 0) << text;
        // Comparing with version == 4 checks both directions: the tag must be there in version 4
        // and must be absent in version 3.
        EXPECT_EQ(text.find("reff") != std::string::npos, version == 4) << text;
        EXPECT_EQ(text.find("TABL") != std::string::npos, version == 4) << text;

        auto read = std::make_unique<TScene>();
        ASSERT_EQ(ReadScene(*read, text), 0) << text;
        // Anything the reader drops or alters makes the second text differ. It cannot show what
        // neither write contains, so the checks below look at the scene itself.
        EXPECT_EQ(WriteScene(*read, version), text);

        EXPECT_EQ(scene_test::MasterNames(*read), (std::vector<std::string>{"Ball", "Moon"}));
        ASSERT_EQ(read->GetNbCameras(), 1);
        EXPECT_EQ(scene_test::NameOf(*read->GetIndCamera(1)), "Front");
        // Compares pointers: the rendering camera has to be the very camera in the list, not a
        // second one of the same name.
        EXPECT_EQ(read->GetRenderingCamera(), read->GetIndCamera(1));
        EXPECT_EQ(read->GetNbLights(), 1);
        ASSERT_NE(read->FindNodeByName(Text("Right")), nullptr);
        auto* right = dynamic_cast<TInstance*>(read->FindNodeByName(Text("Right")));
        ASSERT_NE(right, nullptr);
        // Indices start at 1, so this is Ball. Left and Right both show it, which gives the usage
        // count of 2 below; a master made separately for each instance would fail here.
        EXPECT_EQ(right->GetInstanciable(), read->GetIndObject(1));
        EXPECT_EQ(read->GetIndObject(1)->GetUsageCount(), 2);
        EXPECT_EQ(read->GetNbNamedPositions(), 1);
        RString255 comment;
        read->GetComment(comment);
        EXPECT_STREQ(comment.GetBuffer(), "Two balls \"and\" a moon");
        EXPECT_EQ(read->GetCounters().group, 5);
        EXPECT_EQ(read->GetCounters().light, 3);
        ASSERT_NE(read->GetBackground(), nullptr);
        EXPECT_EQ(read->GetBackground()->GetComponentID(), FourCharCode("colo"));
        EXPECT_EQ(CurrentReadState().policy, kMissingCreateNothing);
        EXPECT_EQ(GetSceneModelContext().readingDone, 1);
    }
}

TEST_F(SceneFileTest, AVersionThreePictureBackgroundReadsAsABackdrop) {
    FormatVersion restored(4);
    std::unique_ptr<TScene> scene = NewScene();
    TAnimParamComponent* picture = Component(FourCharCode("drop"), FourCharCode("bmap"));
    TParamBlock& block = picture->GetBlock();
    int32_t offset = 0;
    // Checks the parameter's type before the raw copy below, which writes straight into the block
    // at the offset found here.
    ASSERT_EQ(block.FindParam(FourCharCode("MAPV"), &offset), FourCharCode("c255"));
    std::strcpy(reinterpret_cast<char*>(block.Buffer() + offset), "C:\\pictures\\sky.bmp");
    scene->SetBackdrop(picture);
    const std::string text = WriteScene(*scene, 3);
    KeepFile("backdrop-v3.3dc", text);

    auto read = std::make_unique<TScene>();
    ASSERT_EQ(ReadScene(*read, text), 0) << text;
    // The picture must come back in the backdrop's place alone, with the background left empty.
    EXPECT_EQ(read->GetBackground(), nullptr);
    ASSERT_NE(read->GetBackdrop(), nullptr);
    EXPECT_EQ(read->GetBackdrop()->GetComponentID(), FourCharCode("bmap"));
    // The offset found in the first block also serves here, because both blocks belong to a 'bmap'
    // component.
    EXPECT_STREQ(reinterpret_cast<const char*>(read->GetBackdrop()->GetBlock().Buffer() + offset),
                 "C:\\pictures\\sky.bmp");
    EXPECT_EQ(WriteScene(*read, 3), text);
}

TEST_F(SceneFileTest, VersionThreeHeaderAmbientSetsTheAmbientComponent) {
    TScene scene;
    // The colour parts are held to the range 0 to 1: 0.5 gives 0x8000, 2 is cut to 0x10000 and -1
    // is raised to 0. 'ambB' and 'ambb' differ only in case; the second is the brightness, and
    // 0.75 gives 0xC000.
    ASSERT_EQ(ReadScene(scene, "3DC { ambR 0.5 ambG 2 ambB -1 ambb 0.75 }\n"), 0);
    TAnimParamComponent* ambient = scene.GetAmbient();
    ASSERT_NE(ambient, nullptr);
    ColorValue colour;
    ASSERT_TRUE(ambient->GetParamByTag(FourCharCode("colo"), &colour));
    FixedNumber rgb[3];
    colour.GetRGB(&rgb[0], &rgb[1], &rgb[2]);
    EXPECT_EQ(rgb[0].raw, 0x8000);
    EXPECT_EQ(rgb[1].raw, 0x10000);
    EXPECT_EQ(rgb[2].raw, 0);
    FixedNumber brightness;
    ASSERT_TRUE(ambient->GetParamByTag(FourCharCode("brig"), &brightness));
    EXPECT_EQ(brightness.raw, 0xC000);
}

TEST_F(SceneFileTest, ShadingOverridesReachTheNamedInstance) {
    FormatVersion restored(4);
    std::unique_ptr<TScene> scene = NewFullScene();
    // The override block follows the complete scene, so the instances exist by the time it is
    // read. "Nobody" matches no node and "Pair" names a group, not an instance; the read must pass
    // over both without failing.
    const std::string text = WriteScene(*scene, 4) +
                             "sovr {\n x { inst \"Left\" sh { mapk 2 } }\n"
                             " x { inst \"Nobody\" sh { mapk 2 } }\n"
                             " x { inst \"Pair\" sh { mapk 2 } } }\n";
    auto read = std::make_unique<TScene>();
    ASSERT_EQ(ReadScene(*read, text), 0);
    const std::string again = WriteScene(*read, 4);
    const size_t left = again.find("nm \"Left\"");
    const size_t right = again.find("nm \"Right\"");
    ASSERT_NE(right, std::string::npos);
    // Left was inserted before Right, so the text between the two names belongs to Left. The
    // override has to appear there and, by the next check, nowhere from Right onwards.
    EXPECT_NE(again.substr(left, right - left).find("mapk 2"), std::string::npos) << again;
    EXPECT_EQ(again.find("mapk 2", right), std::string::npos) << again;
}

TEST_F(SceneFileTest, DiskSpaceIsWhatTheWriteProduces) {
    for (int16_t version : {int16_t{3}, int16_t{4}}) {
        SCOPED_TRACE(version);
        FormatVersion restored(4);
        std::unique_ptr<TScene> scene = NewFullScene();
        const std::string text = WriteScene(*scene, version);
        // Starts at 100 because the call adds to the size it is given: for a text of n bytes the
        // result is 100 + n.
        int32_t size = 100;
        // Takes no version argument, so it has to come after the write whose format it is to
        // measure.
        JXXSceneDoNeedDiskSpace(scene.get(), size);
        EXPECT_EQ(size, 100 + static_cast<int32_t>(text.size()));
    }
}

TEST_F(SceneFileTest, WritesOnlyTheVersionsItKnows) {
    FormatVersion restored(4);
    std::unique_ptr<TScene> scene = NewFullScene();
    for (int16_t version : {int16_t{2}, int16_t{5}, int16_t{-1}}) {
        RMemoryStream stream;
        // Calls the writer directly because WriteScene expects an answer of 0. A version it does
        // not know comes back as the answer itself, 5 for 5, and nothing reaches the stream.
        EXPECT_EQ(JXXSceneDoWrite(scene.get(), scene->GetUniverse(), stream, nullptr, 1,
                                  Text(kPath), version, 0, 0),
                  version);
        EXPECT_EQ(stream.GetOffset(), 0);
    }
    // Starts from 3 to show that version 0 selects version 4 and does not just keep the version in
    // force.
    gTaggedTextVersion = 3;
    const std::string text = WriteScene(*scene, 0);
    EXPECT_EQ(gTaggedTextVersion, 4);
    EXPECT_NE(text.find("reff"), std::string::npos);
}

TEST_F(SceneFileTest, ASelectionIsWrittenWithItsMastersOnly) {
    FormatVersion restored(4);
    std::unique_ptr<TScene> scene = NewFullScene();
    TTree* moon = scene->FindNodeByName(Text("Moon"));
    // Written before the selection, as the reference for the last check: writing a selection must
    // leave the scene as it was.
    const std::string whole = WriteScene(*scene, 4);
    const std::string text = WriteScene(*scene, 4, moon);
    KeepFile("selection-v4.3dc", text);

    auto read = std::make_unique<TScene>();
    ASSERT_EQ(ReadScene(*read, text), 0) << text;
    EXPECT_EQ(scene_test::MasterNames(*read), (std::vector<std::string>{"Moon"}));
    TTree* universe = read->GetUniverse();
    ASSERT_NE(universe->GetFirstChild(), nullptr);
    // First and last child being the same node means that the universe has exactly one child.
    EXPECT_EQ(universe->GetFirstChild(), universe->GetLastChild());
    EXPECT_EQ(scene_test::NameOf(*static_cast<TTree*>(universe->GetFirstChild())), "Moon");
    // The selection is back in its place, and the scene writes as before.
    EXPECT_EQ(moon->GetParent(), scene->GetUniverse());
    EXPECT_EQ(WriteScene(*scene, 4), whole);
}

TEST_F(SceneFileTest, TheHeaderVersionGate) {
    struct Case {
        const char* text;
        bool readable;
    };
    // The parts are compared as numbers up to 4.1: 4.10 is above it since 10 exceeds 1, 4.0.99 is
    // below it and 4.1.0 equals it. An empty text, an empty part, a letter or a number beyond 32
    // bits is refused, not read as far as it goes.
    const Case cases[] = {
        {"4.1", true},    {"3.0", true},   {"4", true},       {"4.1.0", true},
        {"4.0.99", true}, {"0.9", true},   {"4.2", false},    {"4.10", false},
        {"4.1.1", false}, {"5", false},    {"10.0", false},   {"4.1a", false},
        {"4..1", false},  {"", false},     {"4.1.", false},   {"v4", false},
        {"99999999999.0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsReadableSceneVersion(c.text, static_cast<int32_t>(std::strlen(c.text))),
                  c.readable);
        TScene scene;
        const std::string file = std::string("3DC { asci 1 vs  \"") + c.text + "\" }\n";
        EXPECT_EQ(ReadScene(scene, file), c.readable ? 0 : 1009);
        // Checked for refused versions too, since a read that ends at the header must leave the
        // same state as a complete one.
        EXPECT_EQ(CurrentReadState().policy, kMissingCreateNothing);
        EXPECT_EQ(GetSceneModelContext().readingDone, 1);
    }
}

TEST_F(SceneFileTest, TopLevelTagsOfNoKnownKind) {
    struct Case {
        const char* file;
        int16_t code;
    };
    // An unknown tag is skipped together with its value, nested blocks included, and the brace
    // inside quotes must not close a block. A block left open or a tag with no value is
    // unreadable, while a closing brace with nothing open gives -36.
    const Case cases[] = {
        {"zzzz 12\nyyyy { a 1 b { c \"}\" } }\nsc   { nm   \"S\" }\n", 0},
        {"prvw { whatever 1 }\n", 0},
        {"zzzz { a 1\n", kUnreadable},
        {"zzzz\n", kUnreadable},
        {"} zzzz 1\n", -36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TScene scene;
        EXPECT_EQ(ReadScene(scene, c.file), c.code);
    }
}

TEST_F(SceneFileTest, HeaderCamerasNameTheCamerasUntilTheBodyComes) {
    TScene scene;
    ASSERT_EQ(ReadScene(scene, "3DC { CamL { CamN \"Front\" CamN \"Top\" } }\n"), 0);
    ASSERT_EQ(scene.GetNbCameras(), 2);
    EXPECT_EQ(scene_test::NameOf(*scene.GetIndCamera(2)), "Top");
    // Reads into the same scene on purpose: the body holds no cameras, so the two named by the
    // header must go.
    ASSERT_EQ(ReadScene(scene, "sc   { nm   \"S\" }\n"), 0);
    EXPECT_EQ(scene.GetNbCameras(), 0);
}

TEST_F(SceneFileTest, ExcludedCamerasAndLightsLeaveTheirCountersAlone) {
    FormatVersion restored(4);
    std::unique_ptr<TScene> scene = NewFullScene();
    // The 'clrt' tag stands before the header, so it is in force before any camera or light is
    // read.
    const std::string text = "clrt 1\n" + WriteScene(*scene, 4);
    auto read = std::make_unique<TScene>();
    ASSERT_EQ(ReadScene(*read, text), 0);
    EXPECT_EQ(read->GetNbCameras(), 0);
    EXPECT_EQ(read->GetNbLights(), 0);
    // The file was written with a light counter of 3, but the new scene keeps its 0; the group
    // counter of 5 still arrives.
    EXPECT_EQ(read->GetCounters().light, 0);
    EXPECT_EQ(read->GetCounters().camera, 0);
    EXPECT_EQ(read->GetCounters().group, 5);
    // The exclusion holds for one read only, otherwise the next scene would lose its cameras and
    // lights too.
    EXPECT_EQ(GetSceneModelContext().camerasAndLightsExcluded, 0);
}

TEST_F(SceneFileTest, TwoMastersOfOneNameKeepTheFirstForTheirInstances) {
    FormatVersion restored(4);
    std::unique_ptr<TScene> scene = NewScene();
    TInstanciableBase* first = NewSphere("Ball", 1.0);
    scene->InsertObject(first);
    scene->GetUniverse()->InsertLast(NewInstance(first, "Shown"), nullptr);
    std::string text = WriteScene(*scene, 4);
    // The master's block twice in the list.
    const size_t start = text.find("sp {");
    ASSERT_NE(start, std::string::npos);
    size_t end = start;
    // Finds the brace that closes the master's block by counting depth. The loop breaks with end
    // on that brace, so the length end + 1 - start includes it.
    for (int depth = 0; end < text.size(); ++end) {
        if (text[end] == '{') ++depth;
        if (text[end] == '}' && --depth == 0) break;
    }
    const std::string block = text.substr(start, end + 1 - start);
    std::string twice = text;
    twice.insert(end + 1, "\n" + block);
    KeepFile("duplicate-names-v4.3dc", twice);

    for (int16_t answer : {int16_t{1}, int16_t{2}}) {
        SCOPED_TRACE(answer);
        gAlerts.clear();
        gAlertAnswer = answer;
        auto read = std::make_unique<TScene>();
        ASSERT_EQ(ReadScene(*read, twice), answer == 1 ? 0 : kRefused);
        ASSERT_EQ(gAlerts.size(), 1u);
        EXPECT_EQ(gAlerts[0].first, kReadWarningAlert);
        // The alert carries the new name given to the second master, not the name both had in the
        // file.
        EXPECT_EQ(gAlerts[0].second, "Ball 1");
        // The checks below apply to a read that went on; with answer 2 it was refused.
        if (answer != 1) continue;
        EXPECT_EQ(scene_test::MasterNames(*read), (std::vector<std::string>{"Ball", "Ball 1"}));
        auto* shown = dynamic_cast<TInstance*>(read->FindNodeByName(Text("Shown")));
        ASSERT_NE(shown, nullptr);
        // The instance refers to its master by name, so the first must keep "Ball" and the second
        // must take the new name.
        EXPECT_EQ(scene_test::NameOf(*shown->GetInstanciable()), "Ball");
    }
}

TEST_F(SceneFileTest, AFailingMasterEntryIsDeletedAndTheStateRestored) {
    RegisterMasterKind(master_test::kTestKind,
                       [](uint32_t) -> TInstanciableBase* { return new master_test::TTestMaster; });
    const std::string file =
        "3DC { asci 0 vs  \"4.1\" }\n"
        "sc   { ob   { tst  { nm   \"Broken\" bad  1 } } }\n";
    // Sets a policy other than the one expected afterwards, so the check shows that the failed
    // read put kMissingCreateNothing in place.
    registry_->RestoreMissingPolicy(kMissingSkipAll);
    gAlertAnswer = 2;
    TScene scene;
    EXPECT_EQ(ReadScene(scene, file), kRefused);
    EXPECT_EQ(scene.GetNbObjects(), 0);
    EXPECT_EQ(CurrentReadState(),
              (ReadState{kMissingCreateNothing, false, 1, 0}));
    // The failure leaves from inside nested blocks, and the depth count has to come back to 0 all
    // the same.
    EXPECT_EQ(GetSceneModelContext().blockReadDepth, 0);
}

TEST_F(SceneFileTest, AReadInsideAReadGivesTheOuterOneItsStateBack) {
    RegisterMasterKind(master_test::kTestKind,
                       [](uint32_t) -> TInstanciableBase* { return new master_test::TTestMaster; });
    RegisterMasterKind(kNestingKind, [](uint32_t) -> TInstanciableBase* {
        return new TNestingMaster;
    });
    struct Case {
        const char* inner;
        int16_t innerCode;
    };
    // The inner read succeeds, fails inside a master or stops at the version gate. The first two
    // also set 'asci' and 'clrt' against the outer file's state, so a setting that leaked out
    // would show.
    const Case cases[] = {
        {"3DC { asci 0 }\nclrt 1\nsc   { nm   \"Inner\" }\n", 0},
        {"3DC { asci 0 }\nclrt 1\nsc   { ob   { tst  { bad  1 } } }\n", kRefused},
        {"3DC { vs   \"9.0\" }\n", 1009},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inner);
        NestedReads nested;
        nested.innerFile = c.inner;
        gNested = &nested;
        gAlertAnswer = 2;
        TScene scene;
        const std::string outer =
            "3DC { asci 1 }\nsc   { ob   { nest { nm   \"Holder\" file 1 } } }\n";
        // The outer read succeeds in all three cases, because the inner failure is caught in
        // ReadTag's call to ReadScene.
        EXPECT_EQ(ReadScene(scene, outer), 0);
        gNested = nullptr;
        EXPECT_EQ(nested.innerCode, c.innerCode);
        ASSERT_EQ(nested.states.size(), 2u);
        // The state in the middle of the outer read: its 'asci 1' gives the true, and readingDone
        // is still 0.
        EXPECT_EQ(nested.states[0],
                  (ReadState{kMissingAsk, true, 0, 0}));
        EXPECT_EQ(nested.states[1], nested.states[0]);
        EXPECT_EQ(scene.GetNbObjects(), 1);
        EXPECT_EQ(CurrentReadState().policy, kMissingCreateNothing);
        EXPECT_EQ(GetSceneModelContext().readingDone, 1);
    }
}

TEST_F(SceneFileTest, ScenesNestedBeyondTheDepthLimitFail) {
    // The text opens one scene before the loop adds its levels, so kMaxBlockReadDepth - 1 makes
    // exactly the permitted number of nested scenes. The closing loop runs once more than the
    // opening one to match.
    for (int32_t levels : {kMaxBlockReadDepth - 1, kMaxBlockReadDepth + 1, 5000}) {
        SCOPED_TRACE(levels);
        std::string file = "sc   { ob   { ";
        for (int32_t i = 0; i < levels; ++i) file += "sc   { ob   { ";
        for (int32_t i = 0; i <= levels; ++i) file += "} } ";
        TScene scene;
        EXPECT_EQ(ReadScene(scene, file), levels < kMaxBlockReadDepth ? 0 : -36);
        // A count left above 0 by a failed read would bring the next read closer to the limit
        // before it began.
        EXPECT_EQ(GetSceneModelContext().blockReadDepth, 0);
    }
}

TEST_F(SceneFileTest, ThreeDCFilesAreKnownByTheirFirstBytes) {
    const std::string folder = ::testing::TempDir();
    struct Case {
        const char* name;
        const char* bytes;
        bool is3DC;
    };
    // All four bytes count, the blank included: "3DC " alone is enough, while "3DC" is one byte
    // short.
    const Case cases[] = {
        {"scene.3dc", "3DC {", true},
        {"exact.3dc", "3DC ", true},
        {"other.3dc", "3DX {", false},
        {"short.3dc", "3DC", false},
    };
    for (const Case& c : cases) {
        const std::string path = folder + c.name;
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before Is3DCFile opens it.
        std::ofstream(path, std::ios::binary) << c.bytes;
        EXPECT_EQ(Is3DCFile(path.c_str()), c.is3DC) << c.name;
        std::remove(path.c_str());
    }
    EXPECT_FALSE(Is3DCFile((folder + "missing.3dc").c_str()));
}

}  // namespace
