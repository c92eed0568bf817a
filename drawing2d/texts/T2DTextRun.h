#pragma once
#include <cstdint>

#include "drawing2d/shapes/T2DGroup.h"
#include "drawing2d/text/TextStyle.h"

class T2DGlyph;
class TGlyphRecord;

// The places of the layout values a run's text style receives from its text.
enum TextLayoutValue { kLayoutLeftMargin, kLayoutPenH, kLayoutPenV, kLayoutIndent };

// A run of glyphs in one text style and one paint style. Glyphs are placed at the run's
// pen as they are added; the pen then advances by the glyph's advance and the style's
// spacings, and a line end (code 13) moves it to the next line, below by the spacing and
// the leading, after its text has aligned the line that ended.
class T2DTextRun : public T2DGroup {
public:
    T2DTextRun() = default;
    ~T2DTextRun() override;

    T2DShape* Clone() const override;
    void Draw(TDrawingPort& port) override;
    int16_t GetKind() const override { return kTextRunKind; }

    // The style (with the layout values its text gave it) and the paint; the pen starts
    // at the style's pen values.
    void Start(const TTextStyle& style, const TPaintStyle& paint);
    // The glyph is traced at once and waits for EndGlyph.
    void AddGlyph(const TGlyphRecord& record);
    void EndGlyph();

    const TTextStyle& GetStyle() const { return style_; }
    const TPaintStyle& GetRunPaintStyle() const { return paint_; }
    FixedVector2 GetPen() const { return {penH_, penV_}; }
    T2DGlyph* GlyphAt(int32_t index) const;

private:
    void AdvanceFor(T2DGlyph* glyph);

    FixedNumber penH_;
    FixedNumber penV_;
    FixedNumber baseline_;
    TTextStyle style_;
    T2DGlyph* adding_ = nullptr;  // owned until EndGlyph adds it
    TPaintStyle paint_;
};
