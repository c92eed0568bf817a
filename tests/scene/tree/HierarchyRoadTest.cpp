// The hierarchy window's and a document's road through a scene tree: nodes built, moved,
// closed and opened, renamed, unlinked and linked again in one batch of notices.
#include <string>
#include <vector>

#include "scene/masters/ChangeNotifier.h"
#include "scene/masters/NotificationCodes.h"
#include "tests/scene/tree/GroupTestSupport.h"
#include "tests/support/scene/TestScene.h"
#include "tests/support/scene/TestSceneModule.h"

namespace {

using namespace group_test;

using Notice = TTestSceneModule::Notice;

// The tolerance is 4 raw units of 16.16, about 0.00006, for rounding where transforms are
// combined.
void ExpectPosition(TTree& node, FixedVector3 expected) {
    const FixedVector3 p = node.GetGlobalTransform().GetPosition();
    EXPECT_NEAR(p.x.raw, expected.x.raw, 4);
    EXPECT_NEAR(p.y.raw, expected.y.raw, 4);
    EXPECT_NEAR(p.z.raw, expected.z.raw, 4);
}

TEST_F(GroupTest, ABatchOfEditsReachesTheModulesOnceInOrderAfterTheBatch) {
    TTestScene scene;
    TTestSceneModule module(1);
    // Declared after the scene and the module, so the tree is deleted while both still exist.
    Owned<TGroup> universe = NewGroup();
    scene.universe = universe.get();
    universe->SetSceneForSubtree(&scene);

    BeginNotificationBatch();
    TGroup* body = AddGroup(universe.get(), Placement(V(10, 0, 0)));
    TGroup* arm = AddGroup(body, Placement(V(0, 5, 0)));
    TBoxNode* hand = AddBoxNode(arm, Box(V(-1, -1, -1), V(1, 1, 1)), Placement(V(0, 0, 0)));
    TBoxNode* wheel = AddBoxNode(body, Box(V(0, 0, 0), V(1, 1, 1)), Placement(V(1, 1, 1)));
    // Positions are up to date inside the batch, only the notices wait: 10 from the body and 5
    // from the arm give (10, 5, 0).
    ExpectPosition(*hand, V(10, 5, 0));

    body->SetTransform(Placement(V(20, 0, 0)));
    body->EndMove();
    // Closing and opening again do not cancel out; both notices are expected below, in this order.
    arm->DoOpenClose(false);
    arm->DoOpenClose(true);
    body->SetName(RString255("Body"));
    wheel->SetName(RString255("Wheel"));
    // Unlinking and inserting add no notice to the expected list. They show up in the calls the
    // scene receives instead.
    arm->UnLink();
    body->InsertFirst(arm, nullptr);
    EXPECT_TRUE(module.notices.empty()) << "held back while the batch is open";
    EndNotificationBatch();

    const std::vector<Notice> expected = {
        {&scene, kNoticeNodeMoved, body, 0},    {&scene, kNoticeGroupClosed, arm, 0},
        {&scene, kNoticeGroupOpened, arm, 0},   {&scene, kNoticeNodeRenamed, body, 0},
        {&scene, kNoticeNodeRenamed, wheel, 0},
    };
    EXPECT_EQ(module.notices, expected);
    EXPECT_EQ(module.selectionReports, std::vector<uint8_t>{1});
    EXPECT_EQ(arm->GetScene(), &scene);
    // Only the tail is compared, as building the tree may have called the scene before. The size
    // check keeps end() - 3 inside the vector.
    ASSERT_GE(scene.calls.size(), 3u);
    const std::vector<TTestScene::Record> last(scene.calls.end() - 3, scene.calls.end());
    const std::vector<TTestScene::Record> moves = {
        {TTestScene::Call::kPassOnMove, body, nullptr},
        {TTestScene::Call::kUnregisterNode, arm, nullptr},
        {TTestScene::Call::kRegisterSubtree, arm, nullptr},
    };
    EXPECT_EQ(last, moves);

    // World transforms and boxes follow the edits.
    ExpectPosition(*hand, V(20, 5, 0));
    ExpectPosition(*wheel, V(21, 1, 1));
    // The hand's box around (20, 5, 0) spans 19..21, 4..6, -1..1, and the wheel's unit box from
    // (21, 1, 1) spans 21..22, 1..2, 1..2. Together they give (19, 1, -1) to (22, 6, 2).
    ExpectBox(BoxOf(*universe), Box(V(19, 1, -1), V(22, 6, 2)));
    EXPECT_EQ(arm->GetParent(), body);
    EXPECT_EQ(body->GetFirstChild(), arm);

    // Closing the body afterwards is a notice of its own, delivered at once.
    body->SetTransform(Placement(V(20, 0, 0), M_PI));
    body->DoOpenClose(false);
    ASSERT_EQ(module.notices.size(), expected.size() + 1);
    // The last field is 1 for this notice sent outside a batch, where the batched ones above carry
    // 0.
    EXPECT_EQ(module.notices.back(), (Notice{&scene, kNoticeGroupClosed, body, 1}));
    ExpectPosition(*hand, V(20, -5, 0));
    // The half turn takes the hand's offset (0, 5) to (0, -5) and the wheel's (1, 1) to (-1, -1).
    // The hand now spans 19..21, -6..-4, -1..1 and the wheel 18..19, -2..-1, 1..2, whose union is
    // the expected box.
    ExpectBox(BoxOf(*universe), Box(V(18, -6, -1), V(21, -1, 2)));
}

}  // namespace
