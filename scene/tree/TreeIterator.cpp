/*
 * Prepares walks over a subtree: each start method picks one set of filter, descend test and root
 * flags, and First must come before Next, since Next steps past the root without returning it.
 */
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
    // The root is skipped but entered whatever the test says: with children A and B, and C under
    // A, the walk gives A and B.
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
    // Next does its own counting, so the count is still 0 here.
    if (skipRoot_ || (filter_ != nullptr && !filter_(current_))) return Next();
    count_ = 1;
    return current_;
}

int16_t TreeIterator::GetDepth() const {
    const size_t depth = resume_.size();
    return depth < INT16_MAX ? static_cast<int16_t>(depth) : INT16_MAX;
}
