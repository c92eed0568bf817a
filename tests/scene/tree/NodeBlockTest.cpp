/*
 * Checks the tagged text blocks that hold nodes, in the current format 4 and the old format 3.
 * Most tests write a tree with Written or read one with ReadGroup, which returns the failure code
 * or 0, and then compare tags, node state or the bytes of a second write. The rest cover what
 * happens around a read: nodes placed too far out, failing children, progress steps and the limit
 * on nesting. Several settings, such as the exclusion of cameras and lights and the current depth,
 * live in the shared scene model context, so tests set them before they read or write.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/threads/CoThreads.h"
#include "framework/progress/ProgressTask.h"
#include "scene/BlockReadDepth.h"
#include "scene/SceneModelContext.h"
#include "scene/SceneModelHooks.h"
#include "scene/cameras/Camera.h"
#include "scene/cameras/CameraComponent.h"
#include "scene/lights/Light.h"
#include "scene/links/BehaviourList.h"
#include "scene/masters/ReadWarningAlert.h"
#include "scene/tree/NodeConversion.h"
#include "tests/scene/masters/MasterTestSupport.h"
#include "tests/scene/tree/NodeBlockTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/foundation/TaggedTextTestSupport.h"
#include "tests/support/scene/PrimRendererStandIn.h"
#include "tests/support/scene/SceneStandIns.h"
#include "tests/support/scene/TestScene.h"

namespace {

using namespace node_block_test;
using group_test::F;
using group_test::V;
using Tags = std::vector<std::string>;

// Everything before the group's own fields.
Tags NodeFieldTags(TTree& node) {
    Tags tags = FieldTags(Written(node));
    Tags kept;
    for (const std::string& tag : tags) {
        // The first boxM ends the node's part, so the tables below need not list the group's
        // fields. Children come before it, which is why so can appear in an expected list.
        if (tag == "boxM") break;
        kept.push_back(tag);
    }
    return kept;
}

TEST_F(NodeBlockTest, FieldsAreWrittenInOrderWhenTheirConditionsHold) {
    StartLinksAndDeformers();
    struct Case {
        const char* name;
        int16_t version;
        // A plain function pointer, so the set-up lambdas can't capture; the fixture comes in as a
        // parameter to let them make links, deformers and behaviours.
        void (*setUp)(TTree& node, NodeBlockTest& test);
        Tags tags;
    };
    // Format 4 writes AnTr, Cloa, tran, XYZs and MPSt for each of these nodes; the other tags
    // appear only when there is something to store.
    const Case cases[] = {
        {"a plain node",
         4,
         [](TTree&, NodeBlockTest&) {},
         {"AnTr", "Cloa", "tran", "XYZs", "MPSt"}},
        {"named, with a shading level",
         4,
         [](TTree& node, NodeBlockTest&) {
             node.SetName(RString255("Arm"));
             node.SetShadingLevel(0);
         },
         {"nm", "AnTr", "Cloa", "tran", "XYZs", "shLv", "MPSt"}},
        {"a per-axis scale writes the old scale block",
         4,
         [](TTree& node, NodeBlockTest&) { node.SetXYZScaling(V(2, 1, 1)); },
         {"AnTr", "Cloa", "tran", "XYZs", "defo", "MPSt"}},
        {"a deformer on a unit scale",
         4,
         [](TTree& node, NodeBlockTest& test) { node.SetDeformer(test.NewDeformer().get()); },
         {"AnTr", "Cloa", "tran", "XYZs", "defo", "MPSt"}},
        {"a deformer with a per-axis scale follows the old scale block",
         4,
         [](TTree& node, NodeBlockTest& test) {
             // The scale and the deformer both want the defo tag. The old scale block takes it and
             // the deformer moves to def2, while a deformer on a unit scale is written under defo
             // itself.
             node.SetXYZScaling(V(1, 1, 3));
             node.SetDeformer(test.NewDeformer().get());
         },
         {"AnTr", "Cloa", "tran", "XYZs", "defo", "def2", "MPSt"}},
        {"a link and two behaviours",
         4,
         [](TTree& node, NodeBlockTest& test) {
             node.SetLink(test.NewLink(kHinge).get());
             // Two behaviours in one list become two treb blocks, not one block holding both. The
             // list takes raw pointers, hence the release calls.
             TBehaviourList list;
             list.AppendChild(test.NewBehaviour(kApplying).release());
             list.AppendChild(test.NewBehaviour(kPlacing).release());
             node.SetBehaviours(&list);
         },
         {"AnTr", "Cloa", "tran", "link", "XYZs", "treb", "treb", "MPSt"}},
        {"a child",
         4,
         [](TTree& node, NodeBlockTest&) { node.InsertLast(CreateGroup(), nullptr); },
         {"AnTr", "Cloa", "tran", "XYZs", "MPSt", "so"}},
        {"the old format places by the matrix",
         3,
         [](TTree& node, NodeBlockTest& test) {
             // In format 3 ma and hp appear, and AnTr, Cloa, tran, link and XYZs are gone, while
             // the name, shading level and MPSt keep their tags.
             node.SetName(RString255("Arm"));
             node.SetLink(test.NewLink(kHinge).get());
             node.SetShadingLevel(0);
         },
         {"nm", "ma", "hp", "shLv", "MPSt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to be in place before the group is written, since the version decides which tags
        // come out.
        FormatVersion version(c.version);
        Owned<TGroup> group(CreateGroup());
        c.setUp(*group, *this);
        EXPECT_EQ(NodeFieldTags(*group), c.tags) << Written(*group);
    }
}

// Each block read into a fresh group writes back byte for byte.
TEST_F(NodeBlockTest, BlocksReadBackAndWriteTheSameBytes) {
    StartLinksAndDeformers();
    for (int16_t v : {4, 3}) {
        SCOPED_TRACE(v);
        FormatVersion version(v);
        Owned<TGroup> group(CreateGroup());
        group->CreateConversionRecord();
        // A name of 255 bytes fills the string type, so a length cut short by one on the way out
        // or in would show in the check below.
        group->SetName(RString255(std::string(255, 'n').c_str()));
        group->SetShown(false);
        group->SetShadingLevel(0);
        group->SetXYZScaling(V(2, 1, 0.5));
        group->SetLink(NewLink(kHinge).get());
        TBehaviourList list;
        list.AppendChild(NewBehaviour(kApplying).release());
        group->SetBehaviours(&list);
        // This group also has a per-axis scale, so its deformer goes under def2. The inner group
        // has a unit scale and uses defo, so one tree covers reading both tags.
        group->SetDeformer(NewDeformer().get());
        TGroup* inner = CreateGroup();
        inner->SetDeformer(NewDeformer().get());
        // Old files hold orthonormal matrices only: a turn would not come back bit for bit.
        inner->SetTransform(group_test::Placement(V(1, -2, 3.5), v > 3 ? 0.5 : 0));
        group->InsertLast(inner, nullptr);
        inner->InsertLast(CreatePrimitiveInstance(), nullptr);
        CreateConversionRecords(group.get());
        PrepareOldNode(group.get(), v);

        const std::string text = Written(*group);
        Owned<TGroup> back;
        ASSERT_EQ(ReadGroup(text, back), 0) << text;
        // Comparing the second write with the first covers the fields that are not checked one by
        // one below.
        EXPECT_EQ(Written(*back), text);
        RString255 name;
        back->GetName(name);
        EXPECT_EQ(name.GetByteLength(), 255);
        // Format 3 is held to equal bytes and the name; the checks that follow are for what format
        // 4 brings back.
        if (v == 3) continue;
        EXPECT_NE(back->GetDeformer(), nullptr) << "under 'def2'";
        EXPECT_NE(static_cast<TTree*>(back->GetFirstChild())->GetDeformer(), nullptr)
            << "under 'defo'";
        EXPECT_NE(back->GetLink(), nullptr);
        ASSERT_NE(back->GetBehaviours(), nullptr);
        EXPECT_EQ(back->GetBehaviours()->Count(), 1);
    }
}

TEST_F(NodeBlockTest, ReadValuesBecomeTheNodesState) {
    struct Case {
        const char* block;
        int32_t shadingLevel;
        bool shown;
        const char* name;
    };
    // A level of 5 is not accepted and leaves -1, the value for no level, while 0 is a real level.
    // The unknown zzzz block is skipped together with its nested braces, so the name after it is
    // still read.
    const Case cases[] = {
        {"gr { shLv 5 }", -1, true, ""},
        {"gr { shLv 0 MPSt 1 }", 0, true, ""},
        {"gr { Cloa 0 nm \"Lamp\" }", -1, false, "Lamp"},
        {"gr { zzzz { a 1 } nm \"After\" }", -1, true, "After"},
    };
    // Without the animation module no path is shown.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        Owned<TGroup> group;
        ASSERT_EQ(ReadGroup(c.block, group), 0);
        EXPECT_EQ(group->GetShadingLevel(), c.shadingLevel);
        EXPECT_EQ(group->IsShown(), c.shown);
        RString255 name;
        group->GetName(name);
        EXPECT_EQ(std::string(name.GetBuffer()), c.name);
        EXPECT_FALSE(group->IsPathShown());
        // A level of -1 must leave no shLv tag behind, so the refused 5 does not come back in the
        // next write.
        const bool written = Written(*group).find("shLv") != std::string::npos;
        EXPECT_EQ(written, c.shadingLevel != -1);
    }
}

TEST_F(NodeBlockTest, TheOldScaleBlockGivesTheScaleOnlyWithoutACurrentOne) {
    const std::string affi = "defo { affi { ScaX 3 ScaY 4 ScaZ 5 R1,1 1 Tra1 0 } } ";
    struct Case {
        const char* name;
        std::string block;
        FixedVector3 scale;
    };
    // In the second case XYZs has already given 2,1,1, so the 3,4,5 of the old block is ignored.
    // In the third, ScaX is a plain 3, ScaY is absent and stays 1, and ScaZ has keys 2 at time 0
    // and 6 at time 1800, of which the last counts; the Junk track is passed over. The result is
    // (3, 1, 6).
    const Case cases[] = {
        {"only the old block", "gr { " + affi + "}", V(3, 4, 5)},
        {"a current scale first", "gr { XYZs 2,1,1 " + affi + "}", V(2, 1, 1)},
        {"keys of the old tracks, the last one staying",
         "gr { defo { affi { ScaX 3 ACom { Junk { 0 9 void 0 } ScaZ { 0 2 void 0 1800 6 void 0 "
         "} } } } }",
         V(3, 1, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Owned<TGroup> group;
        ASSERT_EQ(ReadGroup(c.block, group), 0);
        FixedVector3 scale;
        group->GetXYZScaling(scale);
        EXPECT_TRUE(scale.Equal(&c.scale)) << scale.x.raw << " " << scale.y.raw;
    }
    // Written as current readers and old ones each take it.
    Owned<TGroup> group(CreateGroup());
    // The text now holds this scale twice, under XYZs and in the old block. Reading it must not
    // apply the scale a second time, which the equal bytes below confirm.
    group->SetXYZScaling(V(2, 1, 1));
    const std::string text = Written(*group);
    EXPECT_NE(text.find("affi {"), std::string::npos) << text;
    Owned<TGroup> back;
    ASSERT_EQ(ReadGroup(text, back), 0);
    EXPECT_EQ(Written(*back), text);
}

TEST_F(NodeBlockTest, AShownPathGetsOneDisplayRecordWithTheAnimationModule) {
    // Static so that the hook's lambda can reach it without a capture. It outlives the test body,
    // so it is emptied before use in case the test is repeated in one process.
    static std::vector<TTree*> asked;
    asked.clear();
    GetSceneModelHooks().createPathDisplayRecord = [](TTree* node) -> void* {
        asked.push_back(node);
        return node;
    };
    // Must come before the read: without the animation module the MPSt value does not make the
    // path shown.
    StartUp(true);
    Owned<TGroup> group;
    // The tag is given twice on purpose. The second one must not ask the hook for another record,
    // so the node is listed once.
    ASSERT_EQ(ReadGroup("gr { MPSt 1 MPSt 1 }", group), 0);
    EXPECT_TRUE(group->IsPathShown());
    EXPECT_EQ(asked, std::vector<TTree*>{group.get()});
}

TEST_F(NodeBlockTest, AnOldNodeTooFarOutIsPutAtTheOriginAfterTheAlert) {
    struct Case {
        const char* name;
        const char* position;
        bool alert;
        FixedVector3 placed;
    };
    // A coordinate of 16383.5 is still accepted on either side of zero and -16384 is not. One
    // coordinate out of range resets all three: 1,2,-16384 ends at 0,0,0, not at 1,2,0.
    const Case cases[] = {
        {"far in x", "20000,0,0", true, V(0, 0, 0)},
        {"far in z, below", "1,2,-16384", true, V(0, 0, 0)},
        {"at the bound", "16383.5,-16383.5,7", false, V(16383.5, -16383.5, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Splits the position at its first and last comma. For 1,2,-16384 these are at 1 and 3, so
        // x is 1, y is the single character from index 2, and z is the rest.
        const std::string p = c.position;
        const std::string x = p.substr(0, p.find(','));
        const std::string y = p.substr(x.size() + 1, p.rfind(',') - x.size() - 1);
        const std::string z = p.substr(p.rfind(',') + 1);
        // The matrix is written in rows of four, and the position takes the fourth number of the
        // first three rows. The other nine numbers of those rows are an identity, so the place is
        // the one thing that varies.
        const std::string block =
            "gr { ma 1,0,0," + x + ",0,1,0," + y + ",0,0,1," + z + ",1,1,1,1 }";
        // The alerts gather in the fixture, so those of the previous case have to go first.
        alertsShown_.clear();
        Owned<TGroup> group;
        // The read succeeds even when the alert is shown: the node is moved, not refused.
        ASSERT_EQ(ReadGroup(block, group), 0) << block;
        EXPECT_EQ(alertsShown_,
                  c.alert ? std::vector<int16_t>{kFarNodeAlert} : std::vector<int16_t>{});
        const FixedVector3 placed = group->GetStoredLocalTransform().GetPosition();
        EXPECT_TRUE(placed.Equal(&c.placed)) << placed.x.raw << " " << placed.z.raw;
    }
}

TEST_F(NodeBlockTest, AnOldNodeTooFarOutStopsAReadOffTheProgramThread) {
    InitCoThreads();
    struct Run {
        // A start value of 0 looks like a successful read, so the separate flag is needed to tell
        // a read that raised nothing from a thread that did not run.
        int16_t raised = 0;
        bool ran = false;
    } run;
    // The thread function can't capture, so the results go through the data pointer. The struct
    // lives in this test's frame and must outlast the thread, which is why the threads are shut
    // down before it is checked.
    CreateCoThread(
        "reader", nullptr, 0,
        [](int32_t, void* data) {
            auto* seen = static_cast<Run*>(data);
            Owned<TGroup> group;
            seen->raised = ReadGroup("gr { ma 1,0,0,20000,0,1,0,0,0,0,1,0,1,1,1,1 }", group);
            seen->ran = true;
        },
        &run, nullptr, 0);
    // Gives the reader its turn; it has to reach its end before the shutdown below, and the ran
    // flag shows that it did.
    YieldCurrentCoThread(0);
    ShutdownCoThreads();
    ASSERT_TRUE(run.ran);
    // On this thread the same far node raises a failure and shows no alert, where a read on the
    // program's thread would alert and go on.
    EXPECT_EQ(run.raised, kFailReadRefused);
    EXPECT_TRUE(alertsShown_.empty());
}

// Cameras and lights keep their own tags in old files too: only they make them so again.
TEST_F(NodeBlockTest, CamerasAndLightsFollowTheWriteCountersOption) {
    for (int16_t v : {4, 3}) {
        for (uint8_t counters : {1, 0}) {
            SCOPED_TRACE(std::to_string(v) + " " + std::to_string(counters));
            FormatVersion version(v);
            GetSceneModelContext().writeCounters = counters;
            Owned<TGroup> group(CreateGroup());
            group->InsertLast(new KindInstance(TInstance::kCameraKind), nullptr);
            // The group between the camera and the light must survive with the option off, which
            // shows that the two are left out one by one and the children after them are still
            // written.
            group->InsertLast(CreateGroup(), nullptr);
            group->InsertLast(new KindInstance(TInstance::kLightKind), nullptr);
            CreateConversionRecords(group.get());
            PrepareOldNode(group.get(), v);
            const std::string text = Written(*group);
            // Cuts off the outer group's fields, so that the tags collected from here are those of
            // the children.
            const size_t children = text.find("so {");
            ASSERT_NE(children, std::string::npos);
            // The result depends on the option alone: both format versions give the same tags.
            const Tags expected = counters != 0 ? Tags{"ca", "gr", "li"} : Tags{"gr"};
            EXPECT_EQ(FieldTags(text.substr(children)), expected) << text;
        }
    }
}

TEST_F(NodeBlockTest, ChildrenAreMadeByTheirTags) {
    struct Case {
        const char* name;
        int16_t version;
        const char* tag;
        uint8_t excluded;
        int32_t made;  // the child's type, or 0 for none
    };
    const Case cases[] = {
        {"a group", 4, "gr", 0, TTree::kGroupType},
        {"a current instance", 4, "inpr", 0, TInstance::kType},
        {"a scene instance", 4, "insc", 0, TInstance::kType},
        {"an unknown tag", 4, "zzzz", 0, 0},
        {"a camera, excluded", 4, "ca", 1, 0},
        {"a light, excluded", 4, "li", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetSceneModelContext().camerasAndLightsExcluded = c.excluded;
        Owned<TGroup> group;
        // The extra group after the tested block shows that reading goes on at the right place. It
        // also ensures a first child when the tested block makes none.
        ASSERT_EQ(ReadGroup(std::string("gr { so { ") + c.tag + " { nm \"c\" } gr { } } }", group),
                  0);
        auto* first = static_cast<TTree*>(group->GetFirstChild());
        ASSERT_NE(first, nullptr);
        if (c.made == 0) {
            // The first child is then the trailing group itself; a right sibling would mean that
            // the skipped block had made a node after all.
            EXPECT_EQ(first->GetRightSibling(), nullptr) << "only the group after it";
            continue;
        }
        EXPECT_EQ(first->GetType(), c.made);
        // A child made while reading gets its conversion record without a separate call.
        EXPECT_NE(first->GetConversionRecord(), nullptr);
    }
}

TEST_F(NodeBlockTest, CameraAndLightBlocksMakeTheirNodesUnlessExcluded) {
    registry_ =
        StartSceneStandIns([&](const char* library) { InstallExtension(library); },
                           {PrimRendererStandIn::kLibrary, kTestCamerasLibrary, "TestLights.so"});
    TCamera* camera = new TCamera;
    std::unique_ptr<TComponentInstance> pinhole(
        registry_->CreateInstance(FourCharCode("came"), FourCharCode("coni")));
    // Proves the type before the static_cast on the next line relies on it.
    ASSERT_NE(dynamic_cast<TCameraComponent*>(pinhole.get()), nullptr);
    camera->SetCameraComponent(static_cast<TCameraComponent*>(pinhole.get()));
    camera->SetName(RString255("Eye"));
    TLight* lamp = TLight::CreateLight(FourCharCode("spot"));
    ASSERT_NE(lamp, nullptr);
    lamp->SetName(RString255("Lamp"));
    Owned<TGroup> written(CreateGroup());
    written->InsertLast(camera, nullptr);
    written->InsertLast(lamp, nullptr);
    const std::string text = Written(*written);
    // One text is read both ways, so the difference in the result comes from the setting and not
    // from the file.
    for (uint8_t excluded : {0, 1}) {
        SCOPED_TRACE(int{excluded});
        GetSceneModelContext().camerasAndLightsExcluded = excluded;
        Owned<TGroup> group;
        ASSERT_EQ(ReadGroup(text, group), 0) << text;
        std::vector<std::string> read;
        for (TTreeBase* child = group->GetFirstChild(); child != nullptr;
             child = child->GetRightSibling()) {
            auto* node = static_cast<TTree*>(child);
            RString255 name;
            node->GetName(name);
            const char* kind = dynamic_cast<TCamera*>(node) != nullptr  ? "camera "
                               : dynamic_cast<TLight*>(node) != nullptr ? "light "
                                                                        : "other ";
            read.push_back(kind + std::string(name.GetBuffer()));
        }
        const std::vector<std::string> kept = {"camera Eye", "light Lamp"};
        // With the exclusion on, both blocks are skipped and the group is empty, yet the read
        // still reports success.
        EXPECT_EQ(read, excluded != 0 ? std::vector<std::string>{} : kept);
        if (excluded == 0) {
            EXPECT_EQ(Written(*group), text);
        }
    }
}

// A test master that differs from the plain one by its tag alone, which is what makes an old
// instance of it a scene instance. The tag is padded with two spaces to the four characters of a
// code.
class SceneTaggedMaster : public master_test::TTestMaster {
public:
    uint32_t GetTag() const override { return FourCharCode("sc  "); }
};

TEST_F(NodeBlockTest, AnOldInstanceOfASceneMasterBecomesASceneInstance) {
    SceneTaggedMaster sceneMaster;
    sceneMaster.SetName(RString31("Room"));
    master_test::TTestMaster plainMaster;
    plainMaster.SetName(RString31("Vase"));
    TTestScene scene;
    // The reader finds a master by name among these, which is why the scene is passed to
    // ReadGroup.
    scene.masters = {&sceneMaster, &plainMaster};
    struct Case {
        const char* block;
        int16_t kind;
    };
    // The change needs both the old tag in and a master found with the scene tag. An in block
    // naming the plain Vase or the unknown Nowhere stays primitive, and so does an inpr block,
    // even when it names Room.
    const Case cases[] = {
        {"in { nm \"r\" ob \"Room\" so { gr { } } }", TInstance::kSceneKind},
        {"in { ob \"Vase\" }", TInstance::kPrimitiveKind},
        {"in { ob \"Nowhere\" }", TInstance::kPrimitiveKind},
        {"inpr { ob \"Room\" }", TInstance::kPrimitiveKind},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        Owned<TGroup> group;
        ASSERT_EQ(ReadGroup(std::string("gr { so { ") + c.block + " } }", group, &scene), 0);
        auto* instance = dynamic_cast<TInstance*>(group->GetFirstChild());
        ASSERT_NE(instance, nullptr);
        EXPECT_EQ(instance->GetInstanceKind(), c.kind);
        // The scene instance takes the place of the one first read; a sibling would mean that both
        // were kept.
        EXPECT_EQ(instance->GetRightSibling(), nullptr);
        EXPECT_NE(instance->GetConversionRecord(), nullptr);
        if (c.kind != TInstance::kSceneKind) continue;
        RString255 name;
        instance->GetName(name);
        EXPECT_EQ(std::string(name.GetBuffer()), "r");
        EXPECT_NE(instance->GetFirstChild(), nullptr) << "its children come along";
        // The name is still pending after the read, so it has to be carried over to the new
        // instance or the link to its master would be lost.
        EXPECT_EQ(std::string(instance->GetPendingMasterName().GetBuffer()), "Room");
    }
}

// A child that fails is deleted with what it read; leaks would show under the sanitizer.
TEST_F(NodeBlockTest, AFailingChildIsDeletedAndTheFailureGoesOn) {
    struct Case {
        const char* block;
        int16_t code;
    };
    // The second child fails in three ways after the first was read. In the first case its matrix
    // has 2 numbers in place of 16, when it already holds a child; in the second the text ends
    // inside open blocks, which gives the general failure; in the third the matrix ends in 0 where
    // the accepted ones in these tests end in 1.
    const Case cases[] = {
        {"gr { so { gr { nm \"a\" } gr { so { gr { } } ma 1,2 } } }", kFailIO},
        {"gr { so { gr { nm \"a\" } inpr { so { gr { nm \"b\"", kFailGeneral},
        {"gr { so { gr { } gr { ma 1,0,0,0,0,1,0,0,0,0,1,0,1,1,1,0 } } }", kFailIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        Owned<TGroup> group;
        // The group is handed back even when the read fails, so what it kept can be looked at.
        EXPECT_EQ(ReadGroup(c.block, group), c.code);
        // Counting the siblings shows that the failing child is not left attached half read.
        int32_t children = 0;
        for (TTreeBase* child = group->GetFirstChild(); child != nullptr;
             child = child->GetRightSibling())
            ++children;
        EXPECT_EQ(children, 1) << "the first child was read whole";
    }
}

TEST_F(NodeBlockTest, ProgressStepsAtEachNameReadAndEachChildWritten) {
    ProgressTask task;
    currentProgressTask = &task;
    const std::string block = "gr { nm \"a\" so { gr { nm \"b\" } } }";
    Owned<TGroup> group;
    EXPECT_EQ(ReadGroup(block, group), 0);
    // The step is the stream position just past the name, times 16. Here the quoted b starts at 25
    // and is 3 characters long, so the value is 28 * 16 = 448. It belongs to the last name read,
    // which replaced the step of the first.
    EXPECT_EQ(task.GetCurrent(), static_cast<int32_t>(block.find("\"b\"") + 3) << 4);
    const std::string text = Written(*group);
    // The child's closing brace, three spaces in, with its line end. Together with the brace two
    // spaces in that closes the list of children, it marks the point where the step after writing
    // the child is taken.
    const std::string childEnd = "   }\r\n";
    EXPECT_EQ(task.GetCurrent(), static_cast<int32_t>(text.find(childEnd + "  }") + childEnd.size())
                                     << 4)
        << text;
    // The task is a local of this test, so the global pointer must not outlast it.
    currentProgressTask = nullptr;
}

TEST_F(NodeBlockTest, OneDepthCountBoundsNodeAndMasterBlocks) {
    Owned<TGroup> group;
    EXPECT_EQ(ReadGroup(NestedGroups(kMaxBlockReadDepth), group), 0);
    EXPECT_EQ(ReadGroup(NestedGroups(kMaxBlockReadDepth + 1), group), kFailIO);
    // Nesting far past the limit must end in the same ordinary failure, not in an exhausted stack.
    EXPECT_EQ(ReadGroup(NestedGroups(100000), group), kFailIO);
    // The failed reads have to give back their levels as well; a count left above 0 would make
    // later reads fail too early.
    EXPECT_EQ(GetSceneModelContext().blockReadDepth, 0);

    // Inside blocks already being read, fewer levels remain for each kind.
    std::vector<std::unique_ptr<BlockReadDepth>> outer;
    // Each guard counts as one open block, so one level is left. One group fits in it and two
    // nested ones do not, and a flat master block needs that same level.
    for (int32_t i = 0; i < kMaxBlockReadDepth - 1; ++i)
        outer.push_back(std::make_unique<BlockReadDepth>());
    EXPECT_EQ(ReadGroup(NestedGroups(1), group), 0);
    EXPECT_EQ(ReadGroup(NestedGroups(2), group), kFailIO);
    master_test::TTestMaster master;
    EXPECT_EQ(master_test::ReadInto(master, "tst { nm \"Vase\" }"), 0);
    // Uses up the last level, so now even a master block with nothing nested in it is refused.
    // This shows that masters and nodes draw on one count.
    outer.push_back(std::make_unique<BlockReadDepth>());
    EXPECT_EQ(master_test::ReadInto(master, "tst { nm \"Vase\" }"), kFailIO);
}

// The deepest tree a file may give reads on a cooperative thread's smallest own stack.
TEST_F(NodeBlockTest, TheDeepestTreeReadsOnAThreadOfTheSmallestStack) {
    InitCoThreads();
    struct Run {
        // Starts at a value that is not the success code, so a thread that did not run or finish
        // can't pass for a good read.
        int16_t raised = -1;
    } run;
    CreateCoThread(
        "reader", nullptr, 0,
        [](int32_t, void* data) {
            Owned<TGroup> group;
            // Uses the full permitted depth, so raising the limit or using more stack for each
            // level has to keep this read within the small stack.
            static_cast<Run*>(data)->raised = ReadGroup(NestedGroups(kMaxBlockReadDepth), group);
        },
        &run, nullptr, 0);
    YieldCurrentCoThread(0);
    ShutdownCoThreads();
    EXPECT_EQ(run.raised, 0);
}

}  // namespace
