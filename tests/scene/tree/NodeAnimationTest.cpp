/*
 * Checks how a node appears to the animation module: which parameters it declares, how changes to
 * its flags reach them, and how its time-based face stands in for it in dialogs and copies. The
 * fixture starts the animation layer and keeps one scene with a time manager and one without;
 * moving a node between them creates and drops its animation data. Calls to the module land in a
 * log, which the tests filter by call name and by object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text/TaggedText.h"
#include "scene/SceneModelContext.h"
#include "scene/SceneModelHooks.h"
#include "tests/scene/AnimationTestSupport.h"
#include "tests/scene/tree/NodeTestSupport.h"
#include "tests/support/scene/TestScene.h"

namespace {

using node_test::TestNode;

class NodeAnimationTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        StartUp(true);
        animated_.animated = true;
        animated_.timeManager = NewTimeManager();
    }

    // The parameter numbers of the module calls of that name on the object, in order.
    std::vector<int32_t> NumbersOf(const char* call, const void* timeBased) const {
        std::vector<int32_t> numbers;
        const TestAnimLog& log = CallLog();
        // The count is checked against the capacity as well, so the loop stays inside the log's
        // fixed array if more calls were counted than it can hold.
        for (int32_t i = 0; i < log.count && i < kTestAnimLogCapacity; ++i)
            if (log.calls[i].timeBased == timeBased && std::string(log.calls[i].name) == call)
                numbers.push_back(log.calls[i].n);
        return numbers;
    }

    // Stays as constructed: a node put in it must have no animation data.
    TTestScene plain_;
    TTestScene animated_;
};

TEST_F(NodeAnimationTest, ParametersAreDeclaredInOrderExactlyWhileTheSceneHasData) {
    auto* node = new TestNode("N");
    TTimeBased& face = node->GetTimeBased();
    node->SetScene(&plain_);
    EXPECT_FALSE(face.HasAnimData());

    node->SetScene(&animated_);
    ASSERT_TRUE(face.HasAnimData());
    EXPECT_EQ(face.GetType(), FourCharCode("TREE"));
    // Listed in parameter order. The module numbers sons from 1, so son i is compared with entry i
    // - 1.
    const struct {
        uint32_t id;
        bool group;
    } expected[] = {
        {FourCharCode("EXIS"), false}, {FourCharCode("TRAN"), true}, {FourCharCode("POSI"), true},
        {FourCharCode("LINK"), true},  {FourCharCode("DEFO"), true}, {FourCharCode("BehL"), true},
    };
    ASSERT_EQ(face.GetNbrSons(), 6);
    for (int16_t i = 1; i <= 6; ++i) {
        intptr_t id = 0;
        bool group = false;
        void* son = face.GetSonInd(i, &id, nullptr, &group);
        EXPECT_EQ(static_cast<uint32_t>(id), expected[i - 1].id) << i;
        EXPECT_EQ(group, expected[i - 1].group) << i;
        // No node has a link, deformer or behaviour list.
        if (i > 3) {
            EXPECT_EQ(son, nullptr) << i;
        }
    }
    // The id, group and other outputs may be null when just the son is wanted. Son 2 is the stored
    // local transform itself, not a copy.
    EXPECT_EQ(face.GetSonInd(2, nullptr, nullptr, nullptr),
              static_cast<TTimeBased*>(&node->GetStoredLocalTransform()));
    const NodeParamIndexes& indexes = GetSceneModelContext().nodeParams;
    EXPECT_EQ((std::vector<int16_t>{indexes.shown, indexes.transform, indexes.axisScale,
                                    indexes.link, indexes.deformer, indexes.behaviours}),
              (std::vector<int16_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(NumbersOf("SetTimeManager", &face).size(), 1u);

    node->SetScene(&plain_);
    EXPECT_FALSE(face.HasAnimData());
    // The node was made with new and is released through its face, so neither may be used after
    // this.
    face.Delete();
}

TEST_F(NodeAnimationTest, TheTransformAndShownFlagsReachTheirParameters) {
    TestNode node("N");
    TTimeBased& face = node.GetTimeBased();
    node.SetScene(&animated_);
    // Entering the scene can log calls of its own, as the second node below shows, so the log is
    // emptied first.
    ClearCallLog();
    // The values false, false, true hold two changes and one repeat. The repeat must log nothing,
    // which leaves two calls, both for parameter 2, the transform; the shown flag does the same
    // with parameter 1.
    for (bool animated : {false, false, true}) node.SetTransformAnimated(animated);
    for (bool shown : {false, false, true}) node.SetShown(shown);
    EXPECT_EQ(NumbersOf("EnableParam", &face), (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(NumbersOf("MarkModified", &face), (std::vector<int32_t>{1, 1}));

    // A node whose transform is not animated declares the parameter disabled.
    TestNode still("S");
    // The flag is cleared before the node has a scene, so the single call logged comes from
    // declaring the parameters on entry.
    still.SetTransformAnimated(false);
    still.SetScene(&animated_);
    EXPECT_EQ(NumbersOf("EnableParam", &still.GetTimeBased()), (std::vector<int32_t>{2}));
}

TEST_F(NodeAnimationTest, TheAnimatableFaceAnswersForTheNode) {
    // Static because the hook is given a lambda without captures, which can't reach an ordinary
    // local.
    static TTree* dialogNode = nullptr;
    GetSceneModelHooks().runNodePropertiesDialog = [](TTree* node) { dialogNode = node; };
    auto* node = new TestNode("N");
    node->SetScene(&animated_);
    TTimeBased& face = node->GetTimeBased();

    EXPECT_TRUE(face.PosePropertiesDialog(0, 0));
    EXPECT_EQ(dialogNode, node);

    TTimeBased* copyFace = face.Clone();
    ASSERT_NE(copyFace, nullptr);
    // The clone is another face; the copied node is reached through it, and it is also what
    // releases the copy below.
    auto& copy = static_cast<TestNode&>(static_cast<TTreeTimeBased*>(copyFace)->GetNode());
    EXPECT_EQ(copy.label, "N'");
    EXPECT_TRUE(copyFace->HasAnimData()) << "a full copy carries the animation data";
    copyFace->Delete();
    face.Delete();
}

}  // namespace
