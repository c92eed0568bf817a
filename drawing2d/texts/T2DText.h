#pragma once
#include <cstdint>

#include "drawing2d/shapes/T2DGroup.h"
#include "drawing2d/texts/TextChanges.h"
#include "foundation/strings/FixedStrings.h"

class T2DGlyph;
class T2DTextRun;
class TGlyphRecord;
class TTextBox;
class TTextStyle;

// A text shape: a frame (alignment, box, scale and indent) holding runs of glyphs. It is
// built by SetFrame, then per run StartRun, AddGlyph and EndGlyph per character, EndRun,
// and Finish; glyphs are laid out as they come and every finished line is aligned. The
// attribute transform is applied to the outlines when the text is finished and stays in
// the attributes, so a text laid out again from its characters lands where it was.
//
// Alignment: 0 left (the line is only scaled about left + indent), 1 centred on the box's
// left, 2 right-aligned to it; other values leave lines where they are. A glyph or a run
// end without an open run fails with 1019.
class T2DText : public T2DGroup {
public:
    static constexpr int16_t kFailNoRun = 1019;

    T2DText() = default;

    T2DShape* Clone() const override;
    void Draw(TDrawingPort& port) override;
    // With match.texts the text is taken whole.
    void CollectMatching(bool deep, const ShapeMatch& match, PointerList* list) override;
    void MoveSelectedPoints(FixedNumber dx, FixedNumber dy, bool deep, bool all) override;
    // Moves the outlines and composes the transform into the attributes; with relayout the
    // runs are laid out again from their characters.
    void ApplyTransform(const TTransform2D& transform, bool relayout) override;
    // Reverses the outlines whose reversed flag is set; the direction is not used.
    void OrientPaths(bool direction, bool reverse) override;
    bool ContainsText() const override { return CountChildren() > 0; }
    // A copy laid out with that vertical spacing, or none when the first run has it already.
    T2DShape* RebuildWithVerticalSpacing(FixedNumber value) override;
    int16_t GetKind() const override { return kTextKind; }

    void SetFrame(const TShapeAttributes& attributes, const TTextBox& box);
    void StartRun(const TTextStyle& style, const TPaintStyle& paint);
    void AddGlyph(const TGlyphRecord& record);
    void EndGlyph();
    // The pen where the run ended.
    FixedVector2 EndRun();
    void Finish();

    // A new text with the chosen parts of the style and box replaced, laid out from this
    // one's characters; this text does not change. A failure deletes the new text.
    T2DText* Rebuild(const TTextBox& box, const TTextStyle& style,
                     const TextChanges& changes) const;
    // One run of the string's characters in the first run's style.
    void SetString(const RString& string);
    // Every character code, as far as 255 bytes hold them.
    void GetString(RString255& out) const;
    FixedNumber GetFirstRunSize() const;
    FixedNumber GetFirstRunLeading() const;
    bool GetFirstRunStyle(TTextStyle& out) const;
    FixedNumber GetFirstRunCspv() const;
    // The box; the style of the first run in its font list entry; which of the style's
    // parts every run shares.
    void GetCommonAttributes(TTextBox& box, TTextStyle& style, TextChanges& changes) const;

    // Aligns the line that ends with the glyph at lineEnd.
    void AlignLine(T2DTextRun* run, T2DGlyph* last, FixedNumber lineEnd);
    // The glyph and those before it back to the last line end are transformed.
    void ApplyToLine(T2DTextRun* run, T2DGlyph* glyph, const TTransform2D& transform);

    void GetBox(TTextBox& out) const;
    T2DTextRun* RunAt(int32_t index) const;

private:
    void ComposeIntoAttributes(const TTransform2D& transform);

    int16_t alignment_ = 0;
    FixedNumber top_;
    FixedNumber bottom_;
    FixedNumber left_;
    FixedNumber right_;
    FixedNumber scale_ = kFixedOne;
    FixedNumber indent_;
    T2DTextRun* currentRun_ = nullptr;
    FixedNumber penH_;
    FixedNumber penV_;
};
