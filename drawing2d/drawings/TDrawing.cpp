/*
 * Puts editing operations for a whole drawing on top of the shape tree held by TDrawingBase,
 * mostly by passing the call on to the root group. The Find methods and the partial drawing walk
 * the root's direct children, numbered from 1, and do not search inside groups. Copies share this
 * drawing's mapper pointer but get a root of their own. The destructor notifies the watchers while
 * the shapes still exist, because the base destructor that deletes them runs afterwards.
 */
#include "drawing2d/drawings/TDrawing.h"

#include "drawing2d/drawings/DrawingWatchers.h"
#include "drawing2d/shapes/PathPoint.h"
#include "drawing2d/shapes/T2DGroup.h"
#include "drawing2d/shapes/T2DPath.h"

TDrawing::~TDrawing() {
    NotifyDrawingWatchers(this);
}

// The root given must be a T2DGroup made for the copy: the cast does not check it, and AdoptRoot
// takes ownership, deleting the root the new drawing was built with. The mapper is stored
// directly, without touching the shapes.
TDrawing* TDrawing::CopyWithRoot(T2DShape* root) const {
    auto* copy = new TDrawing;
    copy->mapper_ = mapper_;
    copy->GetHeader().transform.CopyFrom(&GetHeader().transform);
    copy->GetHeader().minH = GetHeader().minH;
    copy->GetHeader().minV = GetHeader().minV;
    copy->GetHeader().maxH = GetHeader().maxH;
    copy->GetHeader().maxV = GetHeader().maxV;
    copy->AdoptRoot(static_cast<T2DGroup*>(root));
    return copy;
}

TDrawing* TDrawing::Clone() const {
    return CopyWithRoot(GetRoot()->Clone());
}

TDrawing* TDrawing::CloneWith(bool convertLines) const {
    return CopyWithRoot(GetRoot()->CloneWith(convertLines));
}

void TDrawing::SetPointMapper(TPointMapper* mapper) {
    // Kept here as well as given to the shapes, so that GetPointMapper can answer and copies can
    // carry it.
    mapper_ = mapper;
    TDrawingBase::SetPointMapper(mapper, 0);
}

void TDrawing::DrawExcept(TDrawingPort& port, const PointerList* excluded, bool withHandles) {
    T2DGroup* root = GetRoot();
    if (excluded == nullptr || excluded->Count() == 0) {
        root->DrawMapped(port);
        if (withHandles) DrawHandles(port);
        return;
    }
    // IndexOf gives 0 for a child that is not in the list.
    const auto drawn = [&](int32_t i) { return excluded->IndexOf(root->ChildAt(i)) == 0; };
    // The root cannot draw itself here, as that would include the excluded children, so its group
    // is opened by hand with its own attributes. Handles follow in a second pass, once the group
    // is closed and the shapes are drawn.
    port.BeginGroup(root->GetAttributes());
    for (int32_t i = 1; i <= root->CountChildren(); ++i)
        if (drawn(i)) root->ChildAt(i)->DrawMapped(port);
    port.EndGroup();
    if (!withHandles) return;
    for (int32_t i = 1; i <= root->CountChildren(); ++i)
        if (drawn(i)) root->ChildAt(i)->DrawHandles(port, false, nullptr);
}

void TDrawing::DrawHandles(TDrawingPort& port) {
    GetRoot()->DrawHandles(port, true, nullptr);
}

void TDrawing::SetSelected(bool value, const T2DShape* except) {
    GetRoot()->SetSelected(value, true, except);
}

void TDrawing::MoveSelected(FixedNumber dx, FixedNumber dy, bool selectedOnly) {
    GetRoot()->MoveSelectedPoints(dx, dy, true, !selectedOnly);
}

bool TDrawing::HitTest(TDrawingPort& port, const ShapeHitRecord& record, int32_t flags,
                       ShapeHit& hit) {
    return GetRoot()->HitTest(port, record, true, flags, hit);
}

template <typename Match>
T2DShape* TDrawing::FirstChild(Match match) const {
    const T2DGroup* root = GetRoot();
    for (int32_t i = 1; i <= root->CountChildren(); ++i)
        if (match(root->ChildAt(i))) return root->ChildAt(i);
    return nullptr;
}

T2DShape* TDrawing::FindSelectedText() const {
    return FirstChild(
        [](const T2DShape* s) { return s->GetKind() == T2DShape::kTextKind && s->IsSelected(); });
}

T2DPath* TDrawing::FindSelectedPath(bool pointsOnly) const {
    // The cast rests on the kind test, which rejects everything but paths. Without pointsOnly, a
    // path whose selected flag is set counts even when IsSelected is false.
    return static_cast<T2DPath*>(FirstChild([&](const T2DShape* s) {
        if (s->GetKind() != T2DShape::kPathKind) return false;
        const auto* path = static_cast<const T2DPath*>(s);
        return path->IsSelected() || (!pointsOnly && path->GetSelectedFlag());
    }));
}

T2DShape* TDrawing::FindSelectedGroup() const {
    return FirstChild(
        [](const T2DShape* s) { return s->GetKind() == T2DShape::kGroupKind && s->IsSelected(); });
}

T2DShape* TDrawing::GetSelectedText(bool& usable) const {
    usable = false;
    const int32_t selected = CountMatching(ShapeMatch());
    if (selected == 0) {
        usable = true;
        return nullptr;
    }
    if (selected > 1) return nullptr;
    // Exactly one shape is selected from here on. It must count under groupsOnly, which a text has
    // to do as well to be returned, and not as a compound. A plain group gives usable true with a
    // null result, so the caller must look at both.
    ShapeMatch groups;
    groups.groupsOnly = 1;
    ShapeMatch compounds = groups;
    compounds.compoundOnly = 1;
    if (CountMatching(groups) != 1 || CountMatching(compounds) != 0) return nullptr;
    usable = true;
    return FindSelectedText();
}

T2DPath* TDrawing::GetSelectedOpenPathEnd(uint8_t& atEnd) const {
    atEnd = 1;
    T2DPath* first = nullptr;
    int32_t paths = 0;
    const T2DGroup* root = GetRoot();
    for (int32_t i = 1; i <= root->CountChildren(); ++i) {
        T2DShape* child = root->ChildAt(i);
        if (child->GetKind() != T2DShape::kPathKind || !child->IsSelected()) continue;
        if (++paths == 1) first = static_cast<T2DPath*>(child);
    }
    if (paths != 1 || first->IsClosed()) return nullptr;
    // The last point is tested first, so with both ends selected the answer is the path with atEnd
    // 1. With just an inner point selected the result is null and atEnd stays 1.
    if (first->GetLastPoint()->selected) return first;
    if (!first->GetFirstPoint()->selected) return nullptr;
    atEnd = 0;
    return first;
}

std::unique_ptr<PointerList> TDrawing::CollectOutlines() const {
    auto list = std::make_unique<PointerList>();
    GetRoot()->CollectOutlineCopies(list.get());
    return list;
}

int32_t TDrawing::CountSegments() const {
    return GetRoot()->CountSegments();
}
