// The node's link, its freedom table and chain face, and its behaviours.
#include <vector>

#include "foundation/containers/ElementArray.h"
#include "scene/SceneModelContext.h"
#include "scene/deformers/DeformerComponent.h"
#include "scene/links/BehaviourComponent.h"
#include "scene/links/BehaviourList.h"
#include "scene/links/ComponentSlot.h"
#include "scene/links/LinkComponent.h"
#include "scene/links/LinkedPlacement.h"
#include "scene/masters/NotificationCodes.h"
#include "scene/transform/TransformMath.h"
#include "scene/tree/NodeAttachments.h"
#include "scene/tree/TreeIterator.h"
#include "scene/tree/TreeNode.h"

namespace {

using namespace TransformMath;

// One freedom of the node's linked chain.
struct FreedomEntry {
    int16_t freedom;  // 1-based within its link
    TLinkComponent* link;
    TTree* node;  // the owner of the link
};

NodeParamIndexes& Params() {
    return GetSceneModelContext().nodeParams;
}

TTransform LinkTransform(const FixedMatrix3& rotation, const FixedVector3& translation) {
    TTransform link;
    link.SetRotation(rotation);
    link.SetPosition(translation);
    return link;
}

// transform := transform after link, both about the origin of the node's frame: the link
// turns the node before its own rotation does.
void ComposeInNodeFrame(TTransform& transform, const TTransform& link) {
    // With the hot point h put back afterwards, p maps to M * (R * (p - h) + T) + position. The
    // point h therefore lands on M * T + position whatever the link's rotation, which makes it the
    // joint's pivot.
    const FixedVector3 hotPoint = transform.GetHotPoint();
    transform.SetHotPoint(FixedVector3{});
    transform.Multiply(transform, link);
    transform.SetHotPoint(hotPoint);
}

// Passes null on, so that an emptied slot also clears its parameter group.
TTimeBased* FaceOf(TAnimParamComponent* component) {
    return component != nullptr ? &component->GetTimeBased() : nullptr;
}

TTimeBased* FaceOf(TParamGroup* group) {
    return group;
}

// The slot made a copy (mode) of the source, or emptied; the copy is made before the old
// one goes, and group n names the new one.
template <typename Kind, typename Copy>
void ReplaceWithCopy(TTimeBased& owner, Kind*& slot, int16_t n, Kind* source, Copy copy) {
    // Copying first keeps the old component if the copy throws, and also works when source and
    // slot are the same object.
    Kind* made = source != nullptr ? copy(source) : nullptr;
    delete slot;
    slot = made;
    owner.ChangeParamGroup(FaceOf(slot), n);
}

}  // namespace

TTree::Attachments::~Attachments() {
    // The chain's list does not delete its elements, so they are released here, before the members
    // are destroyed.
    FreeDeformerChain();
    delete link;
    delete deformer;
    delete behaviours;
}

// Attachments are created on first need, so a node without a link, deformer or behaviours can do
// without them. Code that only reads tests attachments_ instead of calling this.
TTree::Attachments& TTree::Attach() {
    if (attachments_ == nullptr) attachments_ = std::make_unique<Attachments>(*this);
    return *attachments_;
}

// The link as it stands, without the animation reread that GetLink performs.
TLinkComponent* TTree::LinkSlot() const {
    return attachments_ != nullptr ? attachments_->link : nullptr;
}

TTreeChainNode& TTree::GetChainNode() {
    return Attach().chainNode;
}

TLinkComponent* TTree::GetLink() {
    RereadComponent(Params().link, LinkSlot());
    // The slot is read afresh, since the reread may have sent a change notification in between.
    return LinkSlot();
}

void TTree::SetLink(TLinkComponent* link) {
    SetComponentParam(&animation_, Attach().link, Params().link, link);
    // Nodes below may list this link's freedoms in their own tables, so the whole subtree is
    // rebuilt, not just this node.
    BuildLinkFreedomTable();
    InvalidateGlobalTransform();
    EndMove();
}

