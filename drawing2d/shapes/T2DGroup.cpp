/*
 * Carries out operations on a tree of shapes by handing them to the children in list order and
 * combining the answers. An added shape is fitted to the group's transform, mapper and depth, and
 * a change of members or attributes invalidates the bounds, which ComputeBounds rebuilds from the
 * children. The deep flag of hit tests, selection and handles puts the question to the direct
 * children instead of the group, while descend in a ShapeMatch carries a query on through nested
 * groups.
 */
#include "drawing2d/shapes/T2DGroup.h"

#include <cstdlib>

#include "drawing2d/geometry/CompoundPaths.h"
#include "drawing2d/ports/TDrawingPort.h"
#include "drawing2d/shapes/PathPoint.h"
#include "foundation/threads/CoThreads.h"

namespace {

constexpr int32_t kCornerTolerance = 2;
constexpr int32_t kCornerMark = 0;

}  // namespace

T2DGroup::~T2DGroup() {
    while (auto* child = static_cast<T2DShape*>(children_.PopLast())) delete child;
}

void T2DGroup::CopyInto(T2DGroup* copy) const {
    copy->selected_ = selected_;
    copy->attributes_.CopyFrom(&attributes_);
    // The children keep what AddShape gave them: no mapper and depth 0.
    copy->mapper_ = mapper_;
    copy->depth_ = depth_;
}

T2DShape* T2DGroup::Clone() const {
    auto* copy = new T2DGroup;
    for (int32_t i = 1; i <= CountChildren(); ++i) copy->AddShape(ChildAt(i)->Clone());
    CopyInto(copy);
    return copy;
}

T2DShape* T2DGroup::CloneWith(bool convertLines) const {
    auto* copy = new T2DGroup;
    for (int32_t i = 1; i <= CountChildren(); ++i)
        copy->AddShape(ChildAt(i)->CloneWith(convertLines));
    CopyInto(copy);
    return copy;
}

// The child is looked up after the yield and the count is read afresh on each pass, so neither is
// carried across a point where other threads may run.
template <typename Action>
void T2DGroup::ForChildrenYielding(Action action) {
    for (int32_t i = 1; i <= CountChildren(); ++i) {
        YieldCoThreads(kYieldInterval);
        action(ChildAt(i));
    }
}

void T2DGroup::Draw(TDrawingPort& port) {
    if (CountChildren() == 0) return;
    port.BeginGroup(attributes_);
    DrawChildren(port);
    port.EndGroup();
}

void T2DGroup::DrawMapped(TDrawingPort& port) {
    if (CountChildren() == 0) return;
    port.BeginGroup(attributes_);
    ForChildrenYielding([&](T2DShape* child) { child->DrawMapped(port); });
    port.EndGroup();
}

void T2DGroup::DrawTransformed(TDrawingPort& port, const ShapeDrawContext& context) {
    port.BeginGroup(attributes_);
    ForChildrenYielding([&](T2DShape* child) { child->DrawTransformed(port, context); });
    port.EndGroup();
}

bool T2DGroup::HitTest(TDrawingPort& port, const ShapeHitRecord& record, bool deep, int32_t flags,
                       ShapeHit& hit) {
    hit = ShapeHit{};
    // Of the direct children that are hit, the one whose bounds have the smallest larger side
    // wins, so a small shape can be picked in front of or behind a large one. A tie keeps the
    // earlier child: with sides 40, 25 and 25 the second wins. A nested group answers as one
    // shape, since deep is passed as false.
    if (deep) {
        int64_t winnerSide = 0;
        for (int32_t i = 1; i <= CountChildren(); ++i) {
            T2DShape* child = ChildAt(i);
            ShapeHit childHit;
            if (!child->HitTest(port, record, false, flags, childHit)) continue;
            const int64_t side = child->GetBounds().LargerSide();
            if (hit.shape != nullptr && side >= winnerSide) continue;
            hit = childHit;
            winnerSide = side;
        }
        return hit.shape != nullptr;
    }
    // Comes before the corners, so with both flags set a click that HitsBounds accepts is reported
    // as inside, even beside a corner.
    if ((flags & kHitGroupInside) && HitsBounds(record.drawingPosition)) {
        hit.shape = this;
        hit.part = kHitGroupInside;
        return true;
    }
    if (!(flags & kHitGroupCorner)) return false;
    const ShapeRect bounds = GetBounds();
    struct Corner {
        FixedNumber x, y;
        int32_t column, row;
    };
    const Corner corners[] = {{bounds.minX, bounds.minY, 0, 0},
                              {bounds.maxX, bounds.minY, 1, 0},
                              {bounds.maxX, bounds.maxY, 1, 1},
                              {bounds.minX, bounds.maxY, 0, 1}};
    TPointMapper* mapper = mapper_ != nullptr ? mapper_ : record.mapper;
    // Corners are compared in device units, 2 still hitting and 3 missing. The first match is
    // reported, so when a tiny group has several corners within reach, the one at minimum x and
    // minimum y wins.
    for (const Corner& corner : corners) {
        int16_t h, v;
        port.DrawingToDevice(h, v, MapThrough(mapper, corner.x, corner.y, 0));
        if (std::abs(h - record.deviceH) > kCornerTolerance ||
            std::abs(v - record.deviceV) > kCornerTolerance)
            continue;
        hit.shape = this;
        hit.part = kHitGroupCorner;
        hit.first = corner.column;
        hit.second = corner.row;
        return true;
    }
    return false;
}

