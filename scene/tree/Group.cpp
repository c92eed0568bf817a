#include "scene/tree/Group.h"

#include <vector>

#include "foundation/geometry/FixedStreams.h"
#include "foundation/text/TaggedText.h"
#include "platform/icons/IconEntry.h"
#include "platform/icons/IconHooks.h"
#include "scene/SceneModelContext.h"
#include "scene/SceneModelHooks.h"
#include "scene/masters/NotificationCodes.h"
#include "scene/transform/Transform.h"
#include "scene/tree/TreeIterator.h"
#include "winsys/api/WinCom.h"

namespace {

constexpr uint32_t kMaximumTag = FourCharCode("boxM");
constexpr uint32_t kMinimumTag = FourCharCode("boxm");
constexpr uint32_t kOpenTag = FourCharCode("open");
constexpr uint32_t kModuleKind = FourCharCode("PERS");
constexpr int16_t kMinimumCorner = 0;
constexpr int16_t kMaximumCorner = 7;

bool EntersChildren(TTreeBase* node) {
    return static_cast<TTree*>(node)->IsOpen();
}

FixedBBox3 Cube(FixedNumber half) {
    const FixedVector3 extent{half, half, half};
    FixedBBox3 box;
    box.SetSymmetric(&extent);
    return box;
}

// Extends the box by the corners of a node's own box, mapped by toFrame.
void ExtendByBox(FixedBBox3* box, const TTransform& toFrame, FixedBBox3 own) {
    own.ClearInvertedAxes();
    if (own.IsEmpty()) return;
    for (int16_t corner = kMinimumCorner; corner <= kMaximumCorner; ++corner) {
        FixedVector3 point;
        own.GetCorner(&point, corner);
        point = toFrame.MapPoint(point);
        box->ExtendToPoint(&point);
    }
}

// A node entered by the box walk, with its frame in the group's coordinates.
struct EnteredFrame {
    TTreeBase* node;
    TTransform toGroup;
};

}  // namespace

FixedBBox3 TGroup::DefaultBox() {
    return Cube(FixedNumber(16 * kFixedOne.raw));
}

TGroup::TGroup() {
    SetRenamable(1);
    AddIconToSharedCache(kOpenIconID, kIconPlain | kIconDarkened);
    AddIconToSharedCache(kClosedIconID, kIconPlain | kIconDarkened);
}

TGroup::~TGroup() {
    if (comInterface_ != nullptr) comInterface_->Release();
}

TTreeBase* TGroup::Clone(int16_t mode, CloneMap*) {
    auto* group = new TGroup;
    CopyDataTo(mode, group);
    return group;
}

void TGroup::Delete(void*) {
    delete this;
}

void TGroup::CopyTo(TTree* node) {
    if (auto* group = dynamic_cast<TGroup*>(node))
        CopyDataTo(1, group);
    else if (auto* object = dynamic_cast<T3DObject*>(node))
        T3DObject::CopyDataTo(1, object);
    else
        TTree::CopyDataTo(1, node);
}

uint32_t TGroup::GetModuleKind() {
    return kModuleKind;
}

void TGroup::Invalidate() {
    boxValid_ = 0;
    T3DObject::Invalidate();
}

void TGroup::CreateCOMInterface() {
    TTree::CreateCOMInterface();
    if (comInterface_ == nullptr) comInterface_ = GetSceneModelHooks().newGroupCOMFace(this);
}

void TGroup::CopyDataTo(int16_t mode, TGroup* target) {
    T3DObject::CopyDataTo(mode, target);
    target->open_ = open_;
    target->box_ = box_;
    target->boxValid_ = boxValid_;
}

void TGroup::DescribeParams() {
    T3DObject::DescribeParams();
    GetTimeBased().EnableParam(GetSceneModelContext().nodeParams.shadingDomain, false);
}

void TGroup::DoOpenClose(bool open) {
    if (open == (open_ != 0)) return;
    open_ = open ? 1 : 0;
    if (open) {
        NotifyChange(kNoticeGroupOpened);
        return;
    }
    Invalidate();
    NotifyChange(kNoticeGroupClosed);
}

void TGroup::SetBBox(const FixedBBox3& box) {
    box_ = box;
    boxValid_ = 1;
}

void TGroup::GetBBox(FixedBBox3& box, int16_t flag) {
    if (flag == 0) {
        if (boxValid_ == 0) ComputeBBox(0);
        box = box_;
        return;
    }
    ComputeBBox(flag);
    box = box_;
    ComputeBBox(0);
}

