/*
 * Checks what a node does besides holding its place: whom it tells of a change, which scene and
 * module records it carries, how it answers for the nodes above it and what a copy takes over.
 * Several tests build the small tree below, act on it and read the outcome from recorders: the log
 * its nodes share, the notices kept by a test module and the calls kept by a test scene. Set-up
 * can leave entries there too, so a recorder is emptied where they would disturb a comparison. The
 * last test sends the downward walks through a very deep chain.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "scene/masters/NotificationCodes.h"
#include "scene/tree/NodeLists.h"
#include "tests/scene/tree/NodeTestSupport.h"
#include "tests/scene/tree/TreeTestSupport.h"
#include "tests/support/scene/TestScene.h"
#include "tests/support/scene/TestSceneModule.h"

namespace {

using node_test::Place;
using node_test::TestNode;
using node_test::Vector;
using Log = std::vector<std::string>;

// R(A(B)) sharing one log; A's type is the caller's.
struct SmallTree {
    explicit SmallTree(int16_t middleType = TTree::kGroupType)
        : a(new TestNode("A", middleType, &log)) {
        r->InsertLast(a, nullptr);
        a->InsertLast(b, nullptr);
        // Drops what the insertions may have logged, so that a test compares only the entries of
        // its own action.
        log.clear();
    }
    // Takes A and B along, and whatever a test has inserted below R, so a test must not delete
    // those itself.
    ~SmallTree() { r->DeleteTree(nullptr); }

    // Declared before the nodes, as members are built in this order and each node is given the
    // log's address. The destructor's body deletes the nodes while the log still exists.
    Log log;
    TestNode* r = new TestNode("R", TTree::kGroupType, &log);
    TestNode* a;
    TestNode* b = new TestNode("B", TTree::kGroupType, &log);
};

// Keeps order and duplicates, so a notice sent twice fails the comparison.
std::vector<uint32_t> Codes(const TTestSceneModule& module) {
    std::vector<uint32_t> codes;
    for (const TTestSceneModule::Notice& notice : module.notices) codes.push_back(notice.code);
    return codes;
}

// Invalidation climbs from B to the root first, so a module that looks at the tree on hearing the
// notice finds no ancestor still waiting for it.
TEST(NodeNotices, MovesAndClosesInvalidateEveryAncestorBeforeTheNoticeGoesOn) {
    struct Case {
        const char* what;
        void (*act)(TTree& node);
        std::vector<uint32_t> codes;
        bool invalidates;
    } cases[] = {
        {"the end of a move", [](TTree& node) { node.EndMove(); }, {kNoticeNodeMoved}, true},
        {"a close",
         [](TTree& node) { node.Notify(nullptr, kNoticeGroupClosed, &node); },
         {kNoticeGroupClosed},
         true},
        {"an invalidation",
         [](TTree& node) { node.Notify(nullptr, kNoticeNodeInvalidated, &node); },
         {kNoticeNodeInvalidated},
         true},
        {"an open",
         [](TTree& node) { node.Notify(nullptr, kNoticeGroupOpened, &node); },
         {kNoticeGroupOpened},
         false},
        {"a new name",
         [](TTree& node) { node.SetName(RString255("Lamp")); },
         {kNoticeNodeRenamed},
         false},
        {"a shading level set twice",
         [](TTree& node) {
             // The first call changes the initial -1 and is told; the second finds 0 already set
             // and stays silent, hence the single code expected.
             node.SetShadingLevel(0);
             node.SetShadingLevel(0);
         },
         {kNoticeShadingLevelChanged},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmallTree tree;
        TTestSceneModule module(1);
        // The module writes into the nodes' own log, since separate lists would show that both
        // things happened but not which came first.
        module.onNotice = [&](const TTestSceneModule::Notice&) { tree.log.push_back("notice"); };
        c.act(*tree.b);
        EXPECT_EQ(tree.log, c.invalidates
                                ? (Log{"invalidate B", "invalidate A", "invalidate R", "notice"})
                                : (Log{"notice"}));
        EXPECT_EQ(Codes(module), c.codes);
    }
}

// With a scene set, the notice names the scene and still reaches the module. Two notices but one
// call are expected, because the rename is not passed on.
TEST(NodeNotices, GoThroughTheScenesNotifierAndMovesArePassedOn) {
    TTestScene scene;
    TTestSceneModule module(1);
    TestNode node;
    node.SetScene(&scene);
    node.SetName(RString255("Lamp"));
    node.EndMove();

    const std::vector<NotificationRecord> expected = {{&scene, kNoticeNodeRenamed, &node},
                                                      {&scene, kNoticeNodeMoved, &node}};
    EXPECT_EQ(scene.notices, expected);
    EXPECT_EQ(Codes(module), (std::vector<uint32_t>{kNoticeNodeRenamed, kNoticeNodeMoved}));
    EXPECT_EQ(scene.calls,
              (std::vector<TTestScene::Record>{{TTestScene::Call::kPassOnMove, &node, nullptr}}));
}

TEST(NodeModuleRecords, GrowOnceClearBySubtreeAndGoBackToTheShellAtDestruction) {
    // Declared before the tree, so the modules still exist when its nodes hand their records back.
    TTestSceneModule first(1), second(2), third(3), unindexed(0);
    SmallTree tree;
    void* record = tree.b->GetModuleData(&third);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(tree.b->GetModuleData(&third), record);
    EXPECT_EQ(third.created, (std::vector<TTree*>{tree.b}));
    EXPECT_EQ(tree.b->GetModuleData(&unindexed), nullptr);
    EXPECT_EQ(tree.b->GetModuleData(nullptr), nullptr);
    EXPECT_TRUE(unindexed.created.empty());

    // R(A(B), C): children are cleared before later siblings.
    auto* c = new TestNode("C");
    tree.r->InsertLast(c, nullptr);
    // B has its record already, so these make four creations in all; asking B again after the
    // clearing makes the fifth.
    for (TTree* node : {c, tree.a, tree.r}) node->GetModuleData(&third);
    // A record of another module in a cleared node, which must survive the clearing.
    tree.a->GetModuleData(&first);
    tree.r->ClearModuleData(&third);
    EXPECT_EQ(third.deleted, (std::vector<TTree*>{tree.r, tree.a, tree.b, c}));
    EXPECT_EQ(first.live.size(), 1u);
    EXPECT_NE(tree.b->GetModuleData(&third), nullptr);
    EXPECT_EQ(third.created.size(), 5u) << "a cleared record is made again";

    auto* lone = new TestNode;
    // Index 1 is asked for before index 3, so the earlier record has to survive the later request.
    // Index 2 is skipped, yet its module is called at destruction too, with null.
    void* firstRecord = lone->GetModuleData(&first);
    void* thirdRecord = lone->GetModuleData(&third);
    delete lone;
    EXPECT_EQ(first.handedBack, (std::vector<void*>{firstRecord}));
    EXPECT_EQ(second.handedBack, (std::vector<void*>{nullptr}));
    EXPECT_EQ(third.handedBack, (std::vector<void*>{thirdRecord}));
}

TEST(NodeScene, AJoiningSubtreeTakesTheParentsSceneAndIsRegistered) {
    TTestScene scene;
    auto* universe = new TestNode("U");
    scene.universe = universe;
    universe->SetSceneForSubtree(&scene);
    auto* x = new TestNode("X");
    auto* y = new TestNode("Y");
    x->InsertLast(y, nullptr);
    MasterList redundant;

    // Both nodes take the scene, but the scene gets one call, for the top of the subtree, with the
    // caller's list passed through.
    universe->InsertLast(x, &redundant);
    EXPECT_EQ(x->GetScene(), &scene);
    EXPECT_EQ(y->GetScene(), &scene);
    EXPECT_TRUE(universe->IsInUniverse());
    // Lying below the universe node is not enough: x needs its flag set, while the universe node
    // answers true without it.
    EXPECT_FALSE(x->IsInUniverse());
    x->SetInUniverse(true);
    EXPECT_TRUE(x->IsInUniverse());

    x->UnLink();
    EXPECT_EQ(x->GetScene(), &scene) << "the scene decides what leaving means";
    using Call = TTestScene::Call;
    EXPECT_EQ(scene.calls, (std::vector<TTestScene::Record>{{Call::kRegisterSubtree, x, &redundant},
                                                            {Call::kUnregisterNode, x, nullptr}}));

    // A node that has the scene already keeps its subtree out of the walk.
    y->SetScene(nullptr);
    x->SetSceneForSubtree(&scene);
    EXPECT_EQ(y->GetScene(), nullptr);

    // Under a node without scene the subtree leaves the scene, and nothing registers it.
    auto* other = new TestNode("O");
    other->InsertLast(x, nullptr);
    EXPECT_EQ(x->GetScene(), nullptr);
    // Still the two calls from before: x was unlinked earlier, so losing the scene here reports
    // nothing.
    EXPECT_EQ(scene.calls.size(), 2u);
    other->DeleteTree(nullptr);
    universe->DeleteTree(nullptr);
}

// The walk stops at a closed node and otherwise ends at the root, which is returned even when
// open: R for B with all open. Null is left for a node without a parent.
TEST(NodeFlags, FindClosedAncestorWalksUpFromTheParent) {
    struct Case {
        const char* what;
        std::set<std::string> closed;
        char node;
        const char* expected;  // null for none
    } cases[] = {
        {"all open", {}, 'B', "R"},
        {"the parent closed", {"A"}, 'B', "A"},
        {"the node itself closed", {"B"}, 'B', "R"},
        {"the root closed", {"R"}, 'A', "R"},
        {"a root", {}, 'R', nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmallTree tree;
        for (TestNode* node : {tree.r, tree.a, tree.b})
            node->open = !c.closed.contains(node->label);
        TestNode* node = c.node == 'R' ? tree.r : c.node == 'A' ? tree.a : tree.b;
        TTree* found = node->FindClosedAncestor();
        // An unexpected null is compared as "none" instead of being dereferenced.
        if (c.expected == nullptr)
            EXPECT_EQ(found, nullptr);
        else
            EXPECT_EQ(found != nullptr ? static_cast<TestNode*>(found)->label : "none", c.expected);
    }
}

// Hiding A gives false or true by A's type alone: a hidden group hides B, a hidden instance is
// passed over.
TEST(NodeFlags, ShownInChainAsksTheGroupsAboveOnly) {
    struct Case {
        const char* what;
        std::set<std::string> hidden;
        int16_t middleType;
        bool expected;
    } cases[] = {
        {"all shown", {}, TTree::kGroupType, true},
        {"the node hidden", {"B"}, TTree::kGroupType, false},
        {"the root group hidden", {"R"}, TTree::kGroupType, false},
        {"a hidden group between", {"A"}, TTree::kGroupType, false},
        {"a hidden instance between", {"A"}, TTree::kInstanceType, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmallTree tree(c.middleType);
        for (TestNode* node : {tree.r, tree.a, tree.b})
            node->SetShown(!c.hidden.contains(node->label));
        EXPECT_EQ(tree.b->IsShownInChain(), c.expected);
    }
}

TEST(NodeCopy, CopiesTheDataButNotTheIdentity) {
    TTestScene scene;
    TTestSceneModule module(1);
    TestNode source("S");
    // No node may be constructed between these two, as the ids are expected to differ by one.
    TestNode target("T");
    source.SetScene(&scene);
    source.SetName(RString255("Chair"));
    source.SetRenamable(true);
    Place(source, 0.5, 0.25, 0, Vector(3, 2, 1), 1.5, Vector(0, 1, 0));
    source.SetXYZScaling(Vector(2, 1, 1));
    source.SetShown(false);
    source.SetShadingLevel(0);
    source.SetTransformAnimated(false);
    source.SetPathShown(true);
    source.GetModuleData(&module);
    auto* child = new TestNode("C");
    source.InsertLast(child, nullptr);
    // The setters above notify as well; without this the first notice would not be the copy's.
    module.notices.clear();

    source.CopyDataTo(1, &target);
    RString255 name;
    target.GetName(name);
    EXPECT_STREQ(name.GetBuffer(), "Chair");
    EXPECT_TRUE(target.IsRenamable());
    EXPECT_TRUE(target.GetStoredLocalTransform().IsEqual(source.GetStoredLocalTransform()));
    EXPECT_NE(&target.GetStoredLocalTransform(), &source.GetStoredLocalTransform());
    FixedVector3 scale, expectedScale = Vector(2, 1, 1);
    target.GetXYZScaling(scale);
    EXPECT_TRUE(scale.Equal(&expectedScale));
    EXPECT_FALSE(target.IsShown());

    EXPECT_EQ(target.GetID(), source.GetID() + 1) << "ids are consecutive and never copied";
    EXPECT_EQ(target.GetScene(), nullptr);
    EXPECT_EQ(target.GetShadingLevel(), -1);
    EXPECT_TRUE(target.IsTransformAnimated());
    EXPECT_FALSE(target.IsPathShown());
    EXPECT_EQ(target.GetFirstChild(), nullptr);
    // A second creation shows that the source's record was not handed to the target.
    target.GetModuleData(&module);
    EXPECT_EQ(module.created, (std::vector<TTree*>{&source, &target}));
    // The target reports its move.
    ASSERT_FALSE(module.notices.empty());
    EXPECT_EQ(module.notices.front().code, kNoticeNodeMoved);
    EXPECT_EQ(module.notices.front().data, &target);

    // The source lives on the stack and cannot go through DeleteTree, so its child is taken out
    // and deleted by hand.
    child->UnLink();
    delete child;
}

// A walk using one stack frame per level would run out of stack here, so the walks must not
// recurse by depth.
TEST(NodeScale, AChain100000DeepIsInvalidatedClearedAndGivenASceneOnASmallStack) {
    constexpr int kDepth = 100000;
    TTestScene scene;
    TTestSceneModule module(1);
    tree_test::OnSmallStack([&] {
        std::vector<TestNode*> chain{new TestNode};
        for (int i = 1; i < kDepth; ++i) {
            chain.push_back(new TestNode);
            chain[i - 1]->InsertLast(chain[i], nullptr);
        }
        TestNode* root = chain.front();
        TestNode* leaf = chain.back();
        for (TestNode* node : {root, chain[kDepth / 2], leaf}) node->GetModuleData(&module);
        // Has the leaf's transform worked out from the old place; otherwise the check below could
        // pass without the invalidation ever reaching the leaf.
        leaf->GetGlobalTransform();

        Place(*root, 0, 0, 0, Vector(1, 0, 0));
        FixedVector3 moved = Vector(1, 0, 0);
        FixedVector3 position = leaf->GetGlobalTransform().GetPosition();
        EXPECT_TRUE(position.Equal(&moved));

        root->ClearModuleData(&module);
        EXPECT_EQ(module.deleted, (std::vector<TTree*>{root, chain[kDepth / 2], leaf}));

        // The root has no scene yet, so the walk is not cut short at the top.
        root->SetSceneForSubtree(&scene);
        EXPECT_EQ(leaf->GetScene(), &scene);
        // Inside the lambda, so that deletion too is tried on the small stack.
        root->DeleteTree(nullptr);
    });
}

}  // namespace
