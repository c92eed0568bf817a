/*
 * Checks the iterator against a recursive reference walk and against fixed expected lists. Each
 * Mode describes one way of starting the iterator; Reference turns that description into the
 * expected pairs of name and depth, while Iterated drains a started iterator into the same form,
 * so the two results compare directly. An iterator has to be started with a root before Iterated
 * runs, and the tree has to outlive the walk.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "scene/tree/TreeIterator.h"
#include "tests/scene/tree/TreeTestSupport.h"

namespace {

using tree_test::NameOf;
using tree_test::RandomTree;
using tree_test::TestNode;

using Walk = std::vector<std::pair<std::string, int>>;

// Names divisible by 3 are left out, those divisible by 4 are not entered.
bool Kept(TTreeBase* node) {
    // The top of a random tree is named "0", and 0 % 3 is 0, so the filter drops the top itself
    // while its children are still walked.
    return std::stoi(NameOf(node)) % 3 != 0;
}
bool Entered(TTreeBase* node) {
    // For the same reason "0" is not entered, which makes descendIntoRoot decide whether a walk
    // from the top gets past it.
    return std::stoi(NameOf(node)) % 4 != 0;
}

// A null filter keeps every node and a null descend enters every node. The two tests are
// independent: a node left out of the walk can still be entered, and its children keep their true
// depth.
struct Mode {
    const char* what;
    TreeIterator::Test filter;
    TreeIterator::Test descend;
    bool descendIntoRoot;
    bool skipRoot;
};

// The plain nested walk: a node, then its children, with what each mode says.
void Reference(TTreeBase* node, TTreeBase* root, const Mode& mode, int depth, Walk& walk) {
    const bool isRoot = node == root;
    if (!(isRoot && mode.skipRoot) && (mode.filter == nullptr || mode.filter(node)))
        walk.push_back({NameOf(node), depth});
    // descendIntoRoot overrides descend for the root alone. In the "children" mode this opens the
    // root although descend refuses everything, so the walk ends at depth 1.
    const bool enter =
        (isRoot && mode.descendIntoRoot) || mode.descend == nullptr || mode.descend(node);
    if (!enter) return;
    for (TTreeBase* child = node->GetFirstChild(); child; child = child->GetRightSibling())
        Reference(child, root, mode, depth + 1, walk);
}

Walk Iterated(TreeIterator& iterator) {
    Walk walk;
    for (TTreeBase* node = iterator.First(); node != nullptr; node = iterator.Next())
        walk.push_back({NameOf(node), iterator.GetDepth()});
    // A finished iterator keeps answering null, and this extra call must not raise the count
    // checked next.
    EXPECT_EQ(iterator.Next(), nullptr);
    EXPECT_EQ(iterator.GetCount(), static_cast<int32_t>(walk.size()));
    return walk;
}

TEST(TreeIteratorModes, RandomTreesIterateAsThePlainWalkDoes) {
    // The tests in a row feed Reference; the "children" row spells out in this way what
    // StartChildren does without being given any test.
    const Mode modes[] = {
        {"start", nullptr, nullptr, true, false},
        {"filtered", Kept, nullptr, true, false},
        {"children", nullptr, [](TTreeBase*) { return false; }, true, true},
        {"pruned into root", nullptr, Entered, true, false},
        {"pruned", nullptr, Entered, false, false},
    };
    for (unsigned seed = 1; seed <= 30; ++seed) {
        // The sizes run from 11 nodes (seed 20: 260 % 250 = 10, plus the top) to 248 (seed 19).
        TestNode* top = RandomTree(1 + static_cast<int>(seed * 13 % 250), seed);
        // Walks start at the top and at an inner node, whose siblings stay outside.
        TTreeBase* inner = top->GetFirstChild() != nullptr ? top->GetFirstChild() : top;
        for (TTreeBase* root : {static_cast<TTreeBase*>(top), inner}) {
            for (const Mode& mode : modes) {
                TreeIterator iterator;
                if (mode.what == std::string("start"))
                    iterator.Start(root);
                else if (mode.what == std::string("filtered"))
                    iterator.StartFiltered(root, mode.filter);
                else if (mode.what == std::string("children"))
                    iterator.StartChildren(root);
                else
                    iterator.StartPruned(root, mode.descend, mode.descendIntoRoot);
                Walk expected;
                Reference(root, root, mode, 0, expected);
                EXPECT_EQ(Iterated(iterator), expected) << mode.what << " " << seed;
            }
        }
        // One call is enough for both roots, since inner lies within the tree of top.
        top->DeleteTree(nullptr);
    }
}

// R(A(A1(A11)),B(B1),C)
TEST(TreeIteratorModes, ChildrenOnlyAndDepthsOfAFixedTree) {
    auto* root = new TestNode("R", nullptr);
    auto add = [](TTreeBase* parent, const char* name) {
        auto* node = new TestNode(name, nullptr);
        parent->InsertLast(node, nullptr);
        return node;
    };
    // Each add returns the new node, so the nested calls build downwards: A under R, A1 under A,
    // A11 under A1.
    add(add(add(root, "A"), "A1"), "A11");
    add(add(root, "B"), "B1");
    add(root, "C");
    TreeIterator iterator;
    iterator.StartChildren(root);
    EXPECT_EQ(Iterated(iterator), (Walk{{"A", 1}, {"B", 1}, {"C", 1}}));
    // From the grandchild A11 the climb comes back to depth 1 at B.
    iterator.Start(root);
    EXPECT_EQ(Iterated(iterator),
              (Walk{{"R", 0}, {"A", 1}, {"A1", 2}, {"A11", 3}, {"B", 1}, {"B1", 2}, {"C", 1}}));
    // A leaf root, and no root at all.
    iterator.Start(root->GetLastChild());
    EXPECT_EQ(Iterated(iterator), (Walk{{"C", 0}}));
    iterator.StartChildren(root->GetLastChild());
    // StartChildren leaves out its root, so a leaf gives an empty walk where Start gave the leaf
    // itself.
    EXPECT_EQ(iterator.First(), nullptr);
    iterator.Start(nullptr);
    EXPECT_EQ(iterator.First(), nullptr);
    EXPECT_EQ(iterator.Next(), nullptr);
    root->DeleteTree(nullptr);
}

}  // namespace
