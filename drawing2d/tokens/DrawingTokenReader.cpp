/*
 * Reads a drawing written as nested blocks of tags and values and replays it as building calls on
 * a TDrawing. Each kind of block has a method that takes tags from NextTag until the closing
 * brace, and tags it does not know are skipped with their values. Groups, texts and runs are
 * opened at their first element or character, so their settings must come before it. The stream
 * position is the state all methods share: each must use up its value whole, or the next tag is
 * misread. A failure deletes the partly built drawing and is raised again.
 */
#include "drawing2d/tokens/DrawingTokenReader.h"

#include <memory>

#include "drawing2d/drawings/TDrawing.h"
#include "drawing2d/text/FontList.h"
#include "drawing2d/text/GlyphRecord.h"
#include "drawing2d/text/TextStyle.h"
#include "drawing2d/tokens/DrawingTokenTags.h"
#include "foundation/failure/Failure.h"
#include "foundation/geometry/FixedStreams.h"

using namespace drawing_tokens;

namespace {

// A quarter of the largest value: beyond it path geometry could overflow.
constexpr int32_t kMostCoordinate = 0x1FFFC000;

// Serves one reading of one drawing. It holds only references, so the stream, the font list and
// the drawing must outlive it.
class TokenReader {
public:
    TokenReader(RStream& stream, FontList& fonts, TDrawing& drawing)
        : stream_(stream), fonts_(fonts), drawing_(drawing) {}

    void ReadDrawing();
    bool ReplacedCoordinate() const { return replaced_; }

private:
    // The next tag of the open block; false at its "}".
    bool NextTag(uint32_t& tag);
    void ReadMatrix(TTransform2D& transform);
    void ReadGroup(bool root, bool compound, int32_t depth);
    void ReadPath();
    void ReadSegments();
    void ReadText();
    void ReadRun();
    void ReadStyle(TPaintStyle& style);
    void ReadColour(ColorValue& colour);
    void ReadPoints(int32_t count, FixedVector2* points);
    FixedNumber ReadNumber();

