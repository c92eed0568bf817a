#include "scene/tree/NodeConversion.h"

#include <vector>

#include "scene/tree/TreeNode.h"

namespace {

constexpr FixedVector3 kUnitScale{kFixedOne, kFixedOne, kFixedOne};

TTree* NodeOf(TTreeBase* node) {
    return static_cast<TTree*>(node);
}

bool IsUnit(const FixedVector3& scale) {
    return scale.Equal(&kUnitScale);
}

bool IsRotated(const TConversionRecord& record) {
    return !record.transform.GetRotation().IsIdentity();
}

// Component-wise checked products and saturating quotients.
FixedVector3 Times(FixedVector3 a, const FixedVector3& b) {
    a.x.MultiplyBy(&b.x);
    a.y.MultiplyBy(&b.y);
    a.z.MultiplyBy(&b.z);
    return a;
}

FixedVector3 Over(FixedVector3 a, const FixedVector3& b) {
    a.x.DivideBy(&b.x);
    a.y.DivideBy(&b.y);
    a.z.DivideBy(&b.z);
    return a;
}

// Pre-order over the subtree without recursion; visit may move the node it is given, never
// another, and answers whether the node's children are to be visited (taken after it).
template <typename Visit>
void WalkDown(TTree* node, Visit visit) {
    std::vector<TTree*> pending{node};
    while (!pending.empty()) {
        TTree* current = pending.back();
        pending.pop_back();
        if (!visit(current)) continue;
        for (TTreeBase* child = current->GetLastChild(); child != nullptr;
             child = child->GetLeftSibling())
            pending.push_back(NodeOf(child));
    }
}

// Groups the conversion left without children. The walk may still hold them, so they are
// unlinked at once and deleted only when the whole conversion has returned, or failed.
class EmptiedGroups {
public:
    EmptiedGroups() = default;
    EmptiedGroups(const EmptiedGroups&) = delete;
    EmptiedGroups& operator=(const EmptiedGroups&) = delete;
    ~EmptiedGroups() {
        for (TTree* group : groups_) group->DeleteTree(nullptr);
    }

    // Before a node leaves its parent, so that Add cannot fail.
    void MakeRoom() { groups_.reserve(groups_.size() + 1); }
    void Add(TTree* group) {
        group->UnLink();
        groups_.push_back(group);
    }

private:
    std::vector<TTree*> groups_;
};

// What the old format made of the ancestors of an old node, from its parent up.
struct OldAncestry {
    // The ancestors' old transforms composed, the root's applied last.
    TTransform transform;
    // The product of the ancestors' old scales, and of the groups' current per-axis scales.
    FixedVector3 oldScales = kUnitScale;
    FixedVector3 groupScales = kUnitScale;
    // The highest group with a per-axis scale that a rotated node lies below (the node
    // itself included); a group without parent has nowhere to move its children to.
    TTree* scaledGroup = nullptr;
};

OldAncestry AncestryOf(TTree* node, const TConversionRecord& record) {
    OldAncestry ancestry;
    bool rotated = IsRotated(record);
    for (TTree* above = node->GetParentNode(); above != nullptr; above = above->GetParentNode()) {
        if (above->GetType() == TTree::kGroupType) {
            FixedVector3 scale;
            above->GetXYZScaling(scale);
            ancestry.groupScales = Times(ancestry.groupScales, scale);
            if (rotated && !IsUnit(scale) && above->GetParentNode() != nullptr)
                ancestry.scaledGroup = above;
        }
        const TConversionRecord* own = above->GetConversionRecord();
        if (own == nullptr) continue;
        ancestry.oldScales = Times(ancestry.oldScales, own->oldScale);
        own->transform.Multiply(ancestry.transform, ancestry.transform);
        if (IsRotated(*own)) rotated = true;
    }
    return ancestry;
}

// Puts the node under the scaled group's parent with the old transforms and scales of the
// ancestors it leaves folded into its own record and local transform.
void MoveAbove(TTree* node, TConversionRecord& record, TTree* scaledGroup, EmptiedGroups& emptied) {
    TTree* destination = scaledGroup->GetParentNode();
    FixedVector3 scale = record.oldScale;
    TTransform transform(record.transform);
    for (TTree* above = node->GetParentNode(); above != destination;
         above = above->GetParentNode()) {
        const TConversionRecord* own = above->GetConversionRecord();
        if (own == nullptr) continue;
        scale = Times(scale, own->oldScale);
        own->transform.Multiply(transform, transform);
    }
    emptied.MakeRoom();
    TTree* oldParent = NodeOf(node->UnLink());
    if (oldParent->GetType() == TTree::kGroupType && oldParent->GetFirstChild() == nullptr)
        emptied.Add(oldParent);
    destination->InsertLast(node, nullptr);
    record.transform.Assign(transform);
    record.oldScale = scale;
    node->SetTransform(transform);
}

// The node's stored transform is its old one, as read: it becomes the local transform that
// gives the old world placement under the ancestors as they now are, and the old scales
// above it become the node's own per-axis scale.
void KeepOldPlacement(TTree* node, TConversionRecord& record, const OldAncestry& ancestry) {
    const FixedVector3 scale =
        Over(Times(record.oldScale, ancestry.oldScales), ancestry.groupScales);
    TTransform oldWorld;
    ancestry.transform.Multiply(oldWorld, record.transform);
    node->InvalidateGlobalTransform();
    TTransform inverse;
    node->GetGlobalTransform().GetInverse(inverse);
    TTransform correction;
    inverse.Multiply(correction, oldWorld);
    TTransform local;
    record.transform.Multiply(local, correction);
    node->SetTransform(local);
    if (IsUnit(scale)) return;
    local.SetHotPoint(Times(local.GetHotPoint(), scale));
    node->SetTransform(local);
    node->SetXYZScaling(scale);
}

}  // namespace