void T2DGroup::Select(int16_t, const ShapeHit&, PointerList*, const uint8_t* clickFlags) {
    selected_ = clickFlags[kClickToggleByte] ? !selected_ : 1;
}

void T2DGroup::DrawHandles(TDrawingPort& port, bool deep, TPointMapper* mapper) {
    if (deep) {
        for (int32_t i = 1; i <= CountChildren(); ++i) ChildAt(i)->DrawHandles(port, false, mapper);
        return;
    }
    if (!selected_) return;
    const ShapeRect b = GetBounds();
    TPointMapper* through = mapper != nullptr ? mapper : mapper_;
    const FixedVector2 corners[4] = {
        MapThrough(through, b.minX, b.maxY, depth_), MapThrough(through, b.maxX, b.maxY, depth_),
        MapThrough(through, b.maxX, b.minY, depth_), MapThrough(through, b.minX, b.minY, depth_)};
    for (int32_t i = 0; i < 4; ++i) port.DrawLine(corners[i], corners[(i + 1) % 4]);
    HandleMark mark;
    mark.SetKind(kCornerMark);
    for (const FixedVector2& corner : corners) port.DrawHandle(corner, mark);
}

void T2DGroup::SetSelected(bool value, bool deep, const T2DShape* except) {
    if (deep) {
        for (int32_t i = 1; i <= CountChildren(); ++i)
            ChildAt(i)->SetSelected(value, false, except);
        return;
    }
    if (this != except) selected_ = value;
}

int32_t T2DGroup::CountMatching(bool deep, const ShapeMatch& match) const {
    // The group itself is not counted here, only what its children answer. A selected group sets
    // all for them, so they count as selected whatever their own flags say. Nested groups go
    // deeper only through match.descend, because deep is passed as false; without it each answers
    // 1 or 0 for itself.
    if (deep || match.descend) {
        ShapeMatch inner = match;
        inner.all = match.all || selected_;
        int32_t count = 0;
        for (int32_t i = 1; i <= CountChildren(); ++i)
            count += ChildAt(i)->CountMatching(false, inner);
        return count;
    }
    const bool selected = selected_ || match.all;
    return selected && (!match.compoundOnly || attributes_.type == TShapeAttributes::kCompoundPath);
}

void T2DGroup::CollectMatching(bool deep, const ShapeMatch& match, PointerList* list) {
    if (deep || match.descend) {
        ShapeMatch inner = match;
        inner.all = match.all || selected_;
        for (int32_t i = 1; i <= CountChildren(); ++i)
            ChildAt(i)->CollectMatching(false, inner, list);
        return;
    }
    if (T2DGroup::CountMatching(false, match)) list->Append(this);
}

void T2DGroup::CollectOutlineCopies(PointerList* list) const {
    // These two types are appended as one entry with their children inside. CloneWith(false)
    // raises quadratics to cubics and keeps lines as lines. The clone has no parent, so whoever
    // holds the list must delete it.
    if (attributes_.type == TShapeAttributes::kCompoundPath ||
        attributes_.type == TShapeAttributes::kClippingGroup) {
        list->Append(CloneWith(false));
        return;
    }
    for (int32_t i = 1; i <= CountChildren(); ++i) ChildAt(i)->CollectOutlineCopies(list);
}

