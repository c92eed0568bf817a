/*
 * Turns a sequence of drawing calls into nested tagged text, written straight to the stream. Begin
 * calls for drawings, groups, texts, paths and font runs leave their blocks open, and the matching
 * End call closes them, so the calls must arrive properly nested. The only member used is the
 * stream: no depth or block kind is remembered, and an unbalanced call sequence gives unbalanced
 * text. The private helpers write the parts that several blocks share, into whichever block is
 * open at that moment.
 */
#include "drawing2d/tokens/TDrawingWriter.h"

#include "drawing2d/drawings/TDrawingBase.h"
#include "drawing2d/text/GlyphRecord.h"
#include "drawing2d/text/TextStyle.h"
#include "drawing2d/tokens/DrawingTokenTags.h"
#include "foundation/geometry/FixedStreams.h"

using namespace drawing_tokens;

void TDrawingWriter::WriteMatrix(const TTransform2D& t) {
    // A transform without isTr leaves no line at all, so the matrix is an optional field.
    if (!t.isTr) return;
    // Without isRo the R fields are not used and 1, 0, 0, 1 take their place: a pure translation
    // by (5, 7) is written as 1, 0, 5, 0, 1, 7.
    const FixedNumber values[] = {
        t.isRo ? t.R11 : kFixedOne,  t.isRo ? t.R12 : kFixedZero, t.translation.x,
        t.isRo ? t.R21 : kFixedZero, t.isRo ? t.R22 : kFixedOne,  t.translation.y};
    WriteTaggedFixedArray(stream_, kMatrix, 6, values);
}

void TDrawingWriter::WriteColour(uint32_t tag, const ColorValue& colour) {
    // The first number is 0 for RGB and 1 for any other model. An RGB colour gets 0 as its fifth
    // number whatever c4 holds, so pure red becomes 0, 1, 0, 0, 0.
    const bool rgb = colour.IsRGB();
    const FixedNumber values[] = {rgb ? kFixedZero : kFixedOne, colour.c1, colour.c2, colour.c3,
                                  rgb ? kFixedZero : FixedNumber{colour.c4}};
    WriteTaggedFixedArray(stream_, tag, 5, values);
}

void TDrawingWriter::WriteStyle(const TPaintStyle& style) {
    TaggedText::PutTokenAndBegin(stream_, kStyle, false);
    WriteColour(kFill, style.fillColour);
    WriteColour(kStroke, style.strokeColour);
    WriteTaggedFixed(stream_, kWidth, style.strokeWidth);
    TaggedText::PutTokenBoolean(stream_, kIsFilled, style.hasFill);
    TaggedText::PutTokenLong(stream_, kCap, style.lineCap);
    TaggedText::PutTokenLong(stream_, kJoin, style.lineJoin);
    TaggedText::PutEnd(stream_);
}

// The caller must have opened the shape's block already, since these fields go directly into it.
void TDrawingWriter::WriteAttributes(const TShapeAttributes& attributes) {
    WriteMatrix(attributes.transform);
    TaggedText::PutTokenLong(stream_, kMode, attributes.mode);
    TaggedText::PutTokenLong(stream_, kType, attributes.type);
    WriteStyle(attributes.style);
}

void TDrawingWriter::WritePoints(uint32_t tag, int32_t count, const FixedVector2* points) {
    // Room for three points, the most a cubic needs; a count above 3 would write past the end.
    FixedNumber values[6];
    for (int32_t i = 0; i < count; ++i) {
        values[2 * i] = points[i].x;
        values[2 * i + 1] = points[i].y;
    }
    WriteTaggedFixedArray(stream_, tag, 2 * count, values);
}

// Opens two blocks, the drawing and its root group, which is why EndDrawing puts two ends. The
// root group gets no attributes of its own, unlike those from BeginGroup.
void TDrawingWriter::BeginDrawing(const TDrawingHeader& header) {
    TaggedText::PutTokenAndBegin(stream_, kDrawing, false);
    WriteMatrix(header.transform);
    const FixedNumber bounds[] = {header.minH, header.minV, header.maxH, header.maxV};
    WriteTaggedFixedArray(stream_, kBounds, 4, bounds);
    TaggedText::PutTokenAndBegin(stream_, kGroup, false);
}

