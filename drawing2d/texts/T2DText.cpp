/*
 * Builds a text out of runs of glyphs and keeps each line aligned, transformed and movable. The
 * pen is shared between text and run: SetFrame sets it, StartRun hands it to the new run through
 * the style's layout values, and EndRun takes it back, so the next run goes on in the same line. A
 * line end inside a run calls back into AlignLine; Finish aligns a last line that has none and
 * then applies the attribute transform. Outlines and attributes must change together, or a later
 * Rebuild puts the text elsewhere.
 */
#include "drawing2d/texts/T2DText.h"

#include "drawing2d/ports/TDrawingPort.h"
#include "drawing2d/shapes/T2DPath.h"
#include "drawing2d/text/TextStyle.h"
#include "drawing2d/texts/T2DGlyph.h"
#include "drawing2d/texts/T2DTextRun.h"

namespace {

constexpr uint16_t kLineEnd = 13;
constexpr FixedNumber kTwo{0x20000};

}  // namespace

T2DShape* T2DText::Clone() const {
    auto* copy = new T2DText;
    // Children are counted from 1. The open run is not carried over, so the copy takes glyphs only
    // after its own StartRun.
    for (int32_t i = 1; i <= CountChildren(); ++i) copy->AddShape(RunAt(i)->Clone());
    CopyInto(copy);
    copy->alignment_ = alignment_;
    copy->top_ = top_;
    copy->bottom_ = bottom_;
    copy->left_ = left_;
    copy->right_ = right_;
    copy->scale_ = scale_;
    copy->indent_ = indent_;
    return copy;
}

void T2DText::Draw(TDrawingPort& port) {
    TTextBox box;
    GetBox(box);
    port.BeginText(GetAttributes(), box);
    DrawChildren(port);
    port.EndText();
}

void T2DText::CollectMatching(bool deep, const ShapeMatch& match, PointerList* list) {
    if (match.texts) return list->Append(this);
    T2DGroup::CollectMatching(deep, match, list);
}

void T2DText::MoveSelectedPoints(FixedNumber dx, FixedNumber dy, bool deep, bool all) {
    if (!deep && !IsSelected() && !all) return;
    const FixedVector2 offset{dx, dy};
    TTransform2D translation;
    translation.SetTranslation(&offset);
    // Going through ApplyTransform also puts the offset into the attributes, so a text rebuilt
    // later keeps its new place.
    ApplyTransform(translation, false);
}

void T2DText::ApplyTransform(const TTransform2D& transform, bool relayout) {
    T2DGroup::ApplyTransform(transform, false);
    // The attributes first: a relayout applies them to the outlines it traces afresh.
    ComposeIntoAttributes(transform);
    if (!relayout) return;
    TTextBox box;
    GetBox(box);
    // The empty TextChanges makes Rebuild ignore the box and style given here and use this text's
    // own; its Finish applies the transform just composed.
    T2DText* rebuilt = Rebuild(box, TTextStyle(), TextChanges());
    // Without a rebuilt text the old runs stay, already transformed above.
    if (rebuilt == nullptr) return;
    RemoveAll(true);
    // The open run was one of the runs just removed.
    currentRun_ = nullptr;
    PointerList runs;
    for (int32_t i = 1; i <= rebuilt->CountChildren(); ++i) {
        // The runs are gathered and detached before their text is deleted, so they outlive it and
        // can move into this one.
        runs.Append(rebuilt->ChildAt(i));
        rebuilt->ChildAt(i)->SetParent(nullptr);
    }
    rebuilt->RemoveAll(false);
    delete rebuilt;
    const TTransform2D identity;
    for (int32_t i = 1; i <= runs.Count(); ++i) {
        auto* run = static_cast<T2DShape*>(runs.At(i));
        // The outlines already carry the whole transform from the rebuilt text's Finish, so the
        // run must not add one.
        run->SetTransform(identity);
        AddShape(run);
    }
}

void T2DText::ComposeIntoAttributes(const TTransform2D& transform) {
    TShapeAttributes attributes;
    attributes.CopyFrom(&GetAttributes());
    TTransform2D composed;
    ComposeTransforms2D(&composed, &transform, &attributes.transform);
    attributes.transform.CopyFrom(&composed);
    SetAttributes(attributes);
}

void T2DText::OrientPaths(bool, bool reverse) {
    if (!reverse) return;
    ForEachLeaf(
        [](T2DPath* path, void*) {
            if (path->IsReversed()) path->Reverse();
        },
        nullptr);
}

T2DShape* T2DText::RebuildWithVerticalSpacing(FixedNumber value) {
    if (value == GetFirstRunCspv()) return nullptr;
    TTextStyle style;
    style.characterSpacingV = value;
    TextChanges changes;
    changes.characterSpacingV = 1;
    return Rebuild(TTextBox(), style, changes);
}

void T2DText::SetFrame(const TShapeAttributes& attributes, const TTextBox& box) {
    SetAttributes(attributes);
    SetTransform(attributes.transform);
    alignment_ = static_cast<int16_t>(box.alignment);
    top_ = box.top;
    bottom_ = box.bottom;
    left_ = box.left;
    right_ = box.right;
    scale_ = box.scale;
    indent_ = box.indent;
    // The first line starts indented: left 10 and indent 5 put the pen at 15.
    penH_ = WrapAdd(left_, indent_);
    penV_ = top_;
}

