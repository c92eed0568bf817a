#pragma once
#include <cstdint>
#include <vector>

#include "scene/tree/TreeBase.h"

// A resumable depth-first walk of a subtree in child order: a node, then its children,
// then its later siblings. A filter leaves nodes out without pruning them; a descend test
// keeps the walk out of a node's children. The iterator lives on the stack of whoever
// walks, and the tree must not change under it.
//
// On the way down it notes the right sibling of every node it enters, so that leaving a
// subtree takes the next node from that list rather than from the ancestors' links: the
// ancestors were met long before and are cold in the cache by then. The steps are inline,
// so that a walk keeps the iterator's state in registers.
class TreeIterator {
public:
    using Test = bool (*)(TTreeBase* node);

    // Every node, the root first.
    void Start(TTreeBase* root);
    void StartFiltered(TTreeBase* root, Test filter);
    // The root's direct children, in order, and nothing else.
    void StartChildren(TTreeBase* root);
    // With descendIntoRoot the root's children are entered whatever the test says.
    void StartPruned(TTreeBase* root, Test descendTest, bool descendIntoRoot);

    // Null when there is none.
    TTreeBase* First();
    TTreeBase* Next();

    TTreeBase* GetCurrent() const { return current_; }
    // Levels below the root; a tree deeper than 16 bits reads as 32767 down there.
    int16_t GetDepth() const;
    // How many nodes the iteration returned.
    int32_t GetCount() const { return count_; }

private:
    void Reset(TTreeBase* root, Test filter, Test descendTest, bool descendIntoRoot, bool skipRoot);
    bool Enters(TTreeBase* node) const;
    TTreeBase* Step(TTreeBase* node);

    TTreeBase* current_ = nullptr;
    TTreeBase* root_ = nullptr;
    Test filter_ = nullptr;
    Test descendTest_ = nullptr;
    bool descendIntoRoot_ = true;
    bool skipRoot_ = false;
    // One entry per level below the root: the right sibling of the node entered there.
    std::vector<TTreeBase*> resume_;
    int32_t count_ = 0;
};

inline bool TreeIterator::Enters(TTreeBase* node) const {
    if (node->GetFirstChild() == nullptr) return false;
    if (node == root_ && descendIntoRoot_) return true;
    return descendTest_ == nullptr || descendTest_(node);
}

// The node after this one in the walk, or null at the end. The root's own sibling is
// outside the walk.
inline TTreeBase* TreeIterator::Step(TTreeBase* node) {
    if (Enters(node)) {
        resume_.push_back(node != root_ ? node->GetRightSibling() : nullptr);
        return node->GetFirstChild();
    }
    if (node != root_)
        if (TTreeBase* right = node->GetRightSibling()) return right;
    while (!resume_.empty()) {
        TTreeBase* next = resume_.back();
        resume_.pop_back();
        if (next != nullptr) return next;
    }
    return nullptr;
}

inline TTreeBase* TreeIterator::Next() {
    TTreeBase* node = current_;
    while (node != nullptr) {
        node = Step(node);
        if (node == nullptr || filter_ == nullptr || filter_(node)) break;
    }
    current_ = node;
    if (node != nullptr) ++count_;
    return node;
}
