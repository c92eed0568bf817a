/*
 * Places the glyphs of one run at a moving pen. AddGlyph traces a glyph and holds it, EndGlyph
 * moves it to the pen, makes it a child and advances the pen, and a line end has the parent text
 * align the finished line before the pen drops to the next.
 */
#include "drawing2d/texts/T2DTextRun.h"

#include "drawing2d/ports/TDrawingPort.h"
#include "drawing2d/texts/T2DGlyph.h"
#include "drawing2d/texts/T2DText.h"

namespace {

constexpr uint16_t kLineEnd = 13;
constexpr uint16_t kSpace = 32;
constexpr uint16_t kTab = 9;

}  // namespace

T2DTextRun::~T2DTextRun() {
    // A glyph still waiting for EndGlyph is not a child yet, so the run deletes it itself.
    delete adding_;
}

T2DShape* T2DTextRun::Clone() const {
    auto* copy = new T2DTextRun;
    for (int32_t i = 1; i <= CountChildren(); ++i) {
        auto* glyph = static_cast<T2DGlyph*>(GlyphAt(i)->Clone());
        // A cloned glyph has no owner; it must belong to the copy, not to this run.
        glyph->SetOwner(copy);
        copy->AddShape(glyph);
    }
    CopyInto(copy);
    copy->style_.CopyFrom(style_);
    copy->penH_ = penH_;
    copy->penV_ = penV_;
    copy->baseline_ = baseline_;
    if (adding_ != nullptr) {
        copy->adding_ = static_cast<T2DGlyph*>(adding_->Clone());
        copy->adding_->SetOwner(copy);
    }
    copy->paint_ = paint_;
    return copy;
}

void T2DTextRun::Draw(TDrawingPort& port) {
    port.BeginFontRun(style_, paint_);
    DrawChildren(port);
    port.EndFontRun();
}

T2DGlyph* T2DTextRun::GlyphAt(int32_t index) const {
    return static_cast<T2DGlyph*>(ChildAt(index));
}

void T2DTextRun::Start(const TTextStyle& style, const TPaintStyle& paint) {
    paint_ = paint;
    style_.CopyFrom(style);
    penH_ = style_.layout[kLayoutPenH];
    penV_ = style_.layout[kLayoutPenV];
    // Kept apart from penV_, which glyph advances and word spacing can move within a line.
    baseline_ = penV_;
}

void T2DTextRun::AddGlyph(const TGlyphRecord& record) {
    auto* glyph = new T2DGlyph(this, record);
    delete adding_;
    // Held before it is traced, so a glyph whose tracing fails still has an owner to delete it.
    adding_ = glyph;
    glyph->BuildOutline();
}

void T2DTextRun::EndGlyph() {
    T2DGlyph* glyph = adding_;
    if (glyph == nullptr) return;
    adding_ = nullptr;
    // The baseline shift moves the outline but not the pen.
    glyph->MoveSelectedPoints(penH_, WrapAdd(penV_, style_.baselineShift), true, true);
    AddShape(glyph);
    penH_ = WrapAdd(penH_, glyph->GetAdvance().x);
    penV_ = WrapAdd(penV_, glyph->GetAdvance().y);
    // Comes after AddShape, because aligning a line looks for the glyph among the run's children.
    AdvanceFor(glyph);
    glyph->SetPaintStyle(paint_);
    InvalidateBounds();
}

void T2DTextRun::AdvanceFor(T2DGlyph* glyph) {
    const uint16_t code = glyph->GetCharacterCode();
    if (code == kLineEnd) {
        T2DGroup* parent = GetParent();
        if (parent != nullptr && parent->GetKind() == kTextKind)
            static_cast<T2DText*>(parent)->AlignLine(this, glyph, penH_);
        // Only now, since AlignLine needs the pen at the old line's end.
        penH_ = WrapAdd(style_.layout[kLayoutLeftMargin], style_.layout[kLayoutIndent]);
        const FixedNumber lineHeight =
            WrapAdd(style_.characterSpacingV, FixedProduct(style_.leading, style_.size));
        // Lines go down by decreasing values: size 10, leading 1.5 and spacing 2 take the baseline
        // from 100 to 83.
        baseline_ = WrapSubtract(baseline_, lineHeight);
        penV_ = baseline_;
        return;
    }
    // The vertical spacing counts horizontally too: stored texts are laid out this way.
    penH_ = WrapAdd(penH_, WrapAdd(WrapAdd(style_.characterSpacingH, style_.characterSpacingV),
                                   FixedProduct(style_.kerning, style_.size)));
    if (code == kSpace || code == kTab) {
        penH_ = WrapAdd(penH_, style_.wordSpacingH);
        penV_ = WrapAdd(penV_, style_.wordSpacingV);
    }
}
