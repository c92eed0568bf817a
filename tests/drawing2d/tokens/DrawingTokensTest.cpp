/*
 * Takes drawings through their tagged text form in both directions: some tests build a drawing by
 * calls and compare the lines written, others feed blocks written by hand to the reader and look
 * at the resulting shapes. Written and Read wrap the two directions, and ReadBack joins them by
 * removing the leading tag, which the reader does not expect. Texts find their font through the
 * fixture's list, so that list is built before a test body runs. Malformed input is checked by the
 * code it raises.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drawing2d/drawings/TDrawing.h"
#include "drawing2d/shapes/T2DGroup.h"
#include "drawing2d/shapes/T2DPath.h"
#include "drawing2d/text/FontList.h"
#include "drawing2d/texts/T2DText.h"
#include "drawing2d/texts/T2DTextRun.h"
#include "drawing2d/tokens/DrawingTokenReader.h"
#include "drawing2d/tokens/TDrawingWriter.h"
#include "foundation/streams/RMemoryStream.h"
#include "tests/support/drawing2d/ColorTestSupport.h"
#include "tests/support/drawing2d/GlyphTestServices.h"
#include "tests/support/drawing2d/RecordingTestPort.h"
#include "tests/support/drawing2d/ShapeTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/foundation/TaggedTextTestSupport.h"

using test_support::Cmyk;
using test_support::Of;
using test_support::P;
using test_support::RecordingTestPort;
using test_support::Rgb;
using test_support::TextSource;

namespace {

constexpr int32_t kOne = 0x10000;

// Lines joined by CR LF, each indented by one blank per open block.
std::string Lines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) text += std::string(line) + "\r\n";
    return text;
}

std::string Written(const TDrawingBase* drawing) {
    // The settings are shared and outlive one writing; resetting them here makes two writings
    // comparable, which the round trip relies on.
    TaggedText::ResetSettings(false);
    RMemoryStream stream;
    WriteDrawingTokens(stream, drawing);
    return test_support::Written(stream);
}

class DrawingTokens : public ::testing::Test {
protected:
    // The font services are a member and already exist at this point; without the list being
    // built, texts would be left out on reading.
    void SetUp() override { BuildFontList(fonts); }

    // The block after its 'pv' tag read into a drawing.
    std::unique_ptr<TDrawing> Read(const std::string& text, bool* replaced = nullptr) {
        // The source owns the stream and must live until the reader returns. The drawing does not
        // need it afterwards.
        TextSource source(text);
        return std::unique_ptr<TDrawing>(ReadDrawingTokens(source.stream(), fonts, replaced));
    }
    // Gives 0 when the text is read without a failure, so a success can be checked in the same way
    // as a code.
    int16_t ReadCode(const std::string& text) {
        return RaisedCode([&] { Read(text); });
    }
    // The written text without its first token, as an owner would hand it over.
    std::unique_ptr<TDrawing> ReadBack(const std::string& written) {
        return Read(written.substr(written.find('{')));
    }

    test_support::SquareGlyphServices services;
    FontList fonts;
    CatchFrame frame;
};

TEST_F(DrawingTokens, TheExampleDrawingWritesItsLines) {
    TDrawing drawing;
    drawing.BeginDrawing(TDrawingHeader());
    TShapeAttributes attributes;
    attributes.mode = 1;
    attributes.style.hasFill = 1;
    // Written as "0,1,0,0,0": the model first, 0 for RGB and 1 for CMYK, then four components, of
    // which RGB leaves the last at 0.
    attributes.style.fillColour = Rgb(kOne, 0, 0);
    drawing.BeginGroup(attributes);
    drawing.BeginPath(P(0, 0), TPaintStyle());
    drawing.LineTo(P(10, 0));
    drawing.CubicTo(P(10, 5), P(5, 10), P(0, 0));
    drawing.EndPath();
    drawing.EndGroup();
    drawing.EndDrawing();
    // The two maxima are set by hand and become the last two numbers of "bb2D".
    drawing.GetHeader().maxH = 10 * kOne;
    drawing.GetHeader().maxV = 10 * kOne;
    // A closing brace takes the indentation of the lines inside its block.
    EXPECT_EQ(Written(&drawing), Lines({"pv {",
                                        " bb2D 0,0,10,10",
                                        " pg {",
                                        "  pg {",
                                        "   mode 1",
                                        "   type 0",
                                        "   styl {",
                                        "    fill 0,1,0,0,0",
                                        "    strk 0,0,0,0,0",
                                        "    wdth 0",
                                        "    isfi 1",
                                        "    cap 1",
                                        "    join 1",
                                        "    }",
                                        "   p2 {",
                                        "    st 0,0",
                                        "    ss {",
                                        "     s1 10,0",
                                        "     s3 10,5,5,10,0,0",
                                        "     }",
                                        "    }",
                                        "   }",
                                        "  }",
                                        " }"}));
    // Without a drawing nothing is written, not even the tag or an empty block.
    EXPECT_EQ(Written(nullptr), "");
}

TEST_F(DrawingTokens, ARoundTripKeepsTheShapesWithTheKnownLosses) {
    TDrawing drawing;
    TDrawingHeader header;
    const FixedVector2 shift = P(3, 4);
    header.transform.SetTranslation(&shift);
    drawing.BeginDrawing(header);
    TShapeAttributes compound;
    compound.type = TShapeAttributes::kCompoundPath;
    compound.style.fillColour = Cmyk(0, kOne, kOne / 2, 0);
    compound.style.miterLimit = 3 * kOne;
    drawing.BeginGroup(compound);
    // This stroke is set on the path alone, to show further down that it does not survive the
    // writing.
    TPaintStyle own;
    own.hasStroke = 1;
    own.strokeWidth = 2 * kOne;
    drawing.BeginPath(P(0, 0), own);
    drawing.QuadraticTo(P(1, 2), P(3, 0));
    drawing.LineTo(P(0, 0));
    drawing.EndPath();
    drawing.EndGroup();
    TTextBox box;
    box.alignment = 1;
    box.left = 20 * kOne;
    drawing.BeginText(TShapeAttributes(), box);
    TTextStyle style;
    style.CopyFrom(*fonts.GetFont(2));
    style.size = 24 * kOne;
    style.SetStyleFlags(1);
    drawing.BeginFontRun(style, TPaintStyle());
    TGlyphRecord glyph;
    // Code 13 is the line end inside the text. The braces make the three values the same type,
    // which the loop's list needs.
    for (int code : {int{'O'}, 13, int{'K'}}) {
        glyph.characterCode = static_cast<uint16_t>(code);
        drawing.BeginGlyph(glyph);
        drawing.EndGlyph();
    }
    drawing.EndFontRun();
    drawing.EndText();
    drawing.EndDrawing();

    const std::string written = Written(&drawing);
    std::unique_ptr<TDrawing> read = ReadBack(written);
    ASSERT_NE(read, nullptr);
    // What the format does not hold is lost in the first writing, so writing the copy must give
    // the very same text.
    EXPECT_EQ(Written(read.get()), written);
    EXPECT_EQ(read->GetHeader().transform.translation, shift);

    RecordingTestPort original, copy;
    drawing.DrawInto(original);
    read->DrawInto(copy);
    EXPECT_EQ(copy.calls.size(), original.calls.size());
    // BeginPath is left out of the comparison because it carries the path's own style, which is
    // not stored. The second bound keeps the loop within both lists when the counts already
    // differ.
    for (size_t i = 0; i < copy.calls.size() && i < original.calls.size(); ++i)
        if (copy.calls[i].name != "BeginPath") {
            EXPECT_EQ(copy.calls[i], original.calls[i]) << i;
        }
    EXPECT_EQ(read->GetBounds(), drawing.GetBounds());

    auto* group = static_cast<T2DGroup*>(read->GetRoot()->ChildAt(1));
    EXPECT_EQ(group->GetAttributes().type, TShapeAttributes::kCompoundPath);
    EXPECT_EQ(Of(group->GetAttributes().style.fillColour), Of(compound.style.fillColour));
    // The paint passed through 'styl' strokes; the miter limit returns to its default.
    EXPECT_TRUE(group->GetAttributes().style.hasStroke);
    EXPECT_EQ(group->GetAttributes().style.miterLimit, TPaintStyle().miterLimit);
    // A path's own style is not stored.
    TPaintStyle pathStyle;
    read->GetShape(1)->GetPaintStyle(&pathStyle);
    EXPECT_FALSE(pathStyle.hasStroke);
    auto* text = static_cast<T2DText*>(read->GetRoot()->ChildAt(2));
    ASSERT_EQ(text->GetKind(), T2DShape::kTextKind);
    RString255 string;
    text->GetString(string);
    EXPECT_STREQ(string.GetBuffer(), "O\rK");
    EXPECT_STREQ(text->RunAt(1)->GetStyle().GetFontName().GetBuffer(), "Beta");
    EXPECT_EQ(text->RunAt(1)->GetStyle().size, 24 * kOne);
}

TEST_F(DrawingTokens, GroupBlocksAsTheyAreRead) {
    // A 'pc' without 'type' is a compound path; an empty group vanishes; fields after the
    // first element do not count.
    std::unique_ptr<TDrawing> drawing =
        Read("{ pg { pc { p2 { st 0,0 } } pg { mode 1 } pg { p2 { st 1,1 } type 2 } } }");
    T2DGroup* root = drawing->GetRoot();
    // Three blocks are read but two remain. The "pc" becomes type 1, the group with only "mode 1"
    // has no element and is dropped, and "type 2" follows a path, so that group keeps type 0.
    ASSERT_EQ(root->CountChildren(), 2);
    EXPECT_EQ(static_cast<T2DGroup*>(root->ChildAt(1))->GetAttributes().type, 1);
    EXPECT_EQ(static_cast<T2DGroup*>(root->ChildAt(2))->GetAttributes().type, 0);
    // Several 'pg' blocks append to one drawing; unknown tags and blocks are skipped.
    drawing = Read(
        "{ zz 5 pg { p2 { st 0,0 xx { a { b 1 } } ss { s9 1 s1 1,0 } } } "
        "qq { pg { p2 { st 9,9 } } } pg { p2 { st 2,0 } } }");
    // An unknown block is skipped with its contents, so the path at 9,9 inside "qq" never appears.
    // The unknown "s9" is passed over with its number, which leaves the one line to 1,0.
    ASSERT_EQ(drawing->CountShapes(), 2);
    EXPECT_EQ(drawing->GetShape(1)->CountSegments(), 1);
    EXPECT_EQ(drawing->GetShape(2)->GetFirstPoint()->Position(), P(2, 0));
}

TEST_F(DrawingTokens, CoordinatesBeyondAQuarterOfTheRangeBecomeZero) {
    // Starts as true so that the check below proves the reader clears the flag itself when nothing
    // was replaced.
    bool replaced = true;
    std::unique_ptr<TDrawing> drawing =
        Read("{ pg { p2 { st 8191.75,-8191.75 ss { s1 1,1 } } } }", &replaced);
    // 16.16 values reach up to 32768, a quarter of which is 8192; 8191.75 lies just inside on both
    // sides.
    EXPECT_FALSE(replaced);
    EXPECT_EQ(drawing->GetShape(1)->GetFirstPoint()->Position(), P(8191.75, -8191.75));
    // Beyond, in any list, the value is replaced and the flag says so.
    drawing = Read("{ pg { p2 { st 0,-9000 ss { s3 1,1,9000,2,3,3 s1 40000,1 } } } }", &replaced);
    EXPECT_TRUE(replaced);
    EXPECT_EQ(drawing->GetShape(1)->GetFirstPoint()->Position(), P(0, 0));
    // Only the offending number is replaced, not its point: "40000,1" becomes 0,1. The limit holds
    // for lines and curves as well as for the starting point.
    EXPECT_EQ(drawing->GetShape(1)->GetLastPoint()->Position(), P(0, 1));
}

TEST_F(DrawingTokens, ColoursOfBothModelsAreClamped) {
    std::unique_ptr<TDrawing> drawing =
        Read("{ pg { pg { styl { fill 0,2,0,-1,0 strk 1,0,1,1,0 wdth 2 } p2 { st 0,0 } } } }");
    const TPaintStyle& style =
        static_cast<T2DGroup*>(drawing->GetRoot()->ChildAt(1))->GetAttributes().style;
    // Each component is held between 0 and 1: the 2 becomes 1 and the -1 becomes 0, which leaves
    // pure red.
    EXPECT_EQ(Of(style.fillColour), Of(Rgb(kOne, 0, 0)));
    EXPECT_EQ(Of(style.strokeColour), Of(Cmyk(0, kOne, kOne, 0)));
    EXPECT_EQ(style.strokeWidth, 2 * kOne);
    EXPECT_TRUE(style.hasStroke);
}

TEST_F(DrawingTokens, TextsNeedFonts) {
    const std::string text = "{ pg { px { algn 2 frun { fnam \"Nowhere\" size 12 char 65 } } } }";
    std::unique_ptr<TDrawing> drawing = Read(text);
    ASSERT_EQ(drawing->GetRoot()->CountChildren(), 1);
    auto* shape = static_cast<T2DText*>(drawing->GetRoot()->ChildAt(1));
    // An unknown family is read with the current font.
    EXPECT_STREQ(shape->RunAt(1)->GetStyle().GetFontName().GetBuffer(),
                 fonts.GetCurrentFont()->GetFontName().GetBuffer());
    EXPECT_EQ(shape->RunAt(1)->GetStyle().size, 12 * kOne);
    TTextBox box;
    shape->GetBox(box);
    EXPECT_EQ(box.alignment, 2);

    // This list was never built and has no current font to fall back on. The text is then dropped
    // without a failure, and the rest of the drawing is still read.
    FontList empty;
    TextSource source(text);
    std::unique_ptr<TDrawing> skipped(ReadDrawingTokens(source.stream(), empty, nullptr));
    EXPECT_EQ(skipped->GetRoot()->CountChildren(), 0);
}

TEST_F(DrawingTokens, MalformedTextFailsWithItsCode) {
    struct Case {
        const char* text;
        int16_t code;
    };
    // The last row holds 30000e1, which is 300000 and beyond what 16.16 can hold; it fails while
    // the number is read, whereas coordinates that are merely too large are replaced by zero.
    const Case cases[] = {
        {"pg { }", kFailIO},                                     // no "{"
        {"{ pg p2 }", kFailIO},                                  // a block without "{"
        {"{ pg { p2 { st 0,0 ", kFailGeneral},                   // the data ends
        {"{ pg { p2 { ss { s1 1,1 } } } }", kFailDrawingOrder},  // a segment before 'st'
        {"{ pg { p2 { } } }", kFailDrawingOrder},                // a path without 'st'
        {"{ pg { px { frun { char 65 } } } }", 1019},            // a run without a font
        {"{ pg { p2 { st 30000e1,0 } } }", kFailFixedOverflow},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadCode(c.text), c.code) << c.text;
}

TEST_F(DrawingTokens, GroupsNestUpToTheLimit) {
    // Two levels give "{ pg { pg { p2 { st 0,0 } } } }". The outermost "pg" counts as a level, and
    // the path inside keeps the groups from being empty.
    const auto nested = [](int32_t levels) {
        std::string text = "{ ";
        for (int32_t i = 0; i < levels; ++i) text += "pg { ";
        text += "p2 { st 0,0 } ";
        for (int32_t i = 0; i < levels; ++i) text += "} ";
        return text + "}";
    };
    // The limit itself is still accepted and one level more is refused, which fixes the boundary
    // from both sides.
    EXPECT_EQ(ReadCode(nested(kMostDrawingGroupNesting)), 0);
    EXPECT_EQ(ReadCode(nested(kMostDrawingGroupNesting + 1)), kFailIO);
}

}  // namespace