void T2DGroup::MoveSelectedPoints(FixedNumber dx, FixedNumber dy, bool deep, bool all) {
    // deep alone reaches the children but lets each go by its own selection. When the group is
    // selected or all is set, all is passed on as true and the whole subtree is told to move.
    if (deep || selected_ || all) {
        for (int32_t i = 1; i <= CountChildren(); ++i)
            ChildAt(i)->MoveSelectedPoints(dx, dy, false, selected_ || all);
    }
    InvalidateBounds();
}

void T2DGroup::ForEachLeaf(LeafFunction function, void* data) {
    for (int32_t i = 1; i <= CountChildren(); ++i) ChildAt(i)->ForEachLeaf(function, data);
}

void T2DGroup::ForEachClipLeaf(LeafFunction function, void* data) {
    if (attributes_.type == TShapeAttributes::kClippingGroup) {
        if (CountChildren() > 0) ChildAt(1)->ForEachClipLeaf(function, data);
        return;
    }
    for (int32_t i = 1; i <= CountChildren(); ++i) ChildAt(i)->ForEachClipLeaf(function, data);
}

void T2DGroup::ForEachPoint(PointFunction function, void* data) {
    for (int32_t i = 1; i <= CountChildren(); ++i) ChildAt(i)->ForEachPoint(function, data);
}

void T2DGroup::SetPointMapper(TPointMapper* mapper, FixedNumber depth) {
    mapper_ = mapper;
    depth_ = depth;
    for (int32_t i = 1; i <= CountChildren(); ++i) ChildAt(i)->SetPointMapper(mapper, depth);
}

void T2DGroup::GetPaintStyle(TPaintStyle* out) const {
    if (CountChildren() > 0) return ChildAt(1)->GetPaintStyle(out);
    *out = TPaintStyle();
    out->hasStroke = 1;
    out->strokeColour.SetPreset(0);
    out->strokeWidth = 0;
}

void T2DGroup::SetPaintStyle(const TPaintStyle& style) {
    for (int32_t i = 1; i <= CountChildren(); ++i) ChildAt(i)->SetPaintStyle(style);
}

int32_t T2DGroup::CountSegments() const {
    int32_t count = 0;
    for (int32_t i = 1; i <= CountChildren(); ++i) count += ChildAt(i)->CountSegments();
    return count;
}

void T2DGroup::Offset(FixedNumber distance) {
    for (int32_t i = 1; i <= CountChildren(); ++i) ChildAt(i)->Offset(distance);
}

void T2DGroup::UnionBounds(ShapeRect* out) const {
    *out = ShapeRect::Empty();
    for (int32_t i = 1; i <= CountChildren(); ++i) {
        // A fresh rectangle for each child is needed because UnionBounds first overwrites its
        // output with the empty rectangle; passing out itself would lose the children before.
        ShapeRect child;
        ChildAt(i)->UnionBounds(&child);
        out->Add(child);
    }
}

void T2DGroup::ApplyTransform(const TTransform2D& transform, bool relayout) {
    for (int32_t i = 1; i <= CountChildren(); ++i) ChildAt(i)->ApplyTransform(transform, relayout);
    InvalidateBounds();
}

void T2DGroup::OrientPaths(bool direction, bool reverse) {
    for (int32_t i = 1; i <= CountChildren(); ++i) ChildAt(i)->OrientPaths(direction, reverse);
    // The children have all been oriented alike by now. The nesting pass runs second, so its
    // directions are the ones that remain.
    if (attributes_.type != TShapeAttributes::kCompoundPath) return;
    // Paths nested inside others turn the other way, level by level.
    PointerList processed;
    OrientNested(nullptr, children_, !direction, reverse, &processed);
}

void T2DGroup::SplitAtInflections() {
    for (int32_t i = 1; i <= CountChildren(); ++i) ChildAt(i)->SplitAtInflections();
}

void T2DGroup::RemoveSmallSegments(FixedNumber fraction) {
    for (int32_t i = 1; i <= CountChildren(); ++i) ChildAt(i)->RemoveSmallSegments(fraction);
}

bool T2DGroup::ContainsText() const {
    for (int32_t i = 1; i <= CountChildren(); ++i)
        if (ChildAt(i)->ContainsText()) return true;
    return false;
}

