/*
 * Runs every kind of walk over a million nodes, once as one row of siblings and once as one chain,
 * on a thread with a small stack. Each case builds its tree on the normal stack, resets the static
 * counters, then lets WalkCloneAndDelete visit, iterate, copy, search and delete before the totals
 * are compared. Both the tree and its copy are gone when that function returns.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "scene/tree/NodeLists.h"
#include "scene/tree/TreeBase.h"
#include "scene/tree/TreeIterator.h"
#include "tests/scene/tree/TreeTestSupport.h"

namespace {

constexpr int kMillion = 1000000;

// Counts the copies and deletions of all its kind.
class CountedNode final : public TTreeBase {
public:
    TTreeBase* Clone(int16_t, CloneMap*) override {
        ++clones;
        return new CountedNode;
    }
    void Delete(void*) override {
        ++deletions;
        delete this;
    }
    // Shared by all nodes and therefore by both cases, which is why each case sets them back to
    // zero.
    static inline int64_t clones = 0;
    static inline int64_t deletions = 0;
};

struct Counts {
    int64_t visited = 0;
    int64_t iterated = 0;
    int32_t deepest = 0;
    int64_t found = 0;
};

void WalkCloneAndDelete(TTreeBase* root, Counts& counts) {
    root->VisitSubtree([](TTreeBase*, void* data) { ++*static_cast<int64_t*>(data); },
                       &counts.visited);
    TreeIterator iterator;
    iterator.Start(root);
    for (TTreeBase* node = iterator.First(); node != nullptr; node = iterator.Next()) {
        ++counts.iterated;
        if (iterator.GetDepth() > counts.deepest) counts.deepest = iterator.GetDepth();
    }
    TTreeBase* copy = root->CloneTree(0, nullptr, nullptr);
    // The node sought has neither children nor a right sibling. In the row that is the last child,
    // in the chain the tip, so the search has to cross the whole copy.
    TTreeBase* last = copy->FindInSubtree([](TTreeBase* node, va_list*) -> int16_t {
        return node->LacksLink(TTreeBase::kNoChildren) &&
                       node->LacksLink(TTreeBase::kNoRightSibling)
                   ? TTreeBase::kFound
                   : TTreeBase::kGoOn;
    });
    // Noted before the copy is deleted, since last points into it.
    counts.found = last != nullptr ? 1 : 0;
    copy->DeleteTree(nullptr);
    root->DeleteTree(nullptr);
}

TEST(TreeScale, AMillionWideAndAMillionDeepWithoutStackGrowth) {
    struct Case {
        const char* what;
        bool deep;
        int32_t depth;  // the iterator's depth is 16-bit
    };
    for (const Case& c : {Case{"wide", false, 1}, Case{"deep", true, INT16_MAX}}) {
        auto* root = new CountedNode;
        TTreeBase* tip = root;
        // Starts at 1 because the root is the first of the million.
        for (int i = 1; i < kMillion; ++i) {
            auto* node = new CountedNode;
            (c.deep ? tip : root)->InsertLast(node, nullptr);
            tip = node;
        }
        CountedNode::clones = CountedNode::deletions = 0;
        Counts counts;
        tree_test::OnSmallStack([&] { WalkCloneAndDelete(root, counts); });
        EXPECT_EQ(counts.visited, kMillion) << c.what;
        EXPECT_EQ(counts.iterated, kMillion) << c.what;
        EXPECT_EQ(counts.found, 1) << c.what;
        EXPECT_EQ(CountedNode::clones, kMillion) << c.what;
        // The original and its copy, a million each.
        EXPECT_EQ(CountedNode::deletions, 2 * kMillion) << c.what;
        // The tip of the chain lies 999999 levels down, yet the largest depth the iterator reports
        // there is 32767.
        EXPECT_EQ(counts.deepest, c.depth) << c.what;
    }
}

}  // namespace
