/*
 * Builds a tree of shapes from a sequence of drawing calls and answers questions about it. The
 * calls must nest: BeginDrawing makes the root the current group, and each group, path or text
 * begun is added to the current group and receives the calls that follow until its End call. A
 * call that lacks its open group, path or text raises kFailDrawingOrder and leaves the tree
 * unchanged. Because the class can itself receive drawing calls, Clone copies a drawing by
 * replaying it into a new one. The other methods mostly pass on to the root, which this object
 * owns.
 */
#include "drawing2d/drawings/TDrawingBase.h"

#include "drawing2d/shapes/T2DGroup.h"
#include "drawing2d/shapes/T2DPath.h"
#include "drawing2d/texts/T2DText.h"

TDrawingBase::TDrawingBase() : root_(new T2DGroup) {}

TDrawingBase::~TDrawingBase() {
    delete root_;
}

// Takes ownership of the new root, which must not belong to the old tree, as that is deleted
// first. The current pointers may refer to shapes of the old tree, so they are cleared;
// BeginDrawing has to run before shapes can be added by drawing calls again.
void TDrawingBase::AdoptRoot(T2DGroup* root) {
    delete root_;
    root_ = root;
    currentGroup_ = nullptr;
    currentPath_ = nullptr;
    currentText_ = nullptr;
}

// Raises the failure and also answers false, so that the caller still stops if RaiseFailure
// returns. HasPath and HasText work the same way.
bool TDrawingBase::HasGroup() const {
    if (currentGroup_ == nullptr) RaiseFailure(kFailDrawingOrder);
    return currentGroup_ != nullptr;
}

bool TDrawingBase::HasPath() const {
    if (currentPath_ == nullptr) RaiseFailure(kFailDrawingOrder);
    return currentPath_ != nullptr;
}

bool TDrawingBase::HasText() const {
    if (currentText_ == nullptr) RaiseFailure(kFailDrawingOrder);
    return currentText_ != nullptr;
}

void TDrawingBase::BeginDrawing(const TDrawingHeader& header) {
    // Just the transform is taken over, not the header's bounds. Shapes already in the root stay,
    // and new ones join them.
    header_.transform.CopyFrom(&header.transform);
    currentGroup_ = root_;
}

void TDrawingBase::BeginGroup(const TShapeAttributes& attributes) {
    if (!HasGroup()) return;
    // The transform stays in the attributes until EndGroup bakes it into the contents: as
    // a shape transform it would reach the children's and count twice in their bounds.
    auto* group = new T2DGroup;
    group->SetAttributes(attributes);
    // The parent takes the group before its contents arrive. The current group then moves down, so
    // that the next shapes land inside, and EndGroup moves it back up through GetParent.
    currentGroup_->AddShape(group);
    currentGroup_ = group;
}

void TDrawingBase::BeginText(const TShapeAttributes& attributes, const TTextBox& box) {
    if (!HasGroup()) return;
    auto* text = new T2DText;
    currentGroup_->AddShape(text);
    currentText_ = text;
    text->SetFrame(attributes, box);
}

void TDrawingBase::BeginPath(const FixedVector2& start, const TPaintStyle& style) {
    // Remembered even when no group is open and no path is made.
    lastPaintStyle_ = style;
    if (!HasGroup()) return;
    auto* path = new T2DPath;
    currentGroup_->AddShape(path);
    currentPath_ = path;
    path->SetPaintStyle(lastPaintStyle_);
    path->BeginPath(start);
}

void TDrawingBase::LineTo(const FixedVector2& end) {
    if (HasPath()) currentPath_->AppendLine(end);
}

void TDrawingBase::QuadraticTo(const FixedVector2& control, const FixedVector2& end) {
    if (HasPath()) currentPath_->AppendQuadratic(control, end);
}

void TDrawingBase::CubicTo(const FixedVector2& control1, const FixedVector2& control2,
                           const FixedVector2& end) {
    if (HasPath()) currentPath_->AppendCubic(control1, control2, end);
}

