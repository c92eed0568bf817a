// The node's deformer, its deform box and the deformer chain of its geometry.
#include <algorithm>

#include "scene/SceneModelContext.h"
#include "scene/deformers/DeformerComponent.h"
#include "scene/links/ComponentSlot.h"
#include "scene/tree/NodeAttachments.h"

namespace {

// The comparison is exact, so a factor even one fixed-point step away from one counts as a scale.
bool IsUnitScale(const FixedVector3& s) {
    return s.x == kFixedOne && s.y == kFixedOne && s.z == kFixedOne;
}

// Both corners divided by the scale, so that a box centred on the origin stays centred;
// a negative factor swaps the sides.
FixedBBox3 Unscaled(const FixedBBox3& box, const FixedVector3& scale) {
    FixedBBox3 out;
    FixedNumber FixedVector3::*const axes[] = {&FixedVector3::x, &FixedVector3::y,
                                               &FixedVector3::z};
    for (const auto axis : axes) {
        // With min -2, max 4 and factor -2 the quotients are 1 and -2; taking the smaller as min
        // gives -2..1, where plain copying would leave an inverted box.
        const FixedNumber a = FixedQuotient(box.min.*axis, scale.*axis);
        const FixedNumber b = FixedQuotient(box.max.*axis, scale.*axis);
        out.min.*axis = std::min(a, b);
        out.max.*axis = std::max(a, b);
    }
    return out;
}

// The caller owns the new deformer, which maps points by the transform's matrix and translation.
TDeformerComponent* FramedFrom(const TTransform& transform) {
    FixedMatrix3 matrix;
    FixedVector3 translation;
    transform.GetLinearPart(matrix, translation);
    return new TFramedDeformerComponent(matrix, translation);
}

}  // namespace

void TTree::Invalidate() {
    // This frees the box, so a reference obtained from GetDeformBox must not be kept across an
    // invalidation.
    if (attachments_ != nullptr) attachments_->deformBox.reset();
}

TDeformerComponent* TTree::GetDeformer() {
    TDeformerComponent* deformer = attachments_ != nullptr ? attachments_->deformer : nullptr;
    // A reread means the parameters have changed, so the cached box goes before the caller sees
    // the deformer.
    if (RereadComponent(GetSceneModelContext().nodeParams.deformer, deformer)) Invalidate();
    return deformer;
}

void TTree::SetDeformer(TDeformerComponent* deformer) {
    FixedBBox3 box;
    box.SetEmpty();
    // The box is copied while the slot still holds the old deformer; GetDeformBox sets that one
    // aside, so it does not affect the measurement. The copy is needed because the
    // InvalidateSubtree below frees the cached box.
    if (deformer != nullptr) box = GetDeformBox();
    TDeformerComponent*& slot = Attach().deformer;
    SetComponentParam(&animation_, slot, GetSceneModelContext().nodeParams.deformer, deformer);
    if (slot != nullptr) slot->SetBox(box.min, box.max);
    InvalidateSubtree();
    // The deformer chains below hold copies of the old deformer.
    InvalidateGlobalTransform();
    EndMove();
}

// Answers the node's box without its own deformer, in coordinates before its per-axis scale. The
// result is cached until the next Invalidate.
const FixedBBox3& TTree::GetDeformBox() {
    Attachments& own = Attach();
    if (own.deformBox != nullptr) return *own.deformBox;
    FixedBBox3 box;
    {
        // The deformer is away while the box is taken, and back whatever happens.
        struct Aside {
            TTree& node;
            TDeformerComponent* deformer;
            ~Aside() {
                // The deformer returns before the caches are dropped, so nothing computed without
                // it outlives the measurement, even if GetBBox throws.
                node.attachments_->deformer = deformer;
                node.InvalidateSubtree();
                node.InvalidateGlobalTransform();
            }
        } aside{*this, own.deformer};
        own.deformer = nullptr;
        InvalidateSubtree();
        InvalidateGlobalTransform();
        GetBBox(box, 0);
    }
    FixedVector3 scale;
    GetXYZScaling(scale);
    // The chain applies the deformer before the per-axis scale, so the box is taken back through
    // that scale. An empty box has no real corners to divide.
    if (!IsUnitScale(scale) && !box.IsEmpty()) box = Unscaled(box, scale);
    // Stored only after the block above, whose closing invalidation would otherwise discard it at
    // once.
    own.deformBox = std::make_unique<FixedBBox3>(box);
    return *own.deformBox;
}