// Leaves the node where the link had put it: the effective transform and a copy of the link are
// taken while the link is still in place, then that transform is stored as the unlinked node's
// own. The caller owns the returned copy; without a link the answer is null and nothing changes.
std::unique_ptr<TLinkComponent> TTree::RemoveLink() {
    if (GetLink() == nullptr) return nullptr;
    TTransform effective(GetTransform());
    std::unique_ptr<TLinkComponent> removed(
        static_cast<TLinkComponent*>(LinkSlot()->CloneWithMode(1)));
    SetLink(nullptr);
    SetTransform(effective);
    return removed;
}

void TTree::SetLinkKeepingPlace(TLinkComponent* link) {
    if (link == nullptr) {
        RemoveLink();
        return;
    }
    // Besides saving work, this keeps the delete below from destroying the link that the caller
    // passed in.
    if (link == LinkSlot()) return;
    TTransform placed(GetTransform());
    FixedAffineTransform joint;
    link->GetTransform(&joint.m, &joint.t);
    FixedAffineTransform inverse;
    bool invertible = false;
    joint.Inverted(&inverse, &invertible);
    // The joint's inverse is composed in so that the new link cancels it. With no rotations, an
    // effective position of 20 and a link offset of 5, 15 is stored and the link brings the node
    // back to 20.
    ComposeInNodeFrame(placed, LinkTransform(inverse.m, inverse.t));
    // The caller keeps its link; the node owns this copy, made before the old link is deleted.
    auto* copy = static_cast<TLinkComponent*>(link->CloneWithMode(1));
    TLinkComponent*& slot = Attach().link;
    delete slot;
    slot = copy;
    animation_.ChangeParamGroup(&slot->GetTimeBased(), Params().link);
    // Stored directly: the new link must not place the node through the solve.
    StoreLocalTransform(placed);
    // Tables here and below still point at the deleted link until this rebuild, so it comes before
    // anything that uses the chain.
    BuildLinkFreedomTable();
    InvalidateGlobalTransform();
    EndMove();
}

void TTree::BuildLinkFreedomTable() {
    TreeIterator walk;
    walk.Start(this);
    for (TTreeBase* node = walk.First(); node != nullptr; node = walk.Next())
        static_cast<TTree*>(node)->BuildOwnFreedomTable();
}

void TTree::BuildOwnFreedomTable() {
    // A node without a link has no table, even if its ancestors are linked.
    if (LinkSlot() == nullptr) {
        if (attachments_ != nullptr) attachments_->freedoms.reset();
        return;
    }
    std::unique_ptr<ElementArray>& table = attachments_->freedoms;
    if (table == nullptr)
        table = std::make_unique<ElementArray>(static_cast<uint16_t>(sizeof(FreedomEntry)));
    else
        table->Clear();
    // The chain is the unbroken run of linked nodes from this one upwards, ending at the first
    // ancestor without a link. With two freedoms here and three on the parent, entries 1-2 are
    // this node's and 3-5 the parent's, so entry 4 is the parent's freedom 2.
    for (TTree* node = this; node != nullptr && node->LinkSlot() != nullptr;
         node = node->GetParentNode()) {
        TLinkComponent* link = node->LinkSlot();
        const int16_t count = link->GetNbrFreedom();
        for (int16_t f = 1; f <= count; ++f) {
            const FreedomEntry entry{f, link, node};
            table->InsertAt(table->Count() + 1, &entry);
        }
    }
}

// Changes the given transform in place, and leaves it untouched when the node has no link. Going
// through GetLink lets animated link values be reread first.
void TTree::ApplyLink(TTransform& transform) {
    TLinkComponent* link = GetLink();
    if (link == nullptr) return;
    FixedMatrix3 rotation;
    FixedVector3 translation;
    link->GetTransform(&rotation, &translation);
    ComposeInNodeFrame(transform, LinkTransform(rotation, translation));
}

