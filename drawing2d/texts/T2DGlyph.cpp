/*
 * Turns one character record into a glyph shape whose children are the character's traced
 * contours. BuildOutline has the record traced in the owning run's style, and a local builder
 * turns the callbacks into paths and hands them to the glyph. Drawing does not touch these
 * children: it gives the record to the port.
 */
#include "drawing2d/texts/T2DGlyph.h"

#include "drawing2d/ports/TDrawingPort.h"
#include "drawing2d/shapes/T2DPath.h"
#include "drawing2d/texts/T2DTextRun.h"

namespace {

// Builds the glyph's paths from the contours the font services trace: each contour is a
// path of its own, added to the glyph when it closes. A contour left open is dropped.
class OutlineBuilder : public TPathCallbacks {
public:
    explicit OutlineBuilder(T2DGlyph& glyph) : glyph_(glyph) {}
    ~OutlineBuilder() override { delete path_; }

    void MoveTo(const FixedVector2& point, int16_t flag) override {
        // A new contour discards one that was never closed.
        delete path_;
        path_ = new T2DPath;
        path_->SetReversed(flag == 0);
        path_->BeginPath(point);
    }
    void LineTo(const FixedVector2& point) override {
        // Pieces that arrive before a MoveTo or after a ClosePath have no path to join and are
        // ignored.
        if (path_ != nullptr) path_->AppendLine(point);
    }
    void QuadraticTo(const FixedVector2& control, const FixedVector2& end) override {
        if (path_ != nullptr) path_->AppendQuadratic(control, end);
    }
    void CubicTo(const FixedVector2& control1, const FixedVector2& control2,
                 const FixedVector2& end) override {
        if (path_ != nullptr) path_->AppendCubic(control1, control2, end);
    }
    void ClosePath() override {
        if (path_ == nullptr) return;
        path_->FinishPath();
        T2DPath* path = path_;
        // Cleared before the hand-over so that the builder's destructor cannot delete a path the
        // glyph now holds.
        path_ = nullptr;
        glyph_.AddShape(path);
    }

private:
    T2DGlyph& glyph_;
    T2DPath* path_ = nullptr;
};

}  // namespace

T2DGlyph::T2DGlyph(T2DTextRun* owner, const TGlyphRecord& record) : owner_(owner) {
    record_.characterCode = record.characterCode;
    record_.penH = record.penH;
    record_.penV = record.penV;
}

T2DShape* T2DGlyph::Clone() const {
    // The copy has no owning run, so its outline comes from the cloned children; BuildOutline
    // would fail on it for a character that has an outline.
    auto* copy = new T2DGlyph(nullptr, record_);
    copy->advance_ = advance_;
    for (int32_t i = 1; i <= CountChildren(); ++i) copy->AddShape(ChildAt(i)->Clone());
    CopyInto(copy);
    return copy;
}

void T2DGlyph::Draw(TDrawingPort& port) {
    port.BeginGlyph(record_);
    port.EndGlyph();
}

// Codes not listed count as having an outline, among them 2 and the space, 32.
bool T2DGlyph::HasOutline(uint16_t code) {
    switch (code) {
        case 1:
        case 3:
        case 4:
        case 5:
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
        case 16:
        case 27:
        case 28:
        case 29:
        case 30:
        case 31:
        case 127:
            return false;
        default:
            return true;
    }
}

void T2DGlyph::BuildOutline() {
    // Tested before the owner, so a glyph for code 13 returns quietly even without a run, while
    // code 65 fails.
    if (!HasOutline(record_.characterCode)) return;
    if (owner_ == nullptr) return RaiseFailure(kFailGeneral);
    {
        // The inner scope ends the builder, and drops any open contour, before the children are
        // counted.
        OutlineBuilder builder(*this);
        advance_ = record_.GetOutline(owner_->GetStyle(), builder);
    }
    // A single contour keeps its attributes. Two or more, such as the outer and inner rings of an
    // "o", are marked as one compound path.
    if (CountChildren() <= 1) return;
    TShapeAttributes attributes;
    // Starts from the current attributes so that only the type changes.
    attributes.CopyFrom(&GetAttributes());
    attributes.type = TShapeAttributes::kCompoundPath;
    SetAttributes(attributes);
}