void TDrawingBase::EndPath() {
    if (!HasPath()) return;
    T2DPath* path = currentPath_;
    // Cleared before finishing, so that a segment call after EndPath raises the order failure
    // instead of extending a finished path.
    currentPath_ = nullptr;
    path->FinishPath();
    // The path joined the group before its segments were added, so bounds worked out in between
    // would not cover them.
    if (currentGroup_ != nullptr) currentGroup_->InvalidateBounds();
}

void TDrawingBase::BeginFontRun(const TTextStyle& textStyle, const TPaintStyle& paintStyle) {
    if (HasText()) currentText_->StartRun(textStyle, paintStyle);
}

void TDrawingBase::BeginGlyph(const TGlyphRecord& glyph) {
    if (HasText()) currentText_->AddGlyph(glyph);
}

void TDrawingBase::EndGlyph() {
    if (HasText()) currentText_->EndGlyph();
}

void TDrawingBase::EndFontRun() {
    if (HasText()) currentText_->EndRun();
}

void TDrawingBase::EndText() {
    if (!HasText()) return;
    T2DText* text = currentText_;
    currentText_ = nullptr;
    text->Finish();
}

void TDrawingBase::EndGroup() {
    if (!HasGroup()) return;
    T2DGroup* group = currentGroup_;
    currentGroup_ = group->GetParent();
    const TTransform2D transform = group->GetAttributes().transform;
    // The contents take the transform and the attributes are written back with a default one, so
    // that it does not count twice. Inner groups end first: with an inner shift of 2 and an outer
    // shift of 10, a point at 5 goes to 7 and then to 17.
    if (transform.isTr) {
        group->ApplyTransform(transform, false);
        TShapeAttributes attributes;
        attributes.CopyFrom(&group->GetAttributes());
        attributes.transform = TTransform2D();
        group->SetAttributes(attributes);
    }
    group->InvalidateBounds();
}

// The current group is left as it is, so this call does not stop further shapes from being added.
void TDrawingBase::EndDrawing() {}

// The copy's BeginDrawing keeps only the transform of the header it is sent, so the header's
// bounds are not carried over.
TDrawingBase* TDrawingBase::Clone() const {
    auto* copy = new TDrawingBase;
    DrawInto(*copy);
    return copy;
}

void TDrawingBase::DrawMapped(TDrawingPort& port) {
    root_->DrawMapped(port);
}

void TDrawingBase::DrawInto(TDrawingPort& port) const {
    port.BeginDrawing(header_);
    // The children are sent without opening a group for the root, since a receiving TDrawingBase
    // has already made its own root the current group.
    root_->DrawChildren(port);
    port.EndDrawing();
}

ShapeRect TDrawingBase::GetBounds() {
    return root_->GetBounds();
}

// Counts leaves of the tree, the same ones GetShape picks by index.
int32_t TDrawingBase::CountShapes() {
    return root_->CountLeaves();
}

T2DPath* TDrawingBase::GetShape(int32_t index) {
    return root_->GetLeaf(index);
}

int32_t TDrawingBase::CountMatching(const ShapeMatch& match) const {
    return root_->CountMatching(true, match);
}

std::unique_ptr<PointerList> TDrawingBase::CollectMatching(const ShapeMatch& match) const {
    auto list = std::make_unique<PointerList>();
    root_->CollectMatching(true, match, list.get());
    return list;
}

std::unique_ptr<PointerList> TDrawingBase::CollectAllShapes() const {
    return CollectMatching(ShapeMatch());
}

void TDrawingBase::ApplyTransform(const TTransform2D& transform, bool relayout) {
    root_->ApplyTransform(transform, relayout);
}

void TDrawingBase::OrientPaths(bool reverse) {
    root_->OrientPaths(false, reverse);
}

void TDrawingBase::RemoveSmallSegments(FixedNumber fraction) {
    root_->RemoveSmallSegments(fraction);
}

void TDrawingBase::Offset(FixedNumber distance) {
    root_->Offset(distance);
}

void TDrawingBase::ForEachPoint(PointFunction function, void* data) {
    root_->ForEachPoint(function, data);
}

void TDrawingBase::SetPointMapper(TPointMapper* mapper, FixedNumber depth) {
    root_->SetPointMapper(mapper, depth);
}
