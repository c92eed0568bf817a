/*
 * Maintains the links of a tree whose children form a doubly linked list under their parent.
 * Insertions end with Attached and UnLink with Detached, once the links are complete, so overrides
 * see the finished state. UnLink and ReLink work as a pair through the remembered place,
 * LendAsOnlyChild and RestoreLinks through the returned Links.
 */
#include "scene/tree/TreeBase.h"

TTreeBase* TTreeBase::Clone(int16_t, CloneMap*) {
    return nullptr;
}

void TTreeBase::Delete(void*) {}

void TTreeBase::Attached(void*) {}

void TTreeBase::Detached() {}

void TTreeBase::InsertFirst(TTreeBase* child, void* data) {
    child->parent_ = this;
    child->leftSibling_ = nullptr;
    child->rightSibling_ = firstChild_;
    if (firstChild_ != nullptr)
        firstChild_->leftSibling_ = child;
    else
        lastChild_ = child;
    firstChild_ = child;
    child->Attached(data);
}

void TTreeBase::InsertLast(TTreeBase* child, void* data) {
    child->parent_ = this;
    child->rightSibling_ = nullptr;
    child->leftSibling_ = lastChild_;
    if (lastChild_ != nullptr)
        lastChild_->rightSibling_ = child;
    else
        firstChild_ = child;
    lastChild_ = child;
    child->Attached(data);
}

void TTreeBase::InsertLeft(TTreeBase* node, void* data) {
    if (parent_ == nullptr) return;
    // A new first child also changes the parent's firstChild_, which InsertFirst takes care of.
    // Past this line both neighbours exist and neither end of the list moves.
    if (leftSibling_ == nullptr) return parent_->InsertFirst(node, data);
    node->parent_ = parent_;
    node->leftSibling_ = leftSibling_;
    node->rightSibling_ = this;
    leftSibling_->rightSibling_ = node;
    leftSibling_ = node;
    node->Attached(data);
}

void TTreeBase::InsertRight(TTreeBase* node, void* data) {
    if (parent_ == nullptr) return;
    if (rightSibling_ == nullptr) return parent_->InsertLast(node, data);
    node->parent_ = parent_;
    node->rightSibling_ = rightSibling_;
    node->leftSibling_ = this;
    rightSibling_->leftSibling_ = node;
    rightSibling_ = node;
    node->Attached(data);
}

TTreeBase* TTreeBase::UnLink() {
    TTreeBase* parent = parent_;
    // An unlinked node keeps the place it remembers.
    if (parent == nullptr) return nullptr;
    // With children A, B and C, unlinking B remembers the parent and C, and ReLink puts B back
    // left of C. For C there is no right sibling, so the parent alone leads back, to the last
    // place.
    rememberedParent_ = parent;
    rememberedRight_ = rightSibling_;
    if (leftSibling_ != nullptr)
        leftSibling_->rightSibling_ = rightSibling_;
    else
        parent->firstChild_ = rightSibling_;
    if (rightSibling_ != nullptr)
        rightSibling_->leftSibling_ = leftSibling_;
    else
        parent->lastChild_ = leftSibling_;
    parent_ = leftSibling_ = rightSibling_ = nullptr;
    Detached();
    return parent;
}

void TTreeBase::ReLink(void* data) {
    TTreeBase* right = rememberedRight_;
    TTreeBase* parent = rememberedParent_;
    // Cleared before use, so a second ReLink without an UnLink in between does nothing.
    rememberedRight_ = rememberedParent_ = nullptr;
    if (right != nullptr)
        right->InsertLeft(this, data);
    else if (parent != nullptr)
        parent->InsertLast(this, data);
}

TTreeBase::Links TTreeBase::LendAsOnlyChild(TTreeBase* holder) {
    const Links links{parent_, leftSibling_, rightSibling_};
    // The old parent and siblings go on pointing at this node, which keeps its place open, so the
    // tree around it must not change until RestoreLinks.
    parent_ = holder;
    leftSibling_ = rightSibling_ = nullptr;
    holder->firstChild_ = holder->lastChild_ = this;
    return links;
}

void TTreeBase::RestoreLinks(TTreeBase* holder, const Links& links) {
    // The holder ends up without children, so it must have had none before the loan.
    holder->firstChild_ = holder->lastChild_ = nullptr;
    parent_ = links.parent;
    leftSibling_ = links.left;
    rightSibling_ = links.right;
}

bool TTreeBase::LacksLink(int16_t kind) const {
    switch (kind) {
        case kNoChildren:
            return firstChild_ == nullptr;
        case kNoParent:
            return parent_ == nullptr;
        case kNoLeftSibling:
            return leftSibling_ == nullptr;
        case kNoRightSibling:
            return rightSibling_ == nullptr;
        default:
            return false;
    }
}
