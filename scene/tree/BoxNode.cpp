/*
 * Implements a tree node that holds one box, at first a cube centred on the origin, and reports it
 * as its bounding box. Clone and CopyTo both go through CopyDataTo, which copies the base node's
 * data and then the box.
 */
#include "scene/tree/BoxNode.h"

#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/RString.h"

namespace {

constexpr int16_t kNodeNames = 8001;
constexpr int32_t kBoxNodeName = 6;

}  // namespace

TBoxNode::TBoxNode() {
    const FixedVector3 half{FixedNumber(kDefaultHalfSize), FixedNumber(kDefaultHalfSize),
                            FixedNumber(kDefaultHalfSize)};
    box_.SetSymmetric(&half);
}

TTreeBase* TBoxNode::Clone(int16_t mode, CloneMap*) {
    auto* node = new TBoxNode;
    CopyDataTo(mode, node);
    return node;
}

void TBoxNode::Delete(void*) {
    delete this;
}

// A target of another node type has no box to receive, so it gets only the data that the base
// class copies.
void TBoxNode::CopyTo(TTree* node) {
    if (auto* boxNode = dynamic_cast<TBoxNode*>(node))
        CopyDataTo(1, boxNode);
    else
        TTree::CopyDataTo(1, node);
}

void TBoxNode::GetBBox(FixedBBox3& box, int16_t) {
    box = box_;
}

void TBoxNode::GetName(RString& name) {
    ReadResourceString(name, kNodeNames, kBoxNodeName);
}

void TBoxNode::CopyDataTo(int16_t mode, TBoxNode* target) {
    TTree::CopyDataTo(mode, target);
    target->box_ = box_;
}

void TBoxNode::DescribeParams() {
    GetTimeBased().EnsureData(false);
}

TBoxNode* CreateBoxNode() {
    return new TBoxNode;
}
