/*
 * Builds small texts glyph by glyph and checks where layout, alignment, transforms and edits put
 * the outlines. The fake glyph services supply squares with an advance of 10, so pen positions can
 * be worked out by hand and read back as the corner of a glyph's bounds. Make issues the building
 * calls in their required order: frame, run, glyphs, end of run, finish. Coordinates are 16.16
 * fixed point, y grows upward, and runs and glyphs are counted from 1.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drawing2d/shapes/T2DPath.h"
#include "drawing2d/texts/T2DGlyph.h"
#include "drawing2d/texts/T2DText.h"
#include "drawing2d/texts/T2DTextRun.h"
#include "foundation/strings/RHeapString.h"
#include "tests/support/drawing2d/GlyphTestServices.h"
#include "tests/support/drawing2d/RecordingTestPort.h"
#include "tests/support/drawing2d/ShapeTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"

using test_support::P;
using test_support::RecordingTestPort;
using test_support::SquareGlyphServices;

namespace {

// 1.0 in 16.16 fixed point; multiplying a whole number by it gives the raw value.
constexpr int32_t kOne = 0x10000;

class TextShapes : public ::testing::Test {
protected:
    // A text of one run of the characters, laid out in the box and style.
    static std::unique_ptr<T2DText> Make(const std::string& characters, const TTextBox& box,
                                         const TTextStyle& style) {
        auto text = std::make_unique<T2DText>();
        // The frame comes first, since the box gives the starting point of the pen and the
        // attributes hold the transform that Finish applies.
        text->SetFrame(TShapeAttributes(), box);
        text->StartRun(style, TPaintStyle());
        for (char c : characters) {
            TGlyphRecord record;
            // Going through uint8_t keeps a character above 127 from being widened with its sign
            // into a large code.
            record.characterCode = static_cast<uint8_t>(c);
            text->AddGlyph(record);
            text->EndGlyph();
        }
        text->EndRun();
        text->Finish();
        return text;
    }
    static std::unique_ptr<T2DText> Make(const std::string& characters) {
        return Make(characters, TTextBox(), TTextStyle());
    }
    // Both numbers count from 1, and the run is not checked for null, so it must exist.
    static T2DGlyph* Glyph(const T2DText& text, int32_t run, int32_t index) {
        return text.RunAt(run)->GlyphAt(index);
    }
    // The lower left corner of the bounds. For the square glyphs it equals the pen position; an
    // empty glyph such as a tab has no outline to measure, so the tests count its children
    // instead.
    static FixedVector2 Corner(T2DGlyph* glyph) {
        const ShapeRect r = glyph->GetBounds();
        return {r.minX, r.minY};
    }

    SquareGlyphServices services;
    CatchFrame frame;
};

TEST_F(TextShapes, GlyphsAreTracedIntoPathsAndCompoundWhenTheyHaveTwo) {
    // The fake draws "I" with one contour and "O" with two, which gives one glyph of each kind.
    auto text = Make("IO");
    EXPECT_EQ(text->GetKind(), T2DShape::kTextKind);
    EXPECT_EQ(text->RunAt(1)->GetKind(), T2DShape::kTextRunKind);
    EXPECT_EQ(Glyph(*text, 1, 1)->GetKind(), T2DShape::kGlyphKind);
    EXPECT_EQ(Glyph(*text, 1, 1)->CountChildren(), 1);
    EXPECT_EQ(Glyph(*text, 1, 1)->GetAttributes().type, TShapeAttributes::kPlainGroup);
    EXPECT_EQ(Glyph(*text, 1, 2)->CountChildren(), 2);
    EXPECT_EQ(Glyph(*text, 1, 2)->GetAttributes().type, TShapeAttributes::kCompoundPath);
    // TrueType contours come with flag 0: reversed.
    EXPECT_TRUE(text->GetLeaf(1)->IsReversed());
    EXPECT_TRUE(text->ContainsText());
    // A text without runs holds no glyphs and does not count as containing text.
    EXPECT_FALSE(T2DText().ContainsText());
}

TEST_F(TextShapes, ALineEndStartsTheNextLineBelowAtLeftPlusIndent) {
    TTextBox box;
    box.left = 5 * kOne;
    box.indent = 2 * kOne;
    box.top = 100 * kOne;
    auto text = Make("A\rB", box, TTextStyle());
    // The first line starts at left 5 plus indent 2, so x is 7. The second returns to the same x,
    // since the indent applies to each line here.
    EXPECT_EQ(Corner(Glyph(*text, 1, 1)), P(7, 100));
    // The line end is an empty glyph; the default style drops by 1.2 x 72.
    EXPECT_EQ(Glyph(*text, 1, 2)->CountChildren(), 0);
    // Calculated with the same fixed-point product as the layout, so the comparison below can be
    // exact; 0x13333 is slightly under 1.2, and the last check therefore allows a tolerance.
    const FixedNumber drop = FixedProduct(0x13333, 72 * kOne);
    EXPECT_EQ(Corner(Glyph(*text, 1, 3)), (FixedVector2{7 * kOne, 100 * kOne - drop}));
    EXPECT_NEAR(drop / 65536.0, 86.4, 0.001);
}

TEST_F(TextShapes, SpacesAndTabsGetWordSpacing) {
    TTextStyle style;
    style.size = 10 * kOne;
    style.characterSpacingH = 1 * kOne;
    style.characterSpacingV = 2 * kOne;
    style.kerning = kOne / 2;
    style.wordSpacingH = 3 * kOne;
    style.wordSpacingV = 4 * kOne;
    style.baselineShift = kOne;
    auto text = Make("A B\tC\nD", TTextBox(), style);
    // Each glyph: its advance of 10, then 1 + 2 + 0.5 x 10; a space or tab adds 3 and
    // moves 4 up; the tab and the line feed have no outline and no advance of their own.
    EXPECT_EQ(Corner(Glyph(*text, 1, 1)), P(0, 1));
    EXPECT_EQ(Corner(Glyph(*text, 1, 3)), P(39, 5));
    EXPECT_EQ(Corner(Glyph(*text, 1, 5)), P(68, 9));
    EXPECT_EQ(Corner(Glyph(*text, 1, 7)), P(94, 9));
    for (int32_t empty : {4, 6}) EXPECT_EQ(Glyph(*text, 1, empty)->CountChildren(), 0);
}

TEST_F(TextShapes, LinesAreAlignedByAlignmentAndScale) {
    struct Case {
        int32_t alignment;
        double scale, first, second;
    };
    // Two glyphs from x 0 (left 50, indent -50): the line ends at x 20.
    const Case cases[] = {{0, 1, 0, 10},  {0, 0.5, 0, 5},   {1, 1, 15, 25}, {1, 0.5, 32.5, 37.5},
                          {2, 1, 30, 40}, {2, 0.5, 40, 45}, {7, 0.5, 0, 10}};
    for (const Case& c : cases) {
        TTextBox box;
        box.alignment = c.alignment;
        box.left = 50 * kOne;
        // The negative indent puts the line's start at 0, away from left, so that scaling about
        // the one can be told from scaling about the other.
        box.indent = -50 * kOne;
        box.scale = static_cast<int32_t>(c.scale * kOne);
        auto text = Make("AA", box, TTextStyle());
        EXPECT_EQ(Corner(Glyph(*text, 1, 1)).x, P(c.first, 0).x) << c.alignment << " " << c.scale;
        EXPECT_EQ(Corner(Glyph(*text, 1, 2)).x, P(c.second, 0).x) << c.alignment << " " << c.scale;
    }
}

TEST_F(TextShapes, EachLineIsAlignedOnItsOwn) {
    TTextBox box;
    box.alignment = 2;
    box.left = 100 * kOne;
    auto text = Make("AA\rA", box, TTextStyle());
    // The first line is 20 wide and starts at 80, the second is 10 wide and starts at 90. The line
    // end is glyph 3 and adds no width, so the second line's glyph is number 4.
    EXPECT_EQ(Corner(Glyph(*text, 1, 1)).x, P(100 - 20, 0).x);
    EXPECT_EQ(Corner(Glyph(*text, 1, 4)).x, P(100 - 10, 0).x);
}

TEST_F(TextShapes, GlyphsOutsideARunFailWith1019) {
    T2DText text;
    text.SetFrame(TShapeAttributes(), TTextBox());
    // The three calls need an open run; each fails before it changes the text, as the child count
    // shows afterwards.
    EXPECT_EQ(RaisedCode([&] { text.AddGlyph(TGlyphRecord()); }), 1019);
    EXPECT_EQ(RaisedCode([&] { text.EndGlyph(); }), 1019);
    EXPECT_EQ(RaisedCode([&] { text.EndRun(); }), 1019);
    EXPECT_EQ(text.CountChildren(), 0);
    // A glyph traced without an owner run fails with -1.
    T2DGlyph glyph(nullptr, TGlyphRecord());
    EXPECT_EQ(RaisedCode([&] { glyph.BuildOutline(); }), kFailGeneral);
}

TEST_F(TextShapes, TheAttributeTransformIsAppliedAtTheFinishAndKept) {
    TShapeAttributes attributes;
    const FixedVector2 shift = P(100, 0);
    attributes.transform.SetTranslation(&shift);
    T2DText text;
    text.SetFrame(attributes, TTextBox());
    text.StartRun(TTextStyle(), TPaintStyle());
    text.AddGlyph(TGlyphRecord());
    text.EndGlyph();
    text.EndRun();
    text.Finish();
    // The layout alone would put the glyph at 0. A corner at 100 and not 200 shows that Finish
    // applies the shift once, even though the attributes keep it.
    EXPECT_EQ(Corner(Glyph(text, 1, 1)), P(100, 0));
    EXPECT_EQ(text.GetAttributes().transform.translation, shift);
    // Moving a text moves its outlines and its attributes alike.
    text.MoveSelectedPoints(kOne, 0, true, false);
    EXPECT_EQ(Corner(Glyph(text, 1, 1)), P(101, 0));
    EXPECT_EQ(text.GetAttributes().transform.translation, P(101, 0));
}

TEST_F(TextShapes, ARelayoutTracesTheOutlinesAgainWhereTheTransformPutsThem) {
    TTextStyle style;
    style.size = 10 * kOne;
    auto text = Make("AB", TTextBox(), style);
    TTransform2D scale;
    const FixedNumber two = 2 * kOne, zero = 0;
    const FixedVector2 shift = P(5, 0);
    scale.SetMatrix(&two, &zero, &zero, &two, &shift);
    // The outlines are traced anew from the records, so the transform has to be held in the
    // attributes and applied to the fresh layout.
    text->ApplyTransform(scale, true);
    // The layout replaces the old run; a second child here would mean that the text had been
    // doubled.
    ASSERT_EQ(text->CountChildren(), 1);
    EXPECT_EQ(Glyph(*text, 1, 1)->GetOwner(), text->RunAt(1));
    EXPECT_EQ(Corner(Glyph(*text, 1, 2)), P(5 + 2 * 10, 0));
    // B starts at 10 and its square is 8 wide, so its right edge at 18 is doubled to 36 and
    // shifted by 5 to 41.
    EXPECT_EQ(text->GetBounds().maxX, P(5 + 2 * 18, 0).x);
    EXPECT_EQ(text->GetAttributes().transform.R11, two);
}

TEST_F(TextShapes, RebuildTakesWhatTheChangesName) {
    TTextStyle own;
    own.SetFontName(RString63("Alpha"));
    own.SetTechnology(TTextStyle::kTrueType);
    own.SetStyleFlags(2);
    TTextStyle other;
    other.SetFontName(RString63("Beta"));
    other.SetFontNumber(2);
    other.SetTechnology(TTextStyle::kTrueType);
    other.SetStyleFlagsExact(1);
    // The order of this table must match the numeric flags in the table of bytes further down,
    // because the check pairs them by position.
    FixedNumber TTextStyle::*const numbers[] = {&TTextStyle::size,
                                                &TTextStyle::characterSpacingH,
                                                &TTextStyle::characterSpacingV,
                                                &TTextStyle::wordSpacingH,
                                                &TTextStyle::wordSpacingV,
                                                &TTextStyle::baselineShift,
                                                &TTextStyle::kerning,
                                                &TTextStyle::leading};
    // Gives the values 0.25, 0.5 and so on up to 2. Each differs from what the own style holds, so
    // a field taken over by mistake is noticed.
    for (int32_t i = 0; i < 8; ++i) other.*numbers[i] = (i + 1) * kOne / 4;
    TTextBox box;
    box.alignment = 2;
    box.scale = kOne / 2;
    box.indent = 3 * kOne;
    auto text = Make("AB", TTextBox(), own);

    uint8_t TextChanges::*const bytes[] = {&TextChanges::font,
                                           &TextChanges::styleFlags,
                                           &TextChanges::size,
                                           &TextChanges::characterSpacingH,
                                           &TextChanges::characterSpacingV,
                                           &TextChanges::wordSpacingH,
                                           &TextChanges::wordSpacingV,
                                           &TextChanges::baselineShift,
                                           &TextChanges::kerning,
                                           &TextChanges::leading,
                                           &TextChanges::alignment,
                                           &TextChanges::scale,
                                           &TextChanges::indent};
    // Raises one flag at a time and checks the other fields too, so a flag that carries along a
    // neighbour's value fails the test.
    for (int32_t b = 0; b < 13; ++b) {
        TextChanges changes;
        changes.*bytes[b] = 1;
        // Rebuild returns a new text that the caller must delete; the unique_ptr does so at the
        // end of each round.
        std::unique_ptr<T2DText> rebuilt(text->Rebuild(box, other, changes));
        ASSERT_NE(rebuilt, nullptr);
        const TTextStyle& style = rebuilt->RunAt(1)->GetStyle();
        EXPECT_EQ(std::string(style.GetFontName().GetBuffer()), b == 0 ? "Beta" : "Alpha") << b;
        // The font keeps the run's italic only where the family has it; Beta has not.
        EXPECT_EQ(style.GetStyleFlags(), b == 0 ? 0 : b == 1 ? 1 : 2) << b;
        // The flags for font and style come first, so number i belongs to flag i + 2: size, number
        // 0, changes when b is 2, and leading, number 7, when b is 9.
        for (int32_t i = 0; i < 8; ++i)
            EXPECT_EQ(style.*numbers[i], b == i + 2 ? other.*numbers[i] : own.*numbers[i]) << b;
        TTextBox frame;
        rebuilt->GetBox(frame);
        EXPECT_EQ(frame.alignment, b == 10 ? 2 : 0) << b;
        EXPECT_EQ(frame.scale, b == 11 ? kOne / 2 : kOne) << b;
        EXPECT_EQ(frame.indent, b == 12 ? 3 * kOne : 0) << b;
    }
    // The old text is left as it was.
    EXPECT_EQ(text->RunAt(1)->GetStyle().size, own.size);
}

TEST_F(TextShapes, SetStringLaysOutOneRunAndGetStringKeeps255Bytes) {
    auto text = Make("xy");
    // The earlier run of "xy" is replaced, not extended: one run remains, holding the five new
    // glyphs.
    text->SetString(RHeapString("Hello"));
    RString255 string;
    text->GetString(string);
    EXPECT_STREQ(string.GetBuffer(), "Hello");
    EXPECT_EQ(text->CountChildren(), 1);
    EXPECT_EQ(Corner(Glyph(*text, 1, 2)), P(10, 0));

    text->SetString(RHeapString(std::string(300, 'a').c_str()));
    // The layout takes the whole string. Only reading it back into the 255-byte string drops the
    // last 45 characters.
    EXPECT_EQ(text->RunAt(1)->CountChildren(), 300);
    text->GetString(string);
    EXPECT_EQ(string.GetByteLength(), 255);
}

TEST_F(TextShapes, CommonAttributesClearWhatTheRunsDoNotShare) {
    T2DText text;
    TTextBox box;
    box.alignment = 1;
    box.top = 7 * kOne;
    text.SetFrame(TShapeAttributes(), box);
    TTextStyle first;
    first.size = 12 * kOne;
    first.kerning = kOne;
    TTextStyle second;
    // The second run starts as a copy and differs in size alone, so size is the one flag that may
    // be cleared.
    second.CopyFrom(first);
    second.size = 14 * kOne;
    for (const TTextStyle* style : {&first, &second}) {
        text.StartRun(*style, TPaintStyle());
        // The runs are left without glyphs; the comparison works on their styles and needs no
        // layout.
        text.EndRun();
    }
    text.Finish();
    TTextBox common;
    TTextStyle style;
    TextChanges changes;
    text.GetCommonAttributes(common, style, changes);
    EXPECT_EQ(common.alignment, 1);
    EXPECT_EQ(common.top, 7 * kOne);
    EXPECT_EQ(changes.size, 0);
    EXPECT_EQ(changes.kerning, 1);
    EXPECT_EQ(changes.font, 1);
    // These three belong to the box of the whole text, so runs cannot disagree on them and the
    // flags stay set.
    EXPECT_EQ(changes.alignment + changes.scale + changes.indent, 3);
    // A cleared flag does not empty the value: the style still holds the size of the first run,
    // 12, so the flags must be read together with it.
    EXPECT_EQ(style.size, 12 * kOne);
    EXPECT_EQ(style.kerning, kOne);
    EXPECT_EQ(text.GetFirstRunSize(), 12 * kOne);
    // A text without runs answers with the defaults of a style, 72 and about 1.2.
    EXPECT_EQ(T2DText().GetFirstRunSize(), 72 * kOne);
    EXPECT_EQ(T2DText().GetFirstRunLeading(), 0x13333);
}

TEST_F(TextShapes, VerticalSpacingRebuildsOnlyWhatChanges) {
    auto text = Make("AB");
    // The spacing is 0 already, and null tells the caller that there is nothing to replace.
    EXPECT_EQ(text->RebuildWithVerticalSpacing(0), nullptr);
    std::unique_ptr<T2DShape> rebuilt(text->RebuildWithVerticalSpacing(kOne));
    ASSERT_NE(rebuilt, nullptr);
    auto* spaced = static_cast<T2DText*>(rebuilt.get());
    EXPECT_EQ(spaced->GetFirstRunCspv(), kOne);
    // Vertical spacing also moves the pen along the line.
    EXPECT_EQ(Corner(Glyph(*spaced, 1, 2)), P(11, 0));

    T2DGroup group;
    // release gives up the test's ownership, so the shape lives on in the group and is not deleted
    // twice.
    group.AddShape(Make("A").release());
    group.AddShape(test_support::Polyline({P(0, 0), P(1, 1)}).release());
    group.AddShape(Make("B").release());
    // Remembered before the change, because its position moves while the shape itself must stay
    // the same object.
    T2DShape* path = group.ChildAt(2);
    EXPECT_TRUE(group.SetTextVerticalSpacing(2 * kOne));
    ASSERT_EQ(group.CountChildren(), 3);
    // Rebuilt texts are put behind the shapes that stay: A, path, B becomes path, A, B. The order
    // among the texts themselves is kept.
    EXPECT_EQ(group.ChildAt(1), path);
    EXPECT_EQ(static_cast<T2DText*>(group.ChildAt(2))->GetFirstRunCspv(), 2 * kOne);
    RString255 string;
    static_cast<T2DText*>(group.ChildAt(3))->GetString(string);
    EXPECT_STREQ(string.GetBuffer(), "B");
    T2DShape* kept = group.ChildAt(2);
    // The same spacing again changes nothing: the result is false and the child keeps its address,
    // so pointers to it stay valid.
    EXPECT_FALSE(group.SetTextVerticalSpacing(2 * kOne));
    EXPECT_EQ(group.ChildAt(2), kept);
}

TEST_F(TextShapes, ClonesKeepTheOutlinesAndTheFrame) {
    TTextBox box;
    box.alignment = 2;
    box.left = 40 * kOne;
    auto text = Make("OK", box, TTextStyle());
    // Clone must copy the finished paths. An unchanged count shows that it did not ask the
    // services for outlines again.
    const int traced = services.traced;
    std::unique_ptr<T2DShape> copy(text->Clone());
    EXPECT_EQ(services.traced, traced);
    auto* clone = static_cast<T2DText*>(copy.get());
    TTextBox frame;
    clone->GetBox(frame);
    EXPECT_EQ(frame.alignment, 2);
    EXPECT_EQ(frame.left, 40 * kOne);
    ASSERT_EQ(clone->CountLeaves(), text->CountLeaves());
    EXPECT_EQ(clone->GetBounds(), text->GetBounds());
    // The owner must be the clone's own run; a pointer left at the source's run would dangle once
    // the source is deleted.
    EXPECT_EQ(Glyph(*clone, 1, 1)->GetOwner(), clone->RunAt(1));
    EXPECT_EQ(Glyph(*clone, 1, 1)->GetAttributes().type, TShapeAttributes::kCompoundPath);
    // A drawn text sends its records, not its outlines.
    RecordingTestPort port;
    clone->Draw(port);
    EXPECT_EQ(port.Names(),
              "BeginText BeginFontRun BeginGlyph EndGlyph BeginGlyph EndGlyph EndFontRun EndText");
    EXPECT_TRUE(port.Faults().empty());
}

TEST_F(TextShapes, TextMatchTakesTextsWhole) {
    T2DGroup group;
    group.AddShape(Make("A").release());
    group.AddShape(test_support::Polyline({P(0, 0), P(1, 1)}).release());
    ShapeMatch match;
    match.texts = 1;
    match.all = 1;
    PointerList list;
    // The match enters neither the runs nor the glyph paths of a text: the text itself is listed
    // once, and the plain path beside it is passed over.
    group.CollectMatching(true, match, &list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.At(1), group.ChildAt(1));
}

}  // namespace