void TTree::InvalidateSubtree() {
    VisitSubtree([](TTreeBase* node, void*) { static_cast<TTree*>(node)->Invalidate(); }, nullptr);
}

// Answers null when nothing on the path deforms, since the list is created by the first append.
// The list and its deformers stay owned by the attachments.
PointerList* TTree::GetDeformerChain() {
    Attachments& own = Attach();
    if (own.chainValid == 0) RebuildDeformerChain();
    return own.deformerChain.get();
}

void TTree::Attachments::FreeDeformerChain() {
    if (deformerChain == nullptr) return;
    // The list holds plain pointers to clones and framed deformers made for this chain, so they
    // are deleted one by one; the deformer in the slot is not among them.
    for (int32_t i = 1; i <= deformerChain->Count(); ++i)
        delete static_cast<TDeformerComponent*>(deformerChain->At(i));
    deformerChain.reset();
}

// acc carries a point from the node's coordinates up to the frame of the node reached;
// each deforming node (the node itself, or a group) gets the point in its own frame.
void TTree::RebuildDeformerChain() {
    Attachments& own = Attach();
    own.FreeDeformerChain();
    auto append = [&own](TDeformerComponent* deformer) {
        // Holds the deformer until the list has it, so a failed allocation does not leak it.
        std::unique_ptr<TDeformerComponent> owned(deformer);
        if (own.deformerChain == nullptr) own.deformerChain = std::make_unique<PointerList>();
        own.deformerChain->Append(owned.get());
        owned.release();
    };
    TTransform acc;
    bool moved = false;
    for (TTree* p = this; p != nullptr; p = p->GetParentNode()) {
        TTransform c(p->GetTransform());
        if (p == this || p->GetType() == kGroupType) {
            TDeformerComponent* deformer = p->GetDeformer();
            FixedVector3 scale;
            p->GetXYZScaling(scale);
            if (deformer != nullptr || !IsUnitScale(scale)) {
                // The point must be in this node's frame before its deformer runs. For a plain
                // node under a deforming group, acc holds the node's local transform here; it
                // becomes a framed step, and accumulation starts again from the group.
                if (!acc.IsIdentity()) {
                    append(FramedFrom(acc));
                    acc.SetIdentity();
                    moved = true;
                }
                if (deformer != nullptr) append(deformer->CloneDeformer(0));
                if (!IsUnitScale(scale)) {
                    FixedMatrix3 diagonal;
                    diagonal.SetDiagonal(scale.x, scale.y, scale.z);
                    append(new TFramedDeformerComponent(diagonal, FixedVector3{}));
                }
            }
        } else {
            // Only the node itself and groups pass their scale on; for any other ancestor it is
            // removed from the copy c, not from the ancestor.
            c.SetScale(kFixedOne);
        }
        if (acc.IsIdentity())
            acc.Assign(c);
        else
            c.Multiply(acc, acc);
        p->subtreeInvalid_ = 0;
    }
    // Past the root, acc leads from the last deforming frame to the world, and the inverse global
    // transform leads back to the node's coordinates. If only the node itself deforms, the point
    // never left its frame and no return step is needed.
    if (moved) {
        TTransform back;
        GetGlobalTransform().GetInverse(back);
        back.Multiply(back, acc);
        append(FramedFrom(back));
    }
    // Set last, so a rebuild that throws is tried again on the next request.
    own.chainValid = 1;
}