void TTree::CreateConversionRecord() {
    apart_->conversion.reset(new TConversionRecord);
    apart_->conversion->scene = scene_;
}

void TTree::FreeConversionRecord() {
    apart_->conversion.reset();
}

void CreateConversionRecords(TTree* root) {
    root->VisitSubtree([](TTreeBase* node, void*) { NodeOf(node)->CreateConversionRecord(); },
                       nullptr);
}

void FreeConversionRecords(TTree* root) {
    root->VisitSubtree([](TTreeBase* node, void*) { NodeOf(node)->FreeConversionRecord(); },
                       nullptr);
}

void ConvertOldNode(TTree* node) {
    EmptiedGroups emptied;
    WalkDown(node, [&](TTree* current) {
        TConversionRecord* record = current->GetConversionRecord();
        if (record == nullptr || record->oldFormat == 0) return false;
        if (current->GetParentNode() == nullptr) return true;
        // Each move takes the node strictly higher, so this ends.
        for (;;) {
            const OldAncestry ancestry = AncestryOf(current, *record);
            if (ancestry.scaledGroup == nullptr) {
                KeepOldPlacement(current, *record, ancestry);
                return true;
            }
            MoveAbove(current, *record, ancestry.scaledGroup, emptied);
        }
    });
}

void PrepareOldNode(TTree* node, int16_t version) {
    if (version > 3) return;
    WalkDown(node, [](TTree* current) {
        TConversionRecord* record = current->GetConversionRecord();
        if (record == nullptr) return true;
        FixedVector3 scale;
        current->GetXYZScaling(scale);
        FixedVector3 groupScales = kUnitScale;
        FixedVector3 oldScales = kUnitScale;
        TTransform world(current->GetGlobalTransform());
        TTransform above;
        for (TTree* parent = current->GetParentNode(); parent != nullptr;
             parent = parent->GetParentNode()) {
            const TConversionRecord* own = parent->GetConversionRecord();
            if (own == nullptr) continue;
            if (parent->GetType() == TTree::kGroupType)
                groupScales = Times(groupScales, own->oldScale);
            oldScales = Times(oldScales, own->oldScale);
            own->transform.Multiply(above, above);
        }
        TTransform inverse;
        above.GetInverse(inverse);
        inverse.Multiply(record->transform, world);
        record->oldScale = Over(Times(scale, groupScales), oldScales);
        record->transform.SetHotPoint(Over(record->transform.GetHotPoint(), record->oldScale));
        return true;
    });
}
