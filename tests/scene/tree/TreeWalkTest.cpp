/*
 * Pins down the order in which the tree's visiting, searching, copying and deleting walks reach
 * their nodes. Short recursive functions state each order, and the walks of TTreeBase have to
 * produce the same logs, first on a fixed tree with written-out results and then on random trees.
 * Visits and searches record into lists handed to their callbacks, while copies and deletions are
 * recorded by the nodes in the log they share, so that log must outlive them and be emptied
 * between steps.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdarg>
#include <functional>
#include <string>
#include <vector>

#include "foundation/failure/Failure.h"
#include "scene/tree/NodeLists.h"
#include "scene/tree/TreeBase.h"
#include "tests/scene/tree/TreeTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace {

using tree_test::NameOf;
using tree_test::RandomTree;
using tree_test::Shape;
using tree_test::TestNode;

using Log = std::vector<std::string>;

// The walks in their nested form, as plain references.
void NestedVisit(TTreeBase* node, Log& log) {
    // After a node come its later siblings and only then its children. In the fixed tree A, B and
    // C are therefore followed by B1 and B11, and A's children come last, since A waits for
    // everything to its right.
    if (node == nullptr) return;
    log.push_back(NameOf(node));
    NestedVisit(node->GetRightSibling(), log);
    NestedVisit(node->GetFirstChild(), log);
}

TTreeBase* NestedFind(TTreeBase* node, const std::function<int16_t(TTreeBase*)>& answer) {
    if (node == nullptr) return nullptr;
    // Asked once and kept, because the callers' answer functions also log the question.
    const int16_t said = answer(node);
    if (said == TTreeBase::kFound) return node;
    // The later siblings are searched whatever the answer was; kSkipChildren closes off only the
    // node's own children.
    if (TTreeBase* later = NestedFind(node->GetRightSibling(), answer)) return later;
    return said == TTreeBase::kGoOn ? NestedFind(node->GetFirstChild(), answer) : nullptr;
}

TTreeBase* NestedFindFrom(TTreeBase* start, const std::function<int16_t(TTreeBase*)>& answer) {
    // The start is handled apart from NestedFind so that its own siblings stay out of the search.
    const int16_t said = answer(start);
    if (said == TTreeBase::kFound) return start;
    return said == TTreeBase::kGoOn ? NestedFind(start->GetFirstChild(), answer) : nullptr;
}

// A node goes after its children and after its later siblings, so nothing still needed to continue
// is deleted early. Among A, B and C without children the order is C, B, A.
void NestedDeleteOrder(TTreeBase* node, Log& log) {
    if (node == nullptr) return;
    NestedDeleteOrder(node->GetFirstChild(), log);
    NestedDeleteOrder(node->GetRightSibling(), log);
    log.push_back("delete " + NameOf(node));
}

// What CloneTree's nested form calls, in order.
void NestedCloneOrder(TTreeBase* node, Log& log, bool top) {
    log.push_back("clone " + NameOf(node));
    // Children are copied from last to first, and a copy is reported as attached only after its
    // whole subtree has been copied. The top copy gets no parent and so no such entry.
    for (TTreeBase* child = node->GetLastChild(); child; child = child->GetLeftSibling())
        NestedCloneOrder(child, log, false);
    if (!top) log.push_back("attached " + NameOf(node) + "'");
}

// An answer that depends only on the node, for comparing two walks.
int16_t Scrambled(TTreeBase* node, int16_t kinds) {
    // The unsigned product wraps around instead of overflowing, and the result lies between 0 and
    // kinds - 1. For node "1" the shifted value is 20737779, giving 1 with two kinds and 0 with
    // three.
    const unsigned hash = static_cast<unsigned>(std::stoi(NameOf(node))) * 2654435761u;
    return static_cast<int16_t>((hash >> 7) % static_cast<unsigned>(kinds));
}

// The shape of the copies: each name followed by "'".
std::string Primed(const std::string& shape) {
    std::string primed;
    for (size_t i = 0; i < shape.size(); ++i) {
        primed += shape[i];
        // A name ends at a letter or digit with no further one behind it, so "B11" gets a single
        // mark: "R(B11)" becomes "R'(B11')". The casts are needed because isalnum is undefined for
        // negative char values.
        const bool nameEnds =
            std::isalnum(static_cast<unsigned char>(shape[i])) &&
            (i + 1 == shape.size() || !std::isalnum(static_cast<unsigned char>(shape[i + 1])));
        if (nameEnds) primed += "'";
    }
    return primed;
}

// R(A(A1,A2),B(B1(B11)),C)
TestNode* FixedTree(Log* log) {
    auto* root = new TestNode("R", log);
    auto add = [&](TTreeBase* parent, const char* name) {
        auto* node = new TestNode(name, log);
        parent->InsertLast(node, nullptr);
        return node;
    };
    TestNode* a = add(root, "A");
    add(a, "A1");
    add(a, "A2");
    add(add(add(root, "B"), "B1"), "B11");
    add(root, "C");
    // Drops the "attached" entries from building, so callers start with an empty log.
    if (log != nullptr) log->clear();
    return root;
}

TEST(TreeWalks, OrdersOfAFixedTree) {
    Log log;
    TestNode* root = FixedTree(&log);
    Log visited;
    // The callback captures nothing, so the list it fills travels through the data pointer.
    root->VisitSubtree(
        [](TTreeBase* node, void* data) { static_cast<Log*>(data)->push_back(NameOf(node)); },
        &visited);
    EXPECT_EQ(visited, (Log{"R", "A", "B", "C", "B1", "B11", "A1", "A2"}));

    // B says no: its children are skipped, its later sibling C is not.
    visited.clear();
    root->VisitSubtreeWhile(
        [](TTreeBase* node, void* data) {
            static_cast<Log*>(data)->push_back(NameOf(node));
            return NameOf(node) != "B";
        },
        &visited);
    EXPECT_EQ(visited, (Log{"R", "A", "B", "C", "A1", "A2"}));

    // The visits above wrote only to visited, so the shared log is still empty and now receives
    // just the copying.
    TTreeBase* copy = root->CloneTree(0, nullptr, nullptr);
    EXPECT_EQ(Shape(copy), "R'(A'(A1',A2'),B'(B1'(B11')),C')");
    EXPECT_EQ(log, (Log{"clone R", "clone C", "attached C'", "clone B", "clone B1", "clone B11",
                        "attached B11'", "attached B1'", "attached B'", "clone A", "clone A2",
                        "attached A2'", "clone A1", "attached A1'", "attached A'"}));
    log.clear();
    copy->DeleteTree(nullptr);
    EXPECT_EQ(log, (Log{"delete A2'", "delete A1'", "delete B11'", "delete B1'", "delete C'",
                        "delete B'", "delete A'", "delete R'"}));
    root->DeleteTree(nullptr);
}

TEST(TreeWalks, FindSearchesLaterSiblingsBeforeChildren) {
    TestNode* root = FixedTree(nullptr);
    // Here found is a name, with "none" standing for a null result, and asked lists each node the
    // callback was given, which shows where the search stopped or turned away.
    struct Case {
        const char* skip;  // answered 0
        const char* find;  // answered 2
        const char* found;
        Log asked;
    };
    const Case cases[] = {
        {"", "B11", "B11", {"R", "A", "B", "C", "B1", "B11"}},
        {"A", "A2", "none", {"R", "A", "B", "C", "B1", "B11"}},
        // A skipped node's later siblings are still searched.
        {"A", "C", "C", {"R", "A", "B", "C"}},
        {"R", "A", "none", {"R"}},
        {"", "R", "R", {"R"}},
        {"", "none", "none", {"R", "A", "B", "C", "B1", "B11", "A1", "A2"}},
    };
    for (const Case& c : cases) {
        Log asked;
        TTreeBase* found = root->FindInSubtree(
            [](TTreeBase* node, va_list* arguments) -> int16_t {
                // The values have to be read in the order and with the types in which they are
                // passed after the callback: two texts, then the list.
                const char* skip = va_arg(*arguments, const char*);
                const char* find = va_arg(*arguments, const char*);
                Log* asked = va_arg(*arguments, Log*);
                asked->push_back(NameOf(node));
                if (NameOf(node) == find) return TTreeBase::kFound;
                return NameOf(node) == skip ? TTreeBase::kSkipChildren : TTreeBase::kGoOn;
            },
            c.skip, c.find, &asked);
        EXPECT_EQ(found != nullptr ? NameOf(found) : "none", c.found) << c.find;
        EXPECT_EQ(asked, c.asked) << c.find;
    }
    root->DeleteTree(nullptr);
}

TEST(TreeWalks, EveryCallOfTheArgumentsWalkReadsTheArgumentsFromTheFirst) {
    TestNode* root = FixedTree(nullptr);
    Log seen;
    // Were the argument list not restarted for every node, the second call would read past the 7.
    // A answers false, so A1 and A2 are missing from the result.
    root->VisitSubtreeWhileArgs(
        [](TTreeBase* node, va_list* arguments) {
            Log* seen = va_arg(*arguments, Log*);
            const int stop = va_arg(*arguments, int);
            seen->push_back(NameOf(node) + ":" + std::to_string(stop));
            return NameOf(node) != "A";
        },
        &seen, 7);
    EXPECT_EQ(seen, (Log{"R:7", "A:7", "B:7", "C:7", "B1:7", "B11:7"}));
    root->DeleteTree(nullptr);
}

TEST(TreeWalks, RandomTreesWalkAsTheNestedFormsDo) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        Log log;
        // Between 8 nodes (seed 1) and 281 (seed 40).
        TestNode* root = RandomTree(1 + static_cast<int>(seed * 7 % 300), seed, &log);
        Log expected, walked;
        NestedVisit(root, expected);
        // Keeps the root's entry alone; the rest is appended again from its first child, so the
        // expectation never depends on siblings of the root.
        expected.resize(1);
        NestedVisit(root->GetFirstChild(), expected);
        root->VisitSubtree(
            [](TTreeBase* node, void* data) { static_cast<Log*>(data)->push_back(NameOf(node)); },
            &walked);
        EXPECT_EQ(walked, expected) << seed;

        for (int16_t kinds : {2, 3}) {
            Log nestedAsked, asked;
            TTreeBase* nested = NestedFindFrom(root, [&](TTreeBase* node) {
                nestedAsked.push_back(NameOf(node));
                return Scrambled(node, kinds);
            });
            TTreeBase* found = root->FindInSubtree(
                [](TTreeBase* node, va_list* arguments) -> int16_t {
                    // Read as int, not int16_t, because small integers are widened when passed
                    // through variable arguments.
                    const int kinds = va_arg(*arguments, int);
                    va_arg(*arguments, Log*)->push_back(NameOf(node));
                    return Scrambled(node, static_cast<int16_t>(kinds));
                },
                static_cast<int>(kinds), &asked);
            EXPECT_EQ(found, nested) << seed;
            EXPECT_EQ(asked, nestedAsked) << seed;
        }

        Log cloneOrder;
        NestedCloneOrder(root, cloneOrder, true);
        TTreeBase* copy = root->CloneTree(0, nullptr, nullptr);
        // RandomTree emptied the log and the walks so far did not write to it, so it holds the
        // copying and nothing else.
        EXPECT_EQ(log, cloneOrder) << seed;
        EXPECT_EQ(Shape(copy), Primed(Shape(root))) << seed;
        EXPECT_TRUE(tree_test::LinksAgree(copy)) << seed;

        Log deleteOrder;
        // Worked out before the deletion, as the names are gone afterwards. The copy itself is
        // added last, apart from the recursion, so only what lies below it is walked.
        NestedDeleteOrder(copy->GetFirstChild(), deleteOrder);
        deleteOrder.push_back("delete " + NameOf(copy));
        log.clear();
        copy->DeleteTree(nullptr);
        EXPECT_EQ(log, deleteOrder) << seed;
        root->DeleteTree(nullptr);
    }
}

}  // namespace
