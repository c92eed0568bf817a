/*
 * Gives every shape kind its default behaviour. Most virtual operations here fail as not
 * implemented, so a kind overrides the ones it supports. The working methods rest on a few of
 * those overrides: bounds queries go through GetBounds to ComputeBounds, and leaf counting and
 * lookup go through ForEachLeaf. A change of transform clears the bounds flag here and up through
 * the parents.
 */
#include "drawing2d/shapes/T2DShape.h"

#include "drawing2d/shapes/T2DGroup.h"
#include "foundation/memory/Memory.h"

void* T2DShape::operator new(size_t size) {
    // Kinds without operators of their own inherit this pair, so memory taken here must go back
    // through FreeObjectMemory.
    return AllocateZeroed(size);
}

void T2DShape::operator delete(void* address) {
    FreeObjectMemory(address);
}

T2DShape* T2DShape::Clone() const {
    FailNotImplemented();
    return nullptr;
}

T2DShape* T2DShape::CloneWith(bool) const {
    FailNotImplemented();
    return nullptr;
}

void T2DShape::Draw(TDrawingPort&) {
    FailNotImplemented();
}

void T2DShape::DrawMapped(TDrawingPort&) {
    FailNotImplemented();
}

void T2DShape::DrawTransformed(TDrawingPort&, const ShapeDrawContext&) {
    FailNotImplemented();
}

bool T2DShape::HitTest(TDrawingPort&, const ShapeHitRecord&, bool, int32_t, ShapeHit&) {
    FailNotImplemented();
    return false;
}

void T2DShape::Select(int16_t, const ShapeHit&, PointerList*, const uint8_t*) {
    FailNotImplemented();
}

void T2DShape::DrawHandles(TDrawingPort&, bool, TPointMapper*) {
    FailNotImplemented();
}

bool T2DShape::IsSelected() const {
    FailNotImplemented();
    return false;
}

void T2DShape::SetSelected(bool, bool, const T2DShape*) {
    FailNotImplemented();
}

int32_t T2DShape::CountMatching(bool, const ShapeMatch&) const {
    FailNotImplemented();
    return 0;
}

void T2DShape::CollectMatching(bool, const ShapeMatch&, PointerList*) {
    FailNotImplemented();
}

void T2DShape::CollectOutlineCopies(PointerList*) const {
    FailNotImplemented();
}

void T2DShape::MoveSelectedPoints(FixedNumber, FixedNumber, bool, bool) {
    FailNotImplemented();
}

void T2DShape::ForEachLeaf(LeafFunction, void*) {
    FailNotImplemented();
}

void T2DShape::ForEachClipLeaf(LeafFunction, void*) {
    FailNotImplemented();
}

void T2DShape::ForEachPoint(PointFunction, void*) {
    FailNotImplemented();
}

void T2DShape::SetPointMapper(TPointMapper*, FixedNumber) {
    FailNotImplemented();
}

TPointMapper* T2DShape::GetPointMapper() const {
    FailNotImplemented();
    return nullptr;
}

void T2DShape::GetPaintStyle(TPaintStyle*) const {
    FailNotImplemented();
}

void T2DShape::SetPaintStyle(const TPaintStyle&) {
    FailNotImplemented();
}

int32_t T2DShape::CountSegments() const {
    FailNotImplemented();
    return 0;
}

void T2DShape::Offset(FixedNumber) {
    FailNotImplemented();
}

void T2DShape::UnionBounds(ShapeRect*) const {
    FailNotImplemented();
}

void T2DShape::InvalidateBounds() {
    boundsValid_ = 0;
    // The climb stops at the first parent whose flag is already clear. That relies on a rule: no
    // group may be marked valid while a group inside it is not, or the outer one keeps old bounds.
    if (parent_ != nullptr && parent_->boundsValid_) parent_->InvalidateBounds();
}

void T2DShape::SetTransform(const TTransform2D& transform) {
    // Replaces the stored transform rather than combining with it.
    shapeTransform_.CopyFrom(&transform);
    InvalidateBounds();
}

void T2DShape::ApplyTransform(const TTransform2D&, bool) {
    FailNotImplemented();
}

void T2DShape::OrientPaths(bool, bool) {
    FailNotImplemented();
}

void T2DShape::SplitAtInflections() {
    FailNotImplemented();
}

void T2DShape::RemoveSmallSegments(FixedNumber) {
    FailNotImplemented();
}

int16_t T2DShape::GetKind() const {
    FailNotImplemented();
    // -1 lies outside the kind constants, which run from 0 to 4.
    return -1;
}

void T2DShape::ComputeBounds() {
    FailNotImplemented();
}

ShapeRect T2DShape::GetBounds() {
    // Nothing in the base sets boundsValid_. An override of ComputeBounds must fill bounds_, and
    // as long as it leaves the flag at 0 each call computes again.
    if (!boundsValid_) ComputeBounds();
    return bounds_;
}

bool T2DShape::HitsBounds(const FixedVector2& point) {
    return GetBounds().Contains(point);
}

int32_t T2DShape::CountLeaves() {
    int32_t count = 0;
    // LeafFunction is a plain function pointer, so the lambda cannot capture and the counter
    // travels through data.
    ForEachLeaf([](T2DPath*, void* data) { ++*static_cast<int32_t*>(data); }, &count);
    return count;
}

T2DPath* T2DShape::GetLeaf(int32_t n) {
    struct Search {
        int32_t remaining;
        T2DPath* found;
    } search{n, nullptr};
    ForEachLeaf(
        [](T2DPath* path, void* data) {
            auto* s = static_cast<Search*>(data);
            // The walk cannot be stopped early, so the countdown runs on past the match. For n = 2
            // it gives 1, 0, -1, and only the second leaf is stored. An n of 0 starts at -1 and
            // finds nothing.
            if (--s->remaining == 0) s->found = path;
        },
        &search);
    return search.found;
}
