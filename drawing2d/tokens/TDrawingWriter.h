#pragma once

#include "drawing2d/ports/TDrawingPort.h"

class RStream;
class TDrawingBase;

// Writes the drawing calls it receives as drawing tokens in tagged text, each call at
// the moment it arrives: a 'pv' block holding the root 'pg', a block per group ('pc' for
// a compound path), text ('px'), font run ('frun') and path ('p2' with its 'ss'), a line
// per segment and glyph. Not written: a path's own paint style, layers, definitions,
// feedback, glyph pen positions, a text style's font number, technology and layout
// values, and a paint style's miter limit, fill rule, stroke flag, pattern and gradient.
class TDrawingWriter : public TDrawingPort {
public:
    explicit TDrawingWriter(RStream& stream) : stream_(stream) {}

    void BeginDrawing(const TDrawingHeader& header) override;
    void BeginGroup(const TShapeAttributes& attributes) override;
    void BeginText(const TShapeAttributes& attributes, const TTextBox& box) override;
    void BeginPath(const FixedVector2& start, const TPaintStyle& style) override;
    void LineTo(const FixedVector2& end) override;
    void QuadraticTo(const FixedVector2& control, const FixedVector2& end) override;
    void CubicTo(const FixedVector2& control1, const FixedVector2& control2,
                 const FixedVector2& end) override;
    void EndPath() override;
    void BeginFontRun(const TTextStyle& textStyle, const TPaintStyle& paintStyle) override;
    void BeginGlyph(const TGlyphRecord& glyph) override;
    void EndFontRun() override;
    void EndText() override;
    void EndGroup() override;
    void EndDrawing() override;

private:
    void WriteAttributes(const TShapeAttributes& attributes);
    void WriteStyle(const TPaintStyle& style);
    void WriteColour(uint32_t tag, const ColorValue& colour);
    void WriteMatrix(const TTransform2D& transform);
    void WritePoints(uint32_t tag, int32_t count, const FixedVector2* points);

    RStream& stream_;
};

// Nothing is written for a null drawing.
void WriteDrawingTokens(RStream& stream, const TDrawingBase* drawing);
