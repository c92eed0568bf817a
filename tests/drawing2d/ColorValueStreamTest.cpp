/*
 * Writes colours to memory streams in two text forms, an inline one such as RGB(1,0.5,0) and a
 * tagged block of named components, and reads them back. Components are raw 16.16 fixed-point
 * numbers, so 0x10000 is 1 and 0x8000 is 0.5. Reads go into a colour that already holds something
 * else, mostly grey, which tells a read that leaves its target alone from one that sets it. The
 * inline tests also check how much text is consumed, because several colours may follow one
 * another in a stream.
 */
#include <gtest/gtest.h>

#include <string>

#include "drawing2d/values/ColorValue.h"
#include "tests/support/foundation/FixedTestSupport.h"
#include "tests/support/foundation/TaggedTextTestSupport.h"

using test_support::Tag;
using test_support::TextSource;
using test_support::Written;

namespace {

// SetRGB takes its components by pointer, so the raw values need an array to live in for the call.
ColorValue Rgb(int32_t r, int32_t g, int32_t b) {
    ColorValue colour;
    FixedNumber values[] = {r, g, b};
    colour.SetRGB(&values[0], &values[1], &values[2]);
    return colour;
}

ColorValue Cmyk(int32_t c, int32_t m, int32_t y, int32_t k) {
    ColorValue colour;
    FixedNumber values[] = {c, m, y, k};
    colour.SetCMYK(&values[0], &values[1], &values[2], &values[3]);
    return colour;
}

// Compares c4 for both models, which is stricter than ColorValue::Equals: a stray fourth component
// in an RGB colour counts as a difference here.
bool Same(const ColorValue& a, const ColorValue& b) {
    return a.model == b.model && a.c1 == b.c1 && a.c2 == b.c2 && a.c3 == b.c3 && a.c4 == b.c4;
}

class ColorValueStream : public ::testing::Test {
protected:
    // These settings belong to TaggedText as a whole, not to one stream, so without the reset a
    // test could inherit what an earlier one left.
    void SetUp() override { TaggedText::ResetSettings(true); }
};

}  // namespace

TEST_F(ColorValueStream, InlineTextBytesAndRoundTrip) {
    const ColorValue orange = Rgb(0x10000, 0x8000, 0);
    const ColorValue ink = Cmyk(0, 0x8000, 0x10000, 0);
    RMemoryStream stream;
    orange.WriteText(stream);
    ink.WriteText(stream);
    // Nothing separates the two colours. The closing bracket alone ends the first, and the second
    // ReadText has to start exactly at the C.
    EXPECT_EQ(Written(stream), "RGB(1,0.5,0)CMYK(0,0.5,1,0)");

    stream.SetPosition(0, RStream::kFromStart);
    ColorValue read(8);
    read.ReadText(stream);
    EXPECT_TRUE(Same(read, orange));
    read.ReadText(stream);
    EXPECT_TRUE(Same(read, ink));
}

TEST_F(ColorValueStream, InlineTextReading) {
    const ColorValue grey(8);
    struct Case {
        const char* text;
        ColorValue expected;
        const char* rest;
    };
    // Blanks inside a name are dropped, components may be separated by commas or semicolons, and
    // values above 1 are clamped, so 2 gives 0x10000. After the last component everything up to
    // the closing bracket is skipped.
    const Case cases[] = {
        {"R G B (1, 0.5 ,0) next", Rgb(0x10000, 0x8000, 0), " next"},
        {"CMYK(0;0.25;2;0)", Cmyk(0, 0x4000, 0x10000, 0), ""},
        {"rgb(1,0,0)x", grey, "x"},             // the name is case-sensitive, the text is consumed
        {"RGB", grey, ""},                      // the data ends before "("
        {"RGB(1,0,0", Rgb(0x10000, 0, 0), ""},  // the data ends before ")"
        {"RGB(1,0,0 x y)z", Rgb(0x10000, 0, 0), "z"},
        {"", grey, ""},
        {" \t\r\n", grey, ""},
        {"CM\nYK ( 0.5 , 0 , 0 , 0 ) ", Cmyk(0x8000, 0, 0, 0), " "},
        {"(1,0,0)", grey, ""},  // an empty name is unknown too
    };
    for (const Case& c : cases) {
        TextSource source(c.text);
        ColorValue colour = grey;
        colour.ReadText(source.stream());
        EXPECT_TRUE(Same(colour, c.expected)) << c.text;
        EXPECT_EQ(source.Rest(), c.rest) << c.text;
    }
    // A name longer than its 255-byte buffer matches nothing; the text is still consumed.
    for (size_t blanks : {252u, 253u}) {
        // With 252 added letters the name is 255 bytes and just fits; with 253 it is one byte too
        // long. Both must leave the grey alone and stop after the bracket.
        TextSource longName("RGB" + std::string(blanks, 'x') + "(1,0,0)z");
        ColorValue colour = grey;
        colour.ReadText(longName.stream());
        EXPECT_TRUE(Same(colour, grey)) << blanks;
        EXPECT_EQ(longName.Rest(), "z");
    }
}