bool T2DGroup::SetTextVerticalSpacing(FixedNumber value) {
    bool changed = false;
    // Rebuilt texts go to the end of the list: visit only the children there at the start.
    PointerList present;
    // On the live list, removing a text at index 1 would slide the next child into its place,
    // where the walk would skip it and later meet the rebuilt text. With text A, path B and text
    // C, all rebuilt, the result is B, A, C.
    for (int32_t i = 1; i <= CountChildren(); ++i) present.Append(ChildAt(i));
    for (int32_t i = 1; i <= present.Count(); ++i) {
        auto* child = static_cast<T2DShape*>(present.At(i));
        if (child->GetKind() != kTextKind) {
            // The call stands left of || so that it runs even when an earlier child has already
            // changed.
            changed = child->SetTextVerticalSpacing(value) || changed;
            continue;
        }
        T2DShape* rebuilt = child->RebuildWithVerticalSpacing(value);
        if (rebuilt == nullptr) continue;
        // RemoveShape still writes to the child's parent pointer, so the delete has to come last.
        RemoveShape(child);
        AddShape(rebuilt);
        delete child;
        changed = true;
    }
    return changed;
}

void T2DGroup::ComputeBounds() {
    bounds_ = ShapeRect::Empty();
    // Later children cannot enlarge a clipping group, as the first one clips them. A group without
    // children keeps the empty rectangle, which changes nothing when a parent adds it to its own
    // bounds.
    if (attributes_.type == TShapeAttributes::kClippingGroup) {
        if (CountChildren() > 0) bounds_ = ChildAt(1)->GetBounds();
        return;
    }
    for (int32_t i = 1; i <= CountChildren(); ++i) bounds_.Add(ChildAt(i)->GetBounds());
}

// The group's transform is composed into the child's, and RemoveShape does not take it out again,
// so a shape removed and added back has it composed a second time. Once in the list the shape
// belongs to the group, whose destructor deletes it.
void T2DGroup::Insert(int32_t after, T2DShape* shape) {
    TTransform2D composed;
    ComposeTransforms2D(&composed, &shapeTransform_, &shape->GetTransform());
    shape->SetTransform(composed);
    children_.InsertAfter(after, shape);
    shape->SetParent(this);
    shape->SetPointMapper(mapper_, depth_);
    InvalidateBounds();
}

void T2DGroup::AddShape(T2DShape* shape) {
    Insert(CountChildren(), shape);
}

void T2DGroup::InsertShapeAtFront(T2DShape* shape) {
    Insert(0, shape);
}

void T2DGroup::InsertShapeAfter(int32_t index, T2DShape* shape) {
    Insert(index, shape);
}

void T2DGroup::RemoveShape(T2DShape* shape) {
    const int32_t index = children_.IndexOf(shape);
    if (index == 0) return RaiseFailure(kFailDrawingOrder, 0);
    children_.RemoveAt(index);
    shape->SetParent(nullptr);
    InvalidateBounds();
}

void T2DGroup::ReplaceShape(T2DShape* old, T2DShape* replacement) {
    const int32_t index = children_.IndexOf(old);
    if (index == 0 || replacement == nullptr) return RaiseFailure(kFailDrawingOrder, 0);
    children_.SetAt(index, replacement);
    // The old shape is detached but not deleted; it passes to the caller.
    old->SetParent(nullptr);
    replacement->SetParent(this);
    replacement->SetPointMapper(mapper_, depth_);
    InvalidateBounds();
}

void T2DGroup::RemoveAll(bool deleteChildren) {
    while (T2DShape* child = static_cast<T2DShape*>(children_.PopLast()))
        if (deleteChildren) delete child;
    InvalidateBounds();
}

void T2DGroup::ForEachChild(ChildFunction function, void* data) {
    for (int32_t i = 1; i <= CountChildren(); ++i) function(ChildAt(i), data);
}

void T2DGroup::DrawChildren(TDrawingPort& port) {
    for (int32_t i = 1; i <= CountChildren(); ++i) ChildAt(i)->Draw(port);
}

void T2DGroup::SetAttributes(const TShapeAttributes& attributes) {
    attributes_.CopyFrom(&attributes);
    // The type may have changed, and it decides which children count towards the bounds.
    InvalidateBounds();
}

void T2DGroup::BridgeCompoundPaths(PointerList* out, bool alreadyOriented) {
    if (out == nullptr || attributes_.type != TShapeAttributes::kCompoundPath) return;
    // This turns the group's own paths, not copies. It has to precede the bridging, so a caller
    // that passes alreadyOriented must have oriented them itself.
    if (!alreadyOriented) OrientPaths(false, true);
    ShapeMatch match;
    // descend reaches paths inside nested groups and all disregards their selection. The list then
    // holds pointers to the group's own paths.
    match.descend = 1;
    match.all = 1;
    PointerList paths;
    CollectMatching(true, match, &paths);
    BridgePaths(paths, out);
}
