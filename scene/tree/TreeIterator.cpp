#include "scene/tree/TreeIterator.h"

namespace {

bool NeverDescend(TTreeBase*) {
    return false;
}

}  // namespace

void TreeIterator::Reset(TTreeBase* root, Test filter, Test descendTest, bool descendIntoRoot,
                         bool skipRoot) {
    root_ = current_ = root;
    filter_ = filter;
    descendTest_ = descendTest;
    descendIntoRoot_ = descendIntoRoot;
    skipRoot_ = skipRoot;
    resume_.clear();
    count_ = 0;
}

void TreeIterator::Start(TTreeBase* root) {
    Reset(root, nullptr, nullptr, true, false);
}

void TreeIterator::StartFiltered(TTreeBase* root, Test filter) {
    Reset(root, filter, nullptr, true, false);
}

void TreeIterator::StartChildren(TTreeBase* root) {
    Reset(root, nullptr, NeverDescend, true, true);
}

void TreeIterator::StartPruned(TTreeBase* root, Test descendTest, bool descendIntoRoot) {
    Reset(root, nullptr, descendTest, descendIntoRoot, false);
}

TTreeBase* TreeIterator::First() {
    resume_.clear();
    count_ = 0;
    current_ = root_;
    if (current_ == nullptr) return nullptr;
    if (skipRoot_ || (filter_ != nullptr && !filter_(current_))) return Next();
    count_ = 1;
    return current_;
}

bool TreeIterator::Enters(TTreeBase* node) const {
    if (node->GetFirstChild() == nullptr) return false;
    if (node == root_ && descendIntoRoot_) return true;
    return descendTest_ == nullptr || descendTest_(node);
}

int16_t TreeIterator::GetDepth() const {
    const size_t depth = resume_.size();
    return depth < INT16_MAX ? static_cast<int16_t>(depth) : INT16_MAX;
}

// The node after this one in the walk, or null at the end. The root's own sibling is
// outside the walk.
TTreeBase* TreeIterator::Step(TTreeBase* node) {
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

TTreeBase* TreeIterator::Next() {
    TTreeBase* node = current_;
    while (node != nullptr) {
        node = Step(node);
        if (node == nullptr || filter_ == nullptr || filter_(node)) break;
    }
    current_ = node;
    if (node != nullptr) ++count_;
    return node;
}