void AddNodeBoxInFrame(FixedBBox3* box, const TTransform& toFrame, TTree* node, int16_t flag) {
    FixedBBox3 own;
    node->GetBBox(own, flag);
    TTransform toNode;
    toFrame.Multiply(toNode, node->GetGlobalTransform());
    ExtendByBox(box, toNode, own);
}

void TGroup::ComputeBBox(int16_t flag) {
    // A closed group inside takes its own box, so the groups it needs are computed first,
    // the deepest first, rather than nested one call in the other: files decide how deep
    // groups go. Each group found lies below the one that found it.
    std::vector<TGroup*> groups{this};
    for (size_t i = 0; i < groups.size(); ++i) groups[i]->AppendGroupsToCompute(flag, groups);
    for (auto group = groups.rbegin(); group != groups.rend(); ++group) (*group)->GatherBox(flag);
    if (flag == 0) return;
    // Below this group a box asked with a flag is not kept: the groups inside get their
    // plain boxes back.
    for (size_t i = 1; i < groups.size(); ++i) groups[i]->boxValid_ = 0;
    for (size_t i = groups.size() - 1; i >= 1; --i) groups[i]->GatherBox(0);
}

void TGroup::AppendGroupsToCompute(int16_t flag, std::vector<TGroup*>& groups) {
    TreeIterator walk;
    walk.StartPruned(this, EntersChildren, true);
    for (TTreeBase* visited = walk.First(); visited != nullptr; visited = walk.Next()) {
        if (visited == this || !static_cast<TTree*>(visited)->IsClosed()) continue;
        auto* group = dynamic_cast<TGroup*>(visited);
        if (group != nullptr && (flag != 0 || group->boxValid_ == 0)) groups.push_back(group);
    }
}

void TGroup::GatherBox(int16_t flag) {
    FixedBBox3 box;
    box.SetEmpty();
    // The frames of the nodes entered on the way down to the current one. A node's frame
    // is its parent's composed with its effective local transform: the same as the
    // inverse of the group's world transform after the node's, without the inverse, and
    // without composing every ancestor chain anew.
    std::vector<EnteredFrame> entered;
    entered.push_back({this, TTransform()});
    TreeIterator walk;
    walk.StartPruned(this, EntersChildren, true);
    walk.First();
    for (TTreeBase* visited = walk.Next(); visited != nullptr; visited = walk.Next()) {
        auto* node = static_cast<TTree*>(visited);
        while (entered.back().node != node->GetParent()) entered.pop_back();
        TTransform toGroup;
        entered.back().toGroup.Multiply(toGroup, node->GetTransform());
        if (!node->IsClosed()) {
            if (node->IsOpen() && node->GetFirstChild() != nullptr)
                entered.push_back({node, TTransform(toGroup)});
            continue;
        }
        // The groups inside were computed just before.
        auto* group = dynamic_cast<TGroup*>(node);
        FixedBBox3 own;
        if (group != nullptr)
            own = group->box_;
        else
            node->GetBBox(own, flag);
        ExtendByBox(&box, toGroup, own);
    }
    if (box.IsEmpty()) box = Cube(kFixedOne);
    SetBBox(box);
}

void TGroup::ReadTag(uint32_t tag, RStream& stream) {
    // The box read is kept for writing only: it is computed anew on first use.
    switch (tag) {
        case kMaximumTag:
            ReadFixedVector3(stream, &box_.max);
            return;
        case kMinimumTag:
            ReadFixedVector3(stream, &box_.min);
            return;
        case kOpenTag:
            open_ = TaggedText::GetBoolean(stream) ? 1 : 0;
            return;
        default:
            T3DObject::ReadTag(tag, stream);
    }
}

void TGroup::WriteFields(RStream& stream) {
    T3DObject::WriteFields(stream);
    FixedVector3 corner;
    box_.GetCorner(&corner, kMaximumCorner);
    WriteTaggedFixedVector3(stream, kMaximumTag, &corner);
    box_.GetCorner(&corner, kMinimumCorner);
    WriteTaggedFixedVector3(stream, kMinimumTag, &corner);
    TaggedText::PutTokenBoolean(stream, kOpenTag, open_ != 0);
}

TGroup* CreateGroup() {
    return new TGroup;
}
