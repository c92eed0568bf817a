/*
 * Checks how a group works out its bounding box from its subtree and how long it keeps the result.
 * The walk passes through open groups and stops at closed ones, taking a closed group's own box
 * whole, and it places each box found in the frame of the group that was asked. A plain box is
 * cached until the group is invalidated, while a box asked for with a flag is gathered anew beside
 * the cached one. The last test covers a group's type, icons and open state.
 */
#include <functional>
#include <string>
#include <vector>

#include "platform/icons/RIconCache.h"
#include "tests/scene/tree/GroupTestSupport.h"

namespace {

using namespace group_test;

// A box node that answers another box when asked with a flag, and counts the questions.
class FlaggedBoxNode : public TBoxNode {
public:
    // Sizes 1 and 3 keep the two answers apart in the gathered box, and the separate counters show
    // whether a result came from a fresh question or from a cache.
    void GetBBox(FixedBBox3& box, int16_t flag) override {
        ++(flag == 0 ? plainAsks : flaggedAsks);
        box = flag == 0 ? Box(V(0, 0, 0), V(1, 1, 1)) : Box(V(0, 0, 0), V(3, 3, 3));
    }
    int plainAsks = 0;
    int flaggedAsks = 0;
};

struct BoxCase {
    const char* name;
    // Fills a newly made group; the expected box is in that group's own coordinates.
    std::function<void(TGroup* group)> build;
    FixedBBox3 expected;
};

// The box an empty group reports. It has the same extent as kCube, which serves as the box of a
// child node.
const FixedBBox3 kUnitBox = Box(V(-1, -1, -1), V(1, 1, 1));
const FixedBBox3 kCube = Box(V(-1, -1, -1), V(1, 1, 1));
const FixedBBox3 kCorner = Box(V(0, 0, 0), V(1, 1, 1));

// The corner box moves to x 10..11, y 0..1, z 0..1. The cube looks the same after a quarter turn
// and moves to y 4..6. Together they span (-1, 0, -1) to (11, 6, 1).
void TwoBoxNodes(TGroup* group) {
    AddBoxNode(group, kCorner, Placement(V(10, 0, 0)));
    AddBoxNode(group, kCube, Placement(V(0, 5, 0), M_PI / 2));
}

// A closed group at (1, 0, 0) whose stored box is 0..5 and whose child lies far out.
TGroup* ClosedGroupWithFarChild(TGroup* group) {
    // Closed, the group contributes its stored box moved by 1, so x is 1..6. Opened, the child
    // counts instead and x starts at 1 + 50 = 51. The two results do not overlap, so a wrong
    // choice shows at once.
    TGroup* inner = AddGroup(group, Placement(V(1, 0, 0)));
    AddBoxNode(inner, kCorner, Placement(V(50, 50, 50)));
    inner->SetOpen(false);
    inner->SetBBox(Box(V(0, 0, 0), V(5, 5, 5)));
    return inner;
}

const BoxCase kBoxCases[] = {
    {"empty", [](TGroup*) {}, kUnitBox},
    {"box nodes placed and turned", TwoBoxNodes, Box(V(-1, 0, -1), V(11, 6, 1))},
    {"in the group's own frame",
     [](TGroup* group) {
         // The group's own placement must not show in its box, so the expected result equals that
         // of the case before.
         group->SetTransform(Placement(V(100, -7, 3), 0.7));
         TwoBoxNodes(group);
     },
     Box(V(-1, 0, -1), V(11, 6, 1))},
    {"a closed group taken whole", [](TGroup* group) { ClosedGroupWithFarChild(group); },
     Box(V(1, 0, 0), V(6, 5, 5))},
    {"an open group entered", [](TGroup* group) { ClosedGroupWithFarChild(group)->SetOpen(true); },
     Box(V(51, 50, 50), V(52, 51, 51))},
    {"a closed group below an open one",
     [](TGroup* group) {
         TGroup* open = AddGroup(group, Placement(V(1, 0, 0)));
         TGroup* closed = AddGroup(open, Placement(V(0, 2, 0)));
         closed->SetOpen(false);
         // The closed group has no child, so its stored box alone gives the result: the offsets
         // (1, 0, 0) and (0, 2, 0) add up to a corner at (1, 2, 0).
         closed->SetBBox(kCorner);
     },
     Box(V(1, 2, 0), V(2, 3, 1))},
    {"an inverted axis counts as 0",
     [](TGroup* group) { AddBoxNode(group, Box(V(5, 0, 0), V(3, 1, 1)), Placement(V(0, 0, 0))); },
     Box(V(0, 0, 0), V(0, 1, 1))},
    {"an empty child adds nothing",
     [](TGroup* group) {
         FixedBBox3 empty;
         empty.SetEmpty();
         AddBoxNode(group, empty, Placement(V(9, 9, 9)));
     },
     kUnitBox},
};

TEST_F(GroupTest, BoxesGatherTheClosedNodesOfTheSubtree) {
    for (const BoxCase& c : kBoxCases) {
        SCOPED_TRACE(c.name);
        Owned<TGroup> group = NewGroup();
        c.build(group.get());
        ExpectBox(BoxOf(*group), c.expected);
    }
}

TEST_F(GroupTest, TheBoxIsKeptUntilInvalidated) {
    Owned<TGroup> group = NewGroup();
    EXPECT_FALSE(group->IsBoxValid()) << "the stored default is not a computed box";
    TBoxNode* node = AddBoxNode(group.get(), kCorner, Placement(V(0, 0, 0)));
    ExpectBox(BoxOf(*group), kCorner);
    EXPECT_TRUE(group->IsBoxValid());
    // Changing the node's box does not tell the group, so the old box stands until Invalidate.
    node->SetBox(Box(V(0, 0, 0), V(2, 2, 2)));
    ExpectBox(BoxOf(*group), kCorner);  // kept
    group->Invalidate();
    ExpectBox(BoxOf(*group), Box(V(0, 0, 0), V(2, 2, 2)));
}

TEST_F(GroupTest, AMovedChildInvalidatesEveryAncestor) {
    Owned<TGroup> top = NewGroup();
    TGroup* middle = AddGroup(top.get(), Placement(V(0, 0, 0)));
    TBoxNode* node = AddBoxNode(middle, kCorner, Placement(V(0, 0, 0)));
    // Both boxes are computed first; without that there would be no cached box for the move to
    // drop, and the test would pass whatever the move did.
    BoxOf(*top);
    BoxOf(*middle);
    node->SetTransform(Placement(V(4, 0, 0)));
    node->EndMove();
    ExpectBox(BoxOf(*middle), Box(V(4, 0, 0), V(5, 1, 1)));
    ExpectBox(BoxOf(*top), Box(V(4, 0, 0), V(5, 1, 1)));
}

TEST_F(GroupTest, AFlaggedBoxLeavesTheKeptOnes) {
    // The flagged node directly below, and below a closed group.
    Owned<TGroup> group = NewGroup();
    auto* node = new FlaggedBoxNode;
    group->InsertLast(node, nullptr);
    TGroup* inner = AddGroup(group.get(), Placement(V(10, 0, 0)));
    auto* deeper = new FlaggedBoxNode;
    inner->InsertLast(deeper, nullptr);
    inner->SetOpen(false);

    // The nodes answer 0..3, and the deeper one sits 10 further along x, which gives 0..13. The
    // plain boxes are 0..1, which gives 0..11 below.
    ExpectBox(BoxOf(*group, 1), Box(V(0, 0, 0), V(13, 3, 3)));
    EXPECT_EQ(node->flaggedAsks, 1);
    EXPECT_EQ(deeper->flaggedAsks, 1);
    EXPECT_TRUE(group->IsBoxValid());
    EXPECT_TRUE(inner->IsBoxValid());
    // Counted after the flagged request, which already left valid plain boxes behind. Reading
    // those boxes now must not ask the nodes again.
    const int plainAsks = node->plainAsks + deeper->plainAsks;
    ExpectBox(BoxOf(*inner), kCorner);
    ExpectBox(BoxOf(*group), Box(V(0, 0, 0), V(11, 1, 1)));
    EXPECT_EQ(node->plainAsks + deeper->plainAsks, plainAsks) << "the plain boxes were kept";
}

TEST_F(GroupTest, AChainOfClosedGroupsAHundredThousandDeepGetsItsBox) {
    // Deep enough that a walk using one stack frame per level would risk running out of stack.
    constexpr int kDepth = 100000;
    Owned<TGroup> top = NewGroup();
    TTree* parent = top.get();
    std::vector<TGroup*> chain;
    for (int i = 0; i < kDepth; ++i) {
        TGroup* group = AddGroup(parent, Placement(V(0.25, 0, 0)));
        group->SetOpen(false);
        chain.push_back(group);
        parent = group;
    }
    AddBoxNode(parent, kCorner, Placement(V(0.25, 0, 0)));
    // 0.25 * 100001 = 25000.25, which still fits a 16.16 number. A step of 1 per level would pass
    // the limit of 32768. A quarter is also exact in binary, so no error builds up along the
    // chain.
    const double far = 0.25 * (kDepth + 1);
    ExpectBox(BoxOf(*top), Box(V(far, 0, 0), V(far + 1, 1, 1)), 0);
    ExpectBox(BoxOf(*top, 1), Box(V(far, 0, 0), V(far + 1, 1, 1)), 0);
    // Opened all the way down, the walk enters every level.
    for (TGroup* group : chain) group->SetOpen(true);
    // The box kept from the closed chain has to go, or the query would return it without walking
    // the opened levels.
    top->Invalidate();
    ExpectBox(BoxOf(*top), Box(V(far, 0, 0), V(far + 1, 1, 1)), 0);
}

TEST_F(GroupTest, AGroupAnswersAsAGroup) {
    Owned<TGroup> group = NewGroup();
    EXPECT_EQ(group->GetType(), 1);
    EXPECT_EQ(group->GetModuleKind(), FourCharCode("PERS"));
    EXPECT_FALSE(group->IsSimpleObject());
    EXPECT_TRUE(group->IsOpen());
    EXPECT_EQ(group->GetIconID(), 5007);
    group->SetOpen(false);
    EXPECT_TRUE(group->IsClosed());
    EXPECT_EQ(group->GetIconID(), 5006);
    // A new group put both pictures in the icon cache, plain and darkened.
    for (int16_t id : {5006, 5007}) {
        const IconEntry* entry = GetIconCache()->FindIcon(MakeIconKey(id));
        ASSERT_NE(entry, nullptr) << id;
        EXPECT_EQ(entry->present, kIconPlain | kIconDarkened) << id;
    }
}

}  // namespace
