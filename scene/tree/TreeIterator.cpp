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
    depth_ = 0;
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
    depth_ = 0;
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

// The node after this one in the walk, or null at the end.
TTreeBase* TreeIterator::Step(TTreeBase* node) {
    if (Enters(node)) {
        ++depth_;
        return node->GetFirstChild();
    }
    for (; node != root_; node = node->GetParent(), --depth_)
        if (TTreeBase* right = node->GetRightSibling()) return right;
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
