/*
 * Checks copying a whole tree and the small lists that go with it. CloneTree asks each node for
 * its copy, attaches the copies in the same shape and can record source and copy in a CloneMap.
 * The tests cover a node that declines to be copied, a node that fails midway, and the lookup and
 * flush rules of the lists. Source and copy are separate trees, so each is deleted on its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/failure/Failure.h"
#include "scene/tree/NodeLists.h"
#include "scene/tree/TreeBase.h"
#include "tests/scene/tree/TreeTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace {

using tree_test::Shape;
using tree_test::TestNode;

using Log = std::vector<std::string>;

// A node whose copy fails with -108.
class FailingNode final : public TestNode {
public:
    using TestNode::TestNode;
    TTreeBase* Clone(int16_t, CloneMap*) override {
        RaiseFailure(kFailOutOfMemory, 0);
        return nullptr;
    }
};

// R(A(A1,A2),B,C) with the given node in place of B.
TestNode* Tree(Log* log, TestNode* b) {
    auto* root = new TestNode("R", log);
    auto* a = new TestNode("A", log);
    root->InsertLast(a, nullptr);
    a->InsertLast(new TestNode("A1", log), nullptr);
    a->InsertLast(new TestNode("A2", log), nullptr);
    root->InsertLast(b, nullptr);
    root->InsertLast(new TestNode("C", log), nullptr);
    // Drops what building the tree logged, so a test sees just the entries of its own calls.
    log->clear();
    return root;
}

TEST(TreeClone, TheMapPairsEverySourceWithItsCopy) {
    Log log;
    TestNode* root = Tree(&log, new TestNode("B", &log));
    CloneMap map;
    TTreeBase* copy = root->CloneTree(0, &map, nullptr);
    EXPECT_EQ(map.Count(), 6);
    EXPECT_EQ(map.Find(root), copy);
    EXPECT_EQ(map.Find(root->GetLastChild()), copy->GetLastChild());
    // The map leads from source to copy, not back.
    EXPECT_EQ(map.Find(copy), nullptr);
    copy->DeleteTree(nullptr);
    root->DeleteTree(nullptr);
}

TEST(TreeClone, ANodeThatMakesNoCopyIsLeftOutWithItsSubtree) {
    Log log;
    TestNode* root = Tree(&log, new TestNode("B", &log));
    // A1 and A2 would accept copying, but without a copy of A they have no parent to go under. If
    // the root refuses, the result is null.
    static_cast<TestNode*>(root->GetFirstChild())->refuseClone = true;
    TTreeBase* copy = root->CloneTree(0, nullptr, nullptr);
    EXPECT_EQ(Shape(copy), "R'(B',C')");
    copy->DeleteTree(nullptr);
    root->refuseClone = true;
    EXPECT_EQ(root->CloneTree(0, nullptr, nullptr), nullptr);
    root->DeleteTree(nullptr);
}

TEST(TreeClone, AFailureDeletesTheCopiesMadeSoFar) {
    Log log;
    TestNode* root = Tree(&log, new FailingNode("B", &log));
    // C is copied first, then B fails.
    EXPECT_EQ(RaisedCode([&] { root->CloneTree(0, nullptr, nullptr); }), kFailOutOfMemory);
    // Children are copied last to first, so A is never reached. The copies are deleted child
    // before parent, and the source tree is left for the test to delete.
    EXPECT_EQ(log, (Log{"clone R", "clone C", "attached C'", "delete C'", "delete R'"}));
    root->DeleteTree(nullptr);
}

TEST(NodeLists, ListsFindWhatTheyHold) {
    CloneMap map;
    int a = 0, b = 0, copyA = 0, secondCopyA = 0;
    map.Add(&a, &copyA);
    map.Add(&a, &secondCopyA);
    // A second Add for the same source does not replace the first pair.
    EXPECT_EQ(map.Find(&a), &copyA);
    EXPECT_EQ(map.Find(&b), nullptr);

    NodeList nodes;
    TestNode node("n", nullptr);
    EXPECT_FALSE(nodes.Contains(&node));
    nodes.Append(&node);
    EXPECT_TRUE(nodes.Contains(&node));
}

TEST(NodeLists, FlushHandsEveryMasterOnInOrderAndEmptiesTheList) {
    // The lambda below captures nothing and can therefore use only a static vector, which keeps
    // its content between runs and so is cleared first.
    static std::vector<int> flushed;
    flushed.clear();
    MasterList masters([](void* master) { flushed.push_back(*static_cast<int*>(master)); });
    int first = 1, second = 2;
    // The Contains check skips the repeated first master, so 1 is flushed once.
    for (int* master : {&first, &second, &first})
        if (!masters.Contains(master)) masters.Append(master);
    masters.Flush();
    EXPECT_EQ(flushed, (std::vector<int>{1, 2}));
    EXPECT_EQ(masters.Count(), 0);

    // Without a callback, Flush just empties the list.
    MasterList plain;
    plain.Append(&first);
    plain.Flush();
    EXPECT_EQ(plain.Count(), 0);
}

}  // namespace