TEST_F(ColorValueStream, InlineTextFailures) {
    ColorValue colour;
    // The largest whole part in 16.16 is 32767, so 40000 fails while the number is parsed, before
    // clamping to 1 could apply.
    TextSource beyond("RGB(40000,0,0)");
    EXPECT_EQ(RaisedCode([&] { colour.ReadText(beyond.stream()); }), kFailFixedOverflow);
    // A missing closing bracket is tolerated, but a missing number is not: here the data ends
    // where the third component should follow.
    TextSource cut("CMYK(0,0");
    EXPECT_EQ(RaisedCode([&] { colour.ReadText(cut.stream()); }), kFailStreamNoNumber);
    TextSource open("RGB(");
    EXPECT_EQ(RaisedCode([&] { colour.ReadText(open.stream()); }), kFailStreamNoNumber);
}

TEST_F(ColorValueStream, TaggedBlockBytesAndRoundTrip) {
    const ColorValue orange = Rgb(0x10000, 0x8000, 0);
    // 0x5555 is 21845/65536, written as 0.33333. Multiplied back, that is 21845.1, so five
    // decimals are enough to recover the raw value.
    const ColorValue ink = Cmyk(0x5555, 0, 0x10000, 0x4000);
    RMemoryStream stream;
    orange.WriteTagged(stream, Tag("colo"));
    ink.WriteTagged(stream, Tag("bord"));
    EXPECT_EQ(Written(stream),
              "colo {\r\n red 1\r\n gree 0.5\r\n blue 0\r\n }\r\n"
              "bord {\r\n cyan 0.33333\r\n mage 0\r\n yell 1\r\n blac 0.25\r\n }\r\n");

    stream.SetPosition(0, RStream::kFromStart);
    ColorValue read(8);
    // WriteTagged writes the tag itself, but ReadTagged expects the caller to have taken it
    // already and starts at the opening brace.
    EXPECT_EQ(TaggedText::GetToken(stream), Tag("colo"));
    read.ReadTagged(stream);
    EXPECT_TRUE(Same(read, orange));
    EXPECT_EQ(TaggedText::GetToken(stream), Tag("bord"));
    read.ReadTagged(stream);
    EXPECT_TRUE(Same(read, ink));
}

TEST_F(ColorValueStream, TaggedBlockReading) {
    const ColorValue grey(8);
    struct Case {
        const char* text;
        ColorValue expected;
    };
    // The names in the block choose the model. One CMYK name is enough, so red 1 with blac 0.5
    // gives CMYK and the red is lost. Unknown names are skipped together with their nested blocks,
    // and a block without known names changes nothing.
    const Case cases[] = {
        // The components of the model that the block leaves out are 0.
        {"{ red 1 blue 0.25 }", Rgb(0x10000, 0, 0x4000)},
        {"{ yell 2 }", Cmyk(0, 0, 0x10000, 0)},
        {"{ }", grey},
        {"{ what 3 more { deep { x 1 } } }", grey},
        {"{ red 1 blac 0.5 }", Cmyk(0, 0, 0, 0x8000)},
        {"{ cyan 1e0 mage 0 yell 0 blac 0 }", Cmyk(0x10000, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        TextSource source(c.text);
        ColorValue colour = grey;
        colour.ReadTagged(source.stream());
        EXPECT_TRUE(Same(colour, c.expected)) << c.text;
    }
    struct Failure {
        const char* text;
        int16_t code;
    };
    const Failure failures[] = {
        {"red 1 }", kFailIO},
        {"{ red 1", kFailGeneral},
        {"{ red 5000e1 }", kFailFixedOverflow},
    };
    for (const Failure& f : failures) {
        TextSource source(f.text);
        ColorValue colour = grey;
        EXPECT_EQ(RaisedCode([&] { colour.ReadTagged(source.stream()); }), f.code) << f.text;
        // In the unclosed block red 1 was already parsed when the failure came, yet the target is
        // still grey: a failed read must not leave a half-set colour.
        EXPECT_TRUE(Same(colour, grey)) << f.text;
    }
}
