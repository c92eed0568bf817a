/*
 * Exercises how nodes are inserted, taken out and put back, checking the resulting shape, the
 * agreement of all links and the attach and detach notices. SmallTree supplies a known starting
 * tree and a log that is empty once it is built, so a test sees just the effects of its own steps.
 * UnLink makes a node remember its place and ReLink uses that memory, so the order in which
 * neighbours leave decides whether a node can return.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "scene/tree/TreeBase.h"
#include "tests/scene/tree/TreeTestSupport.h"

namespace {

using tree_test::LinksAgree;
using tree_test::Shape;
using tree_test::TestNode;

// A root "R" with children A, B, C and the log of what happens after it was built. Nodes
// named later are made on first use; whatever is left without a parent is deleted with
// the tree.
class SmallTree {
public:
    SmallTree() {
        for (const char* name : {"A", "B", "C"}) root->InsertLast(Node(name), nullptr);
        // Building the tree has already logged three "attached" entries, which would otherwise
        // show up in each test's expectations.
        log.clear();
    }
    ~SmallTree() {
        // The parentless nodes are collected before anything is deleted. Deleting a tree also
        // frees its children, which may be in nodes_ too, and asking a freed child for its parent
        // would read dead memory. With X under an unlinked B, only B is collected, and X goes with
        // it.
        std::vector<TestNode*> loose;
        for (auto& [name, node] : nodes_)
            if (node->GetParent() == nullptr) loose.push_back(node);
        for (TestNode* node : loose) node->DeleteTree(nullptr);
        // The root is not in nodes_, so the loop above cannot have deleted it.
        root->DeleteTree(nullptr);
    }
    TestNode* Node(const std::string& name) {
        // Creating a node logs nothing; it stays without a parent until a test inserts it.
        if (nodes_.count(name) == 0) nodes_[name] = new TestNode(name, &log);
        return nodes_[name];
    }

    // The nodes hold a pointer to this log and write to it while being deleted, which works
    // because the destructor's body runs before the members are destroyed.
    std::vector<std::string> log;
    TestNode* root = new TestNode("R", &log);

private:
    std::map<std::string, TestNode*> nodes_;
};

class TreeLinks : public testing::Test {
protected:
    // Must stay ahead of log_ and root_: members are initialised in the order of declaration, and
    // both take their value from it.
    SmallTree tree_;
    std::vector<std::string>& log_ = tree_.log;
    TestNode* root_ = tree_.root;
    TestNode* Node(const std::string& name) { return tree_.Node(name); }
};

TEST(TreeLinkTable, InsertionsLandWhereTheyAreAimed) {
    struct Case {
        const char* what;
        std::function<void(SmallTree&)> step;
        const char* shape;
    };
    const std::vector<Case> cases = {
        {"first", [](SmallTree& t) { t.root->InsertFirst(t.Node("X"), nullptr); }, "R(X,A,B,C)"},
        {"last", [](SmallTree& t) { t.root->InsertLast(t.Node("X"), nullptr); }, "R(A,B,C,X)"},
        {"left of first", [](SmallTree& t) { t.Node("A")->InsertLeft(t.Node("X"), nullptr); },
         "R(X,A,B,C)"},
        {"left of middle", [](SmallTree& t) { t.Node("B")->InsertLeft(t.Node("X"), nullptr); },
         "R(A,X,B,C)"},
        {"right of last", [](SmallTree& t) { t.Node("C")->InsertRight(t.Node("X"), nullptr); },
         "R(A,B,C,X)"},
        {"right of middle", [](SmallTree& t) { t.Node("B")->InsertRight(t.Node("X"), nullptr); },
         "R(A,B,X,C)"},
        {"first under a leaf", [](SmallTree& t) { t.Node("B")->InsertFirst(t.Node("X"), nullptr); },
         "R(A,B(X),C)"},
        {"last under a leaf", [](SmallTree& t) { t.Node("B")->InsertLast(t.Node("X"), nullptr); },
         "R(A,B(X),C)"},
    };
    for (const Case& c : cases) {
        // A new tree for each case, so that X is always a new node and the positions do not build
        // on one another.
        SmallTree tree;
        c.step(tree);
        EXPECT_EQ(Shape(tree.root), c.shape) << c.what;
        EXPECT_TRUE(LinksAgree(tree.root)) << c.what;
        // Exactly one entry: the inserted node is told once, and neither its siblings nor its
        // parent hear of it.
        EXPECT_EQ(tree.log, std::vector<std::string>{"attached X"}) << c.what;
    }
}

// The root has no parent and so no row of siblings to insert into. X has to stay loose and must
// not be told that it was attached; SmallTree then deletes it as a parentless node.
TEST_F(TreeLinks, BesideANodeWithoutParentNothingHappens) {
    root_->InsertLeft(Node("X"), nullptr);
    root_->InsertRight(Node("X"), nullptr);
    EXPECT_TRUE(Node("X")->LacksLink(TTreeBase::kNoParent));
    EXPECT_EQ(Shape(root_), "R(A,B,C)");
    EXPECT_TRUE(log_.empty());
}

TEST_F(TreeLinks, UnLinkAndReLinkPutNodesBackInPlace) {
    // First, middle and last child each have different neighbours to mend: A has only a right one,
    // B has both, C has only a left one. Every round restores R(A,B,C) for the next.
    for (const char* name : {"A", "B", "C"}) {
        log_.clear();
        // UnLink answers the parent the node has just left.
        EXPECT_EQ(Node(name)->UnLink(), root_) << name;
        EXPECT_TRUE(LinksAgree(root_)) << name;
        EXPECT_TRUE(Node(name)->LacksLink(TTreeBase::kNoParent)) << name;
        EXPECT_TRUE(Node(name)->LacksLink(TTreeBase::kNoLeftSibling)) << name;
        EXPECT_TRUE(Node(name)->LacksLink(TTreeBase::kNoRightSibling)) << name;
        Node(name)->ReLink(nullptr);
        EXPECT_EQ(Shape(root_), "R(A,B,C)") << name;
        EXPECT_TRUE(LinksAgree(root_)) << name;
        EXPECT_EQ(log_, (std::vector<std::string>{std::string("detached ") + name,
                                                  std::string("attached ") + name}));
    }
}

TEST_F(TreeLinks, TheOnlyChildLeavesNoChildLinksAndComesBackLast) {
    Node("B")->InsertLast(Node("X"), nullptr);
    // X has no sibling to mark its place, so B alone has to be enough to bring it back.
    EXPECT_EQ(Node("X")->UnLink(), Node("B"));
    EXPECT_EQ(Node("B")->GetFirstChild(), nullptr);
    EXPECT_EQ(Node("B")->GetLastChild(), nullptr);
    EXPECT_TRUE(Node("B")->LacksLink(TTreeBase::kNoChildren));
    Node("X")->ReLink(nullptr);
    EXPECT_EQ(Shape(root_), "R(A,B(X),C)");
}

TEST_F(TreeLinks, ChildrenStayWithAnUnlinkedNode) {
    Node("B")->InsertLast(Node("X"), nullptr);
    Node("B")->UnLink();
    // UnLink cuts the links upwards and sideways; the link from B down to X is untouched.
    EXPECT_EQ(Shape(Node("B")), "B(X)");
    EXPECT_EQ(Shape(root_), "R(A,C)");
}

TEST_F(TreeLinks, ReLinkIsIgnoredWithoutAPlaceOrWhenTheSiblingLeft) {
    // X was never in a tree, so there is no place to return to.
    Node("X")->ReLink(nullptr);
    EXPECT_TRUE(Node("X")->LacksLink(TTreeBase::kNoParent));
    // B remembers C, and C has meanwhile left the tree.
    Node("B")->UnLink();
    // The order matters: B left while C was still its right neighbour, so B's place depends on a
    // node that is now loose. C left when its left neighbour was already A, which is still in the
    // tree, so C can return below.
    Node("C")->UnLink();
    Node("B")->ReLink(nullptr);
    EXPECT_TRUE(Node("B")->LacksLink(TTreeBase::kNoParent));
    EXPECT_EQ(Shape(root_), "R(A)");
    // The place is forgotten once used, and an unlinked node keeps none.
    Node("C")->ReLink(nullptr);
    EXPECT_EQ(Shape(root_), "R(A,C)");
    // Unlinking a node without a parent answers null and gives it no place to remember.
    EXPECT_EQ(Node("X")->UnLink(), nullptr);
    Node("X")->ReLink(nullptr);
    EXPECT_EQ(Shape(root_), "R(A,C)");
}

// Each named kind is asked once of a node that lacks the link and once of a node that has it. The
// last two rows pass bare numbers and expect false, so a false answer to such a number does not
// show that a link exists.
TEST_F(TreeLinks, LacksLinkAnswersByKind) {
    struct Case {
        const char* node;
        int16_t kind;
        bool lacks;
    };
    const Case cases[] = {
        {"R", TTreeBase::kNoChildren, false},
        {"A", TTreeBase::kNoChildren, true},
        {"R", TTreeBase::kNoParent, true},
        {"B", TTreeBase::kNoParent, false},
        {"A", TTreeBase::kNoLeftSibling, true},
        {"B", TTreeBase::kNoLeftSibling, false},
        {"C", TTreeBase::kNoRightSibling, true},
        {"B", TTreeBase::kNoRightSibling, false},
        {"A", 4, false},
        {"R", -1, false},
    };
    for (const Case& c : cases) {
        // Node("R") would not find the root; it would make a second, loose node of that name.
        const TTreeBase* node = std::string(c.node) == "R" ? root_ : Node(c.node);
        EXPECT_EQ(node->LacksLink(c.kind), c.lacks) << c.node << " " << c.kind;
    }
}

}  // namespace