void T2DText::StartRun(const TTextStyle& style, const TPaintStyle& paint) {
    auto* run = new T2DTextRun;
    // The run is added before it gets glyphs, because at a line end it looks for its text through
    // its parent.
    AddShape(run);
    currentRun_ = run;
    TTextStyle laidOut;
    laidOut.CopyFrom(style);
    // These replace whatever the style holds; in a Rebuild it comes from an old run and still has
    // that run's pen.
    laidOut.layout[kLayoutLeftMargin] = left_;
    laidOut.layout[kLayoutPenH] = penH_;
    laidOut.layout[kLayoutPenV] = penV_;
    laidOut.layout[kLayoutIndent] = indent_;
    laidOut.layoutScale = scale_;
    run->Start(laidOut, paint);
}

void T2DText::AddGlyph(const TGlyphRecord& record) {
    if (currentRun_ == nullptr) return RaiseFailure(kFailNoRun);
    currentRun_->AddGlyph(record);
}

void T2DText::EndGlyph() {
    if (currentRun_ == nullptr) return RaiseFailure(kFailNoRun);
    currentRun_->EndGlyph();
}

FixedVector2 T2DText::EndRun() {
    if (currentRun_ == nullptr) return RaiseFailure(kFailNoRun), FixedVector2{penH_, penV_};
    currentRun_->InvalidateBounds();
    const FixedVector2 pen = currentRun_->GetPen();
    penH_ = pen.x;
    penV_ = pen.y;
    currentRun_ = nullptr;
    return pen;
}

void T2DText::Finish() {
    if (T2DTextRun* last = RunAt(CountChildren())) {
        T2DGlyph* glyph = last->GlyphAt(last->CountChildren());
        // A line closed by a line end was aligned when that glyph was added; aligning it again
        // would shift it twice.
        if (glyph != nullptr && glyph->GetCharacterCode() != kLineEnd)
            AlignLine(last, glyph, penH_);
    }
    const TTransform2D transform = GetAttributes().transform;
    if (transform.isTr) {
        TShapeAttributes attributes;
        attributes.CopyFrom(&GetAttributes());
        // ApplyTransform composes the transform into the attributes again, so they start from
        // identity here. A shift of 10 would otherwise be stored as 20.
        attributes.transform = TTransform2D();
        SetAttributes(attributes);
        ApplyTransform(transform, false);
    }
    InvalidateBounds();
}

void T2DText::AlignLine(T2DTextRun* run, T2DGlyph* last, FixedNumber lineEnd) {
    const FixedNumber s = scale_;
    const FixedNumber left = left_;
    const FixedNumber zero = 0;
    const FixedNumber one = kFixedOne;
    TTransform2D transform;
    FixedVector2 shift{0, 0};
    switch (alignment_) {
        case 0:
            if (s == kFixedOne) return;
            // Keeps left + indent in place while the line is scaled: with s = 0.5 and left +
            // indent = 100 the shift is 50, so 100 stays at 100 and 120 goes to 110.
            shift.x = FixedProduct(WrapSubtract(kFixedOne, s), WrapAdd(left, indent_));
            break;
        case 1:
            if (s == kFixedOne) {
                // Moves the line's middle to left: a line from 100 to 160 shifts by -30 and covers
                // 70 to 130.
                shift.x = FixedQuotient(WrapSubtract(left, lineEnd), kTwo);
                transform.SetTranslation(&shift);
                return ApplyToLine(run, last, transform);
            }
            shift.x =
                WrapSubtract(left, FixedProduct(s, FixedQuotient(WrapAdd(left, lineEnd), kTwo)));
            break;
        case 2:
            if (s == kFixedOne) {
                shift.x = WrapSubtract(left, lineEnd);
                transform.SetTranslation(&shift);
                return ApplyToLine(run, last, transform);
            }
            // Puts the scaled line end on left: with left 100, line end 160 and s = 0.5 the shift
            // is 20, and 160 * 0.5 + 20 = 100.
            shift.x = WrapSubtract(left, FixedProduct(s, lineEnd));
            break;
        default:
            return;
    }
    transform.SetMatrix(&s, &zero, &zero, &one, &shift);
    ApplyToLine(run, last, transform);
}

void T2DText::ApplyToLine(T2DTextRun* run, T2DGlyph* glyph, const TTransform2D& transform) {
    int32_t runIndex = 0;
    for (int32_t i = 1; i <= CountChildren(); ++i)
        if (RunAt(i) == run) runIndex = i;
    // A run that is not in this text has no line to transform.
    if (runIndex == 0) return;
    bool first = true;
    // Walks backwards, into earlier runs too, since a line may begin in one of them.
    for (; runIndex >= 1; --runIndex) {
        T2DTextRun* current = RunAt(runIndex);
        int32_t index = current->CountChildren();
        if (current == run) {
            while (index >= 1 && current->GlyphAt(index) != glyph) --index;
            if (index == 0) return;
        }
        for (; index >= 1; --index) {
            T2DGlyph* each = current->GlyphAt(index);
            // The glyph the walk starts from may be the line's own line end and is transformed;
            // the next one met closes the line before and stops the walk.
            if (!first && each->GetCharacterCode() == kLineEnd) return;
            first = false;
            each->ApplyTransform(transform, false);
        }
    }
}

void T2DText::GetBox(TTextBox& out) const {
    out.alignment = alignment_;
    out.top = top_;
    out.bottom = bottom_;
    out.left = left_;
    out.right = right_;
    out.scale = scale_;
    out.indent = indent_;
}

T2DTextRun* T2DText::RunAt(int32_t index) const {
    return static_cast<T2DTextRun*>(ChildAt(index));
}