void TTree::SetLinkedGlobalTransform(const TTransform& transform, int16_t mode) {
    InvalidateGlobalTransform();
    FixedMatrix3 matrix;
    FixedVector3 origin;
    transform.GetLinearPart(matrix, origin);
    if (PlaceLinkedNode(&GetChainNode(), GetBehaviours(), &matrix, &origin, mode)) {
        // Solving may change any link of the chain, so every node of the same linked run that the
        // freedom table covers is invalidated and told that its move has ended.
        for (TTree* node = this; node != nullptr && node->LinkSlot() != nullptr;
             node = node->GetParentNode()) {
            node->InvalidateGlobalTransform();
            node->EndMove();
        }
    }
    InvalidateGlobalTransform();
}

bool TTree::RereadComponent(int16_t param, TAnimParamComponent* component) {
    // A null component is answered before the parameter is checked. True tells the caller that
    // values changed, so that it can drop caches of its own, as GetDeformer does with the deform
    // box.
    if (component == nullptr || !animation_.CheckParamForRead(param)) return false;
    component->Invalidate();
    InvalidateGlobalTransform();
    NotifyChange(kNoticeAnimationReread);
    return true;
}

TBehaviourList* TTree::GetBehaviours() {
    TBehaviourList* behaviours = attachments_ != nullptr ? attachments_->behaviours : nullptr;
    if (behaviours != nullptr) behaviours->UpdateChangedChildren();
    return behaviours;
}

void TTree::SetBehaviours(TBehaviourList* behaviours) {
    TBehaviourList*& own = Attach().behaviours;
    // Covers both the node's own list coming back and null when there is none, so a list is never
    // synchronised with itself.
    if (behaviours == own) return;
    if (behaviours == nullptr) {
        delete own;
        own = nullptr;
        animation_.ChangeParamGroup(nullptr, Params().behaviours);
        return;
    }
    if (own == nullptr) {
        own = new TBehaviourList;
        animation_.ChangeParamGroup(own, Params().behaviours);
    }
    // The given list is not adopted: the node keeps its own list object and brings its children
    // into line, and the argument remains the caller's.
    own->SyncChildrenFrom(behaviours);
}

bool TTree::HasTransformBehaviour() {
    TBehaviourList* behaviours = GetBehaviours();
    // The list counts from 1; a node without behaviours fails the loop's null test and answers
    // false.
    for (int32_t i = 1; behaviours != nullptr && i <= behaviours->Count(); ++i)
        if (behaviours->At(i)->HasSetGlobalTransform()) return true;
    return false;
}

void TTree::CopyAttachmentsTo(int16_t mode, TTree* target) {
    // If only one side has attachments the other gets them too, so a bare source empties the
    // target's slots. With neither, nothing is allocated.
    if (attachments_ == nullptr && target->attachments_ == nullptr) return;
    Attachments& from = Attach();
    Attachments& to = target->Attach();
    TTimeBased& face = target->animation_;
    const NodeParamIndexes& params = Params();
    ReplaceWithCopy(face, to.link, params.link, from.link, [mode](TLinkComponent* link) {
        return static_cast<TLinkComponent*>(link->CloneWithMode(mode));
    });
    ReplaceWithCopy(face, to.deformer, params.deformer, from.deformer,
                    [mode](TDeformerComponent* deformer) { return deformer->CloneDeformer(mode); });
    ReplaceWithCopy(face, to.behaviours, params.behaviours, from.behaviours,
                    [mode](TBehaviourList* list) {
                        return static_cast<TBehaviourList*>(list->CloneWithMode(mode));
                    });
}

// --- The chain face ---

namespace {

// Entries count from 1; a missing table, 0, a negative number or one past the count gives null,
// which callers treat as no such freedom.
const FreedomEntry* EntryOf(const ElementArray* table, int16_t entry) {
    if (table == nullptr || entry < 1 || entry > table->Count()) return nullptr;
    return static_cast<const FreedomEntry*>(table->At(entry));
}

}  // namespace

int16_t TTreeChainNode::GetNbrFreedom() {
    // This object lives inside the attachments, so they need no null test; the table does, because
    // an unlinked node has none.
    const ElementArray* table = node_.attachments_->freedoms.get();
    return static_cast<int16_t>(table != nullptr ? table->Count() : 0);
}