    RStream& stream_;
    FontList& fonts_;
    TDrawing& drawing_;
    // Once set it stays set, so one replaced coordinate marks the whole reading.
    bool replaced_ = false;
};

bool TokenReader::NextTag(uint32_t& tag) {
    char token[TaggedText::kTokenBufferSize];
    const TaggedText::TokenKind kind = TaggedText::ReadTypedToken(stream_, token, false);
    // Data that stops before the closing brace is a failure, not a short block.
    if (kind == TaggedText::TokenKind::kEndOfData) FailIfError(kFailGeneral);
    if (kind == TaggedText::TokenKind::kEndOfData || kind == TaggedText::TokenKind::kEnd)
        return false;
    tag = TaggedText::TokenToTag(token);
    return true;
}

FixedNumber TokenReader::ReadNumber() {
    FixedNumber value;
    ReadFixedValue(&value, stream_);
    return value;
}

void TokenReader::ReadMatrix(TTransform2D& transform) {
    FixedNumber v[6];
    ReadFixedArray(stream_, 6, v);
    // The values come row by row, each row ending with its translation: 1 0 10 0 1 20 is a plain
    // shift by (10, 20).
    const FixedVector2 translation{v[2], v[5]};
    transform.SetMatrix(&v[0], &v[1], &v[3], &v[4], &translation);
}

void TokenReader::ReadDrawing() {
    TaggedText::GetBegin(stream_);
    TDrawingHeader header;
    for (uint32_t tag = 0; NextTag(tag);) {
        // Bounds and matrix count only when they come before the group, because BeginDrawing gets
        // the header as read so far.
        if (tag == kBounds) {
            FixedNumber v[4];
            ReadFixedArray(stream_, 4, v);
            header.minH = v[0];
            header.minV = v[1];
            header.maxH = v[2];
            header.maxV = v[3];
        } else if (tag == kMatrix) {
            ReadMatrix(header.transform);
        } else if (tag == kGroup) {
            // A drawing without a group is never begun and stays as constructed.
            drawing_.BeginDrawing(header);
            // The root group opens no group of its own: its elements go straight into the drawing,
            // and attributes read in it are not passed on.
            ReadGroup(true, false, 1);
            drawing_.EndDrawing();
        } else {
            TaggedText::SkipValue(stream_);
        }
    }
}

void TokenReader::ReadGroup(bool root, bool compound, int32_t depth) {
    // Each level is a recursive call, so the limit keeps deeply nested data from using up the
    // stack. The root is level 1, and compound paths count as levels too.
    if (depth > kMostDrawingGroupNesting) return RaiseFailure(kFailIO);
    TaggedText::GetBegin(stream_);
    TShapeAttributes attributes;
    // Only a preset: a type tag in the block still replaces it.
    if (compound) attributes.type = TShapeAttributes::kCompoundPath;
    bool opened = false;
    for (uint32_t tag = 0; NextTag(tag);) {
        // Attribute tags continue with the next tag; only element tags leave the switch and reach
        // the code below it.
        switch (tag) {
            case kMatrix:
                ReadMatrix(attributes.transform);
                continue;
            case kMode:
                attributes.mode = TaggedText::GetLong(stream_);
                continue;
            case kType:
                attributes.type = TaggedText::GetLong(stream_);
                continue;
            case kStyle:
                ReadStyle(attributes.style);
                continue;
            case kPath:
            case kCompound:
            case kGroup:
            case kText:
                break;
            default:
                TaggedText::SkipValue(stream_);
                continue;
        }
        // Attributes come before the elements; an empty group is never opened.
        if (!root && !opened) {
            drawing_.BeginGroup(attributes);
            opened = true;
        }
        if (tag == kPath)
            ReadPath();
        else if (tag == kText)
            ReadText();
        else
            ReadGroup(false, tag == kCompound, depth + 1);
    }
    // Matches BeginGroup exactly, as the root and groups without elements were not opened.
    if (opened) drawing_.EndGroup();
}

void TokenReader::ReadPath() {
    TaggedText::GetBegin(stream_);
    for (uint32_t tag = 0; NextTag(tag);) {
        if (tag == kStart) {
            FixedVector2 start;
            ReadPoints(1, &start);
            // Path blocks have no style here: a style tag inside one is skipped, and the path
            // begins with a default paint style. The start must come before the segments that
            // extend it.
            drawing_.BeginPath(start, TPaintStyle());
        } else if (tag == kSegments) {
            ReadSegments();
        } else {
            TaggedText::SkipValue(stream_);
        }
    }
    drawing_.EndPath();
}

void TokenReader::ReadSegments() {
    TaggedText::GetBegin(stream_);
    // Room for the longest segment, a cubic with two control points and an end point.
    FixedVector2 p[3];
    for (uint32_t tag = 0; NextTag(tag);) {
        if (tag == kLine) {
            ReadPoints(1, p);
            drawing_.LineTo(p[0]);
        } else if (tag == kQuadratic) {
            ReadPoints(2, p);
            drawing_.QuadraticTo(p[0], p[1]);
        } else if (tag == kCubic) {
            ReadPoints(3, p);
            drawing_.CubicTo(p[0], p[1], p[2]);
        } else {
            TaggedText::SkipValue(stream_);
        }
    }
}

void TokenReader::ReadPoints(int32_t count, FixedVector2* points) {
    // Room for three points, so count must not exceed 3.
    FixedNumber v[6];
    ReadFixedArray(stream_, 2 * count, v);
    for (int32_t i = 0; i < 2 * count; ++i) {
        // The limit itself is still accepted. Only the number out of range becomes 0, not its
        // partner: (0x20000000, 5) is read as (0, 5). Reading goes on, and the caller learns of it
        // through replaced_.
        if (v[i] > kMostCoordinate || v[i] < -kMostCoordinate) {
            v[i] = 0;
            replaced_ = true;
        }
    }
    for (int32_t i = 0; i < count; ++i) points[i] = {v[2 * i], v[2 * i + 1]};
}

void TokenReader::ReadText() {
    TaggedText::GetBegin(stream_);
    TShapeAttributes attributes;
    TTextBox box;
    bool begun = false;
    // Tags may come in any order up to the first run; a setting left out keeps the default of its
    // box or attributes.
    for (uint32_t tag = 0; NextTag(tag);) {
        switch (tag) {
            case kAlignment:
                box.alignment = TaggedText::GetLong(stream_);
                break;
            case kTop:
                box.top = ReadNumber();
                break;
            case kBottom:
                box.bottom = ReadNumber();
                break;
            case kLeft:
                box.left = ReadNumber();
                break;
            case kRight:
                box.right = ReadNumber();
                break;
            case kScale:
                box.scale = ReadNumber();
                break;
            case kIndent:
                box.indent = ReadNumber();
                break;
            case kMatrix:
                ReadMatrix(attributes.transform);
                break;
            case kMode:
                attributes.mode = TaggedText::GetLong(stream_);
                break;
            case kType:
                attributes.type = TaggedText::GetLong(stream_);
                break;
            case kStyle:
                ReadStyle(attributes.style);
                break;
            case kFontRun:
                // With an empty font list the runs are skipped, and since BeginText waits for a
                // run, such a text leaves nothing in the drawing.
                if (fonts_.Count() == 0) {
                    TaggedText::SkipValue(stream_);
                    break;
                }
                // The first run fixes the frame; box values and attributes read after it no longer
                // reach the text.
                if (!begun) drawing_.BeginText(attributes, box);
                begun = true;
                ReadRun();
                break;
            default:
                TaggedText::SkipValue(stream_);
        }
    }
    if (begun) drawing_.EndText();
}

void TokenReader::ReadRun() {
    TaggedText::GetBegin(stream_);
    TTextStyle style;
    const TTextStyle* font = nullptr;
    TPaintStyle paint;
    bool begun = false;
    for (uint32_t tag = 0; NextTag(tag);) {
        switch (tag) {
            case kFontName:
                font = fonts_.FindOrAddFont(TaggedText::GetString(stream_));
                // Replaces the whole style, so the font name must come before size, spacings and
                // flags: a size of 24 read ahead of it would give way to the font's own.
                if (font != nullptr) style.CopyFrom(*font);
                break;
            case kSize:
                style.size = ReadNumber();
                break;
            case kCharacterSpacingH:
                style.characterSpacingH = ReadNumber();
                break;
            case kCharacterSpacingV:
                style.characterSpacingV = ReadNumber();
                break;
            case kWordSpacingH:
                style.wordSpacingH = ReadNumber();
                break;
            case kWordSpacingV:
                style.wordSpacingV = ReadNumber();
                break;
            case kBaselineShift:
                style.baselineShift = ReadNumber();
                break;
            case kKerning:
                style.kerning = ReadNumber();
                break;
            case kLeading:
                style.leading = ReadNumber();
                break;
            case kStyleFlags:
                style.SetStyleFlags(static_cast<int16_t>(TaggedText::GetLong(stream_)));
                break;
            case kStyle:
                ReadStyle(paint);
                break;
            case kCharacter: {
                TGlyphRecord glyph;
                glyph.characterCode = static_cast<uint16_t>(TaggedText::GetLong(stream_));
                // The run opens at its first character with the style and paint read up to then;
                // later settings in the block do not change it.
                if (!begun && font != nullptr) {
                    drawing_.BeginFontRun(style, paint);
                    begun = true;
                }
                drawing_.BeginGlyph(glyph);
                drawing_.EndGlyph();
                break;
            }
            default:
                TaggedText::SkipValue(stream_);
        }
    }
    // A run without characters was never begun, so there is nothing to end.
    if (begun) drawing_.EndFontRun();
}

// Changes the given style in place, so parts without a tag keep the values the caller passed in.
void TokenReader::ReadStyle(TPaintStyle& style) {
    TaggedText::GetBegin(stream_);
    for (uint32_t tag = 0; NextTag(tag);) {
        switch (tag) {
            case kCap:
                style.lineCap = static_cast<int16_t>(TaggedText::GetLong(stream_));
                break;
            case kJoin:
                style.lineJoin = static_cast<int16_t>(TaggedText::GetLong(stream_));
                break;
            case kFill:
                ReadColour(style.fillColour);
                break;
            case kStroke:
                ReadColour(style.strokeColour);
                break;
            case kIsFilled:
                // A fill colour alone does not turn filling on; this tag decides it.
                style.hasFill = TaggedText::GetBoolean(stream_);
                break;
            case kWidth:
                style.strokeWidth = ReadNumber();
                // Giving a width is what turns the stroke on; a stroke colour alone does not.
                style.hasStroke = 1;
                break;
            default:
                TaggedText::SkipValue(stream_);
        }
    }
}

void TokenReader::ReadColour(ColorValue& colour) {
    // Five numbers are read whichever colour model is used: the first selects it, and RGB leaves
    // the last one unused. So 0 1 0 0 0 sets RGB 1, 0, 0, while a first number other than 0 makes
    // the other four CMYK.
    FixedNumber v[5];
    ReadFixedArray(stream_, 5, v);
    if (v[0] == 0)
        colour.SetRGB(&v[1], &v[2], &v[3]);
    else
        colour.SetCMYK(&v[1], &v[2], &v[3], &v[4]);
}

}  // namespace

TDrawing* ReadDrawingTokens(RStream& stream, bool* replacedCoordinate) {
    // Fonts are looked up, and added where needed, in the list GetFontList gives.
    return ReadDrawingTokens(stream, GetFontList(), replacedCoordinate);
}

TDrawing* ReadDrawingTokens(RStream& stream, FontList& fonts, bool* replacedCoordinate) {
    // Owned here until the reading has succeeded.
    auto drawing = std::make_unique<TDrawing>();
    TokenReader reader(stream, fonts, *drawing);
    const std::optional<CaughtFailure> failure = CatchFailure([&] { reader.ReadDrawing(); });
    // Set before a failure is raised, so the caller gets the answer in that case too; a null
    // pointer means it is not wanted.
    if (replacedCoordinate != nullptr) *replacedCoordinate = reader.ReplacedCoordinate();
    if (failure) {
        // The drawing is deleted before the failure goes on, so no partly read drawing is left
        // behind.
        drawing.reset();
        RaiseFailure(failure->code, failure->message);
        return nullptr;
    }
    // From here the caller owns the drawing.
    return drawing.release();
}