void TDrawingWriter::BeginGroup(const TShapeAttributes& attributes) {
    // The type picks only the opening tag. An end names no tag, so EndGroup closes both kinds
    // alike.
    const bool compound = attributes.type == TShapeAttributes::kCompoundPath;
    TaggedText::PutTokenAndBegin(stream_, compound ? kCompound : kGroup, false);
    WriteAttributes(attributes);
}

void TDrawingWriter::BeginText(const TShapeAttributes& attributes, const TTextBox& box) {
    TaggedText::PutTokenAndBegin(stream_, kText, false);
    WriteAttributes(attributes);
    TaggedText::PutTokenLong(stream_, kAlignment, box.alignment);
    WriteTaggedFixed(stream_, kTop, box.top);
    WriteTaggedFixed(stream_, kBottom, box.bottom);
    WriteTaggedFixed(stream_, kLeft, box.left);
    WriteTaggedFixed(stream_, kRight, box.right);
    WriteTaggedFixed(stream_, kScale, box.scale);
    WriteTaggedFixed(stream_, kIndent, box.indent);
}

// The start point goes into the path block before the segment block opens; the segment calls that
// follow land in the inner block.
void TDrawingWriter::BeginPath(const FixedVector2& start, const TPaintStyle&) {
    TaggedText::PutTokenAndBegin(stream_, kPath, false);
    WritePoints(kStart, 1, &start);
    TaggedText::PutTokenAndBegin(stream_, kSegments, false);
}

void TDrawingWriter::LineTo(const FixedVector2& end) {
    WritePoints(kLine, 1, &end);
}

void TDrawingWriter::QuadraticTo(const FixedVector2& control, const FixedVector2& end) {
    const FixedVector2 points[] = {control, end};
    WritePoints(kQuadratic, 2, points);
}

void TDrawingWriter::CubicTo(const FixedVector2& control1, const FixedVector2& control2,
                             const FixedVector2& end) {
    const FixedVector2 points[] = {control1, control2, end};
    WritePoints(kCubic, 3, points);
}

// Closes the segment block first, then the path block around it.
void TDrawingWriter::EndPath() {
    TaggedText::PutEnd(stream_);
    TaggedText::PutEnd(stream_);
}

void TDrawingWriter::BeginFontRun(const TTextStyle& style, const TPaintStyle& paintStyle) {
    TaggedText::PutTokenAndBegin(stream_, kFontRun, false);
    TaggedText::PutTokenString(stream_, kFontName, style.GetFontName());
    WriteTaggedFixed(stream_, kSize, style.size);
    WriteTaggedFixed(stream_, kCharacterSpacingH, style.characterSpacingH);
    WriteTaggedFixed(stream_, kCharacterSpacingV, style.characterSpacingV);
    WriteTaggedFixed(stream_, kWordSpacingH, style.wordSpacingH);
    WriteTaggedFixed(stream_, kWordSpacingV, style.wordSpacingV);
    WriteTaggedFixed(stream_, kBaselineShift, style.baselineShift);
    WriteTaggedFixed(stream_, kKerning, style.kerning);
    WriteTaggedFixed(stream_, kLeading, style.leading);
    TaggedText::PutTokenLong(stream_, kStyleFlags, style.GetStyleFlags());
    // The paint style nests as a block of its own inside the run, which stays open for the glyphs.
    WriteStyle(paintStyle);
}

// A glyph is a single line with its character code, not a block, so it needs no matching end.
void TDrawingWriter::BeginGlyph(const TGlyphRecord& glyph) {
    TaggedText::PutTokenLong(stream_, kCharacter, glyph.characterCode);
}

void TDrawingWriter::EndFontRun() {
    TaggedText::PutEnd(stream_);
}

void TDrawingWriter::EndText() {
    TaggedText::PutEnd(stream_);
}

void TDrawingWriter::EndGroup() {
    TaggedText::PutEnd(stream_);
}

void TDrawingWriter::EndDrawing() {
    TaggedText::PutEnd(stream_);
    TaggedText::PutEnd(stream_);
}

void WriteDrawingTokens(RStream& stream, const TDrawingBase* drawing) {
    TDrawingWriter writer(stream);
    // The drawing drives the writer by making the port calls on it.
    if (drawing != nullptr) drawing->DrawInto(writer);
}