void TTreeChainNode::GetFreedomRange(int16_t entry, FixedNumber* lower, FixedNumber* upper) {
    *lower = *upper = 0;
    if (const FreedomEntry* e = EntryOf(node_.attachments_->freedoms.get(), entry))
        e->link->GetFreedomRange(e->freedom, lower, upper);
}

void TTreeChainNode::GetTransform(FixedMatrix3* matrix, FixedVector3* origin) {
    node_.GetGlobalTransform().GetLinearPart(*matrix, *origin);
}

// The link's derivative (R', T') in the owner's frame: the owner maps p to
// M * (R * (p - h) + T) + position, so d/df is M * R' * p + M * (T' - R' * h); then up to
// the world through the owner's parents as they place it, and down to the asking node
// through the effective local transforms between them.
void TTreeChainNode::GetDerivative(int16_t entry, FixedMatrix3* matrix, FixedVector3* origin) {
    *matrix = FixedMatrix3{};
    *origin = FixedVector3{};
    const FreedomEntry* e = EntryOf(node_.attachments_->freedoms.get(), entry);
    if (e == nullptr) return;
    TTree* owner = e->node;
    FixedMatrix3 stored;
    FixedVector3 unused;
    // M and h come from the stored transform, without the link, because the formula above accounts
    // for the link separately.
    owner->GetStoredLocalTransform().GetLinearPart(stored, unused);
    const FixedVector3 hotPoint = owner->GetStoredLocalTransform().GetHotPoint();
    FixedMatrix3 turn;
    FixedVector3 move;
    e->link->GetDerivative(e->freedom, &turn, &move);
    FixedMatrix3 d = Product(stored, turn);
    // The constant position drops out of the derivative. With M the identity, T' zero and R' * h =
    // (0, 1, 0), v is (0, -1, 0), so the derivative at p = h is zero: the pivot does not move.
    FixedVector3 v = Turn(stored, Subtract(move, Turn(turn, hotPoint)));
    if (owner->GetParentNode() != nullptr) {
        TTransform parents;
        owner->GetParentTransform(parents);
        FixedMatrix3 up;
        parents.GetLinearPart(up, unused);
        d = Product(up, d);
        // A derivative is a direction, so only the parents' linear part acts on it and their
        // translation is ignored.
        v = Turn(up, v);
    }
    std::vector<TTree*> below;
    // Collects the nodes from the asking one up to, but not including, the owner; empty when the
    // freedom is the node's own.
    for (TTree* k = &node_; k != nullptr && k != owner; k = k->GetParentNode()) below.push_back(k);
    for (auto k = below.rbegin(); k != below.rend(); ++k) {
        FixedMatrix3 local;
        FixedVector3 position;
        (*k)->GetTransform().GetLinearPart(local, position);
        // Putting p -> local * p + position inside p -> d * p + v gives d * local * p + d *
        // position + v. The offset must therefore be updated first, while d is still the old
        // matrix.
        v = Add(Turn(d, position), v);
        d = Product(d, local);
    }
    *matrix = d;
    *origin = v;
}

void TTreeChainNode::IncrementFreedomValue(int16_t entry, FixedNumber delta) {
    const FreedomEntry* e = EntryOf(node_.attachments_->freedoms.get(), entry);
    if (e == nullptr) return;
    e->link->IncrementFreedomValue(e->freedom, delta);
    // The entry may belong to an ancestor, so the link's owner is invalidated, not the asking
    // node. EndMove is left to SetLinkedGlobalTransform, which calls it once the solve is over.
    e->node->InvalidateGlobalTransform();
}

void TTreeChainNode::GetBBox(FixedVector3* min, FixedVector3* max) {
    FixedBBox3 box;
    node_.GetBBox(box, 0);
    *min = box.min;
    *max = box.max;
}

TLinkComponent* TTreeChainNode::GetLink() {
    return node_.GetLink();
}

void* TTreeChainNode::CreateCOMInterface() {
    return node_.GetCOMInterface();
}
