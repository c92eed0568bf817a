/*
 * Covers the two text forms of fixed-point values on a stream, with their failures and the exact
 * byte at which each reader stops. The tagged form writes a tag, values with at most five decimals
 * and a line end; its list readers expect the tag to have been taken by GetToken and insist on
 * commas. The real form uses the stream's own number of decimals and accepts another separator
 * byte. Write captures what a writer produces, and TextSource feeds a reader and shows what it
 * left behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/geometry/FixedMatrix.h"
#include "foundation/geometry/FixedQuaternion.h"
#include "foundation/geometry/FixedStreams.h"
#include "foundation/geometry/FixedVector.h"
#include "tests/support/foundation/FixedTestSupport.h"
#include "tests/support/foundation/TaggedTextTestSupport.h"

using test_support::Tag;
using test_support::TextSource;
using test_support::Written;

namespace {

// The text settings are global, and a test here changes the indent level, so they are reset both
// before and after each test to keep one from affecting the next.
class FixedStream : public ::testing::Test {
protected:
    void SetUp() override { TaggedText::ResetSettings(true); }
    void TearDown() override { TaggedText::ResetSettings(true); }

    // The decimals are set before the writer runs. They matter to the real form; the tagged one
    // gives 0.33333 for a third even with the default of 8.
    static std::string Write(const std::function<void(RStream&)>& writer, int32_t decimals = 8) {
        RMemoryStream stream;
        stream.SetDecimals(decimals);
        writer(stream);
        return Written(stream);
    }
};

}  // namespace

TEST_F(FixedStream, TaggedLinesHoldTheDecimalForm) {
    FixedMatrix3 identity;
    identity.SetIdentity();
    FixedVector2 v2;
    v2.Set(0x8000, -0x10000);
    FixedVector3 v3;
    v3.Set(0, kFixedOneThird, 0x7FFF0000);
    const FixedNumber array[] = {1, 0x1FFFF, -1};
    struct Case {
        std::function<void(RStream&)> writer;
        const char* bytes;
    };
    // One raw unit is about 0.0000153 and is written as 0.00002; trailing zeros, and a point with
    // nothing after it, are dropped. An empty array writes nothing, not even its tag. Tick counts
    // are written as a fraction over 1800, and the blanks that fill up a short tag do not appear
    // in the text.
    const Case cases[] = {
        {[](RStream& s) { WriteTaggedFixed(s, Tag("size"), 0x18000); }, "size 1.5\r\n"},
        {[](RStream& s) { WriteTaggedFixed(s, Tag("size"), 0x10000); }, "size 1\r\n"},
        {[](RStream& s) { WriteTaggedFixed(s, Tag("size"), -0x4000); }, "size -0.25\r\n"},
        {[](RStream& s) { WriteTaggedFixed(s, Tag("size"), kFixedOneThird); }, "size 0.33333\r\n"},
        {[](RStream& s) { WriteTaggedFixedPair(s, Tag("pair"), 1, -1); },
         "pair 0.00002,-0.00002\r\n"},
        {[](RStream& s) { WriteTaggedFixedTriple(s, Tag("trip"), 0x1FFFF, 0, 0x20000); },
         "trip 1.99998,0,2\r\n"},
        {[](RStream& s) { WriteTaggedFixedQuad(s, Tag("quad"), 0x10000, 0x8000, 0x4000, 0); },
         "quad 1,0.5,0.25,0\r\n"},
        {[&](RStream& s) { WriteTaggedFixedArray(s, Tag("arry"), 3, array); },
         "arry 0.00002,1.99998,-0.00002\r\n"},
        {[&](RStream& s) { WriteTaggedFixedArray(s, Tag("arry"), 0, array); }, ""},
        {[&](RStream& s) { WriteTaggedFixedMatrix3(s, Tag("ROTA"), &identity); },
         "ROTA 1,0,0,0,1,0,0,0,1\r\n"},
        {[&](RStream& s) { WriteTaggedFixedVector2(s, Tag("v2  "), &v2); }, "v2 0.5,-1\r\n"},
        {[&](RStream& s) { WriteTaggedFixedVector3(s, Tag("posn"), &v3); },
         "posn 0,0.33333,32767\r\n"},
        {[](RStream& s) { WriteTaggedTickFraction(s, Tag("begT"), 90); }, "begT 90,1800\r\n"},
        {[](RStream& s) { WriteTaggedTickFraction(s, Tag("endT"), -3); }, "endT -3,1800\r\n"},
        {[](RStream& s) { WriteFixedDecimal(s, -0x28000); }, "-2.5"},
    };
    for (const Case& c : cases) EXPECT_EQ(Write(c.writer), c.bytes);

    // The level is the number of blanks put before the tag; TearDown restores it.
    gTaggedTextSettings.indentLevel = 2;
    EXPECT_EQ(Write([](RStream& s) { WriteTaggedFixed(s, Tag("size"), 0x18000); }),
              "  size 1.5\r\n");
}

TEST_F(FixedStream, DecimalReaderTakesExponentsAndLeavesTheStopByte) {
    struct Case {
        const char* text;
        int32_t value;
        const char* rest;
    };
    // A byte that cannot continue the number stays in the stream, so the caller can look at it.
    // Text without any digit, such as x, gives 0 and no failure. Large powers clamp to 32767.0
    // with their sign, while a zero mantissa stays 0 whatever the exponent.
    const Case cases[] = {
        {"2.5e1", 25 << 16, ""},
        {"1e9", 0x7FFF0000, ""},
        {"-1e9", static_cast<int32_t>(0x80010000), ""},
        {"0e9", 0, ""},
        {"3e-7", 0, ""},
        {"12x", 12 << 16, "x"},
        {" \r\n -0.25,1", -0x4000, ",1"},
        {"1.5 next", 0x18000, " next"},
        {"0.33333}", kFixedOneThird, "}"},
        {"x", 0, "x"},
        // Only the first 15 characters count: the rest of the digits are passed over.
        {"1.0000000000000009", 0x10000, ""},
    };
    for (const Case& c : cases) {
        TextSource source(c.text);
        // The odd starting value shows that the reader really stores its result, above all where
        // that is 0.
        FixedNumber value = 77;
        ReadFixedValue(&value, source.stream());
        EXPECT_EQ(value.raw, c.value) << c.text;
        EXPECT_EQ(source.Rest(), c.rest) << c.text;
    }
}

TEST_F(FixedStream, DecimalReaderFailures) {
    struct Case {
        const char* text;
        int16_t code;
    };
    // Running out of data before a number starts raises, in contrast to an unexpected byte, which
    // reads as 0. 5000e1 is 50000 and raises an overflow, although 1e9 in the test above is
    // clamped: a caller cannot count on one behaviour for large exponents.
    const Case cases[] = {
        {"5000e1", kFailFixedOverflow}, {"", kFailGeneral},          {" \r\n", kFailGeneral},
        {"1e", kFailStreamNoNumber},    {"1-2", kFailStringTooLong},
    };
    for (const Case& c : cases) {
        TextSource source(c.text);
        FixedNumber value;
        EXPECT_EQ(RaisedCode([&] { ReadFixedDecimal(source.stream(), &value); }), c.code) << c.text;
    }
}

TEST_F(FixedStream, DecimalReaderSignsCutsAndClamps) {
    // The reader takes the characters one by one as it finds them: what counts is the same
    // as for the number's first 15 characters read as a text.
    struct Case {
        const char* text;
        int32_t value;
        int16_t code;
        const char* rest;
    };
    // Signs and points are taken loosely: a second minus does not undo the first, and a second
    // point is skipped, so 1.2.5 reads as 1.25. The whole part is clamped before the fraction is
    // added, which makes 99999.5 into 32767.5. An exponent may have a blank before its digits, so
    // "1e 2" is 100, and the blank after them is taken too.
    const Case cases[] = {
        {"--5", -(5 << 16), 0, ""},
        {".-5,", -0x8000, 0, ","},
        {"-", 0, 0, ""},
        {"1.2.5", 0x14000, 0, ""},
        {"99999.5", 0x7FFF8000, 0, ""},
        {"-99999", -0x7FFF0000, 0, ""},
        // Fraction digits past the 15th character are passed over, not rounded in.
        {"0.50000000000009", 0x8000, 0, ""},
        {"0.99999999999999}", 0x10000, 0, "}"},
        {"2.00000000000004999", 0x20000, 0, ""},
        // A sign after the digits is no number, unless it lies past the 15th character.
        {"12345678901234-5 x", 77, kFailStringTooLong, " x"},
        {"123456789012345-6", 0x7FFF0000, 0, ""},
        // The exponent's letter is taken before the failure.
        {"1-2e3", 77, kFailStringTooLong, "3"},
        {"e5", 0, 0, ""},
        {"2e+1 y", 20 << 16, 0, "y"},
        {"1e 2", 100 << 16, 0, ""},
    };
    for (const Case& c : cases) {
        TextSource source(c.text);
        // On failure the value must still be 77: a raise leaves the caller's variable as it was.
        FixedNumber value = 77;
        EXPECT_EQ(RaisedCode([&] { ReadFixedDecimal(source.stream(), &value); }), c.code) << c.text;
        EXPECT_EQ(value.raw, c.value) << c.text;
        EXPECT_EQ(source.Rest(), c.rest) << c.text;
    }
}

TEST_F(FixedStream, NumbersEndingBeforeTheDataEnds) {
    // Short numbers that end inside the data are taken in one step; the longer ones, and
    // those that go on into an exponent or another sign or point, as ever.
    struct Case {
        const char* text;
        int32_t value;
        int16_t code;
        const char* rest;
    };
    // Half a raw unit is about 0.00000762939, so 0.00000763 rounds up to 1 while 0.000007629 gives
    // 0. A fraction of nines can round up to the next whole number, as 0.999999999 does to 1.0,
    // but above 32767 there is no room for that and the result stops at INT32_MAX, or its
    // negative. The byte that ends a plain number stays, even if it is a blank.
    const Case cases[] = {
        {"\t-12.25\r\n", -0xC4000, 0, "\r\n"},
        {"-0 x", 0, 0, " x"},
        {"1.,2", 0x10000, 0, ",2"},
        {"99999}", 0x7FFF0000, 0, "}"},
        {"123456 ", 0x7FFF0000, 0, " "},
        {"32767.99999999 ", INT32_MAX, 0, " "},
        {"-32767.99999999 ", -INT32_MAX, 0, " "},
        {"0.00000763 ", 1, 0, " "},
        {"0.0000076 ", 0, 0, " "},
        {"0.000007629 ", 0, 0, " "},
        {"0.999999999 ", 0x10000, 0, " "},
        {"2.5e1 x", 25 << 16, 0, "x"},
        {"1.5.3 ", 0x187AE, 0, " "},  // 1.53
        {"-.5 ", -0x8000, 0, " "},
        {"1-2 ", 77, kFailStringTooLong, " "},
    };
    for (const Case& c : cases) {
        TextSource source(c.text);
        FixedNumber value = 77;
        EXPECT_EQ(RaisedCode([&] { ReadFixedDecimal(source.stream(), &value); }), c.code) << c.text;
        EXPECT_EQ(value.raw, c.value) << c.text;
        EXPECT_EQ(source.Rest(), c.rest) << c.text;
    }
}

TEST_F(FixedStream, EveryValueSurvivesTheDecimalForm) {
    // Five decimals place the text within 0.4 of a raw unit, so reading restores the value.
    std::vector<FixedNumber> values;
    // The step is odd, so the low 16 bits differ from one sample to the next and many different
    // fractions get tried.
    for (int64_t raw = int64_t{kFixedMin.raw}; raw <= kFixedMax.raw; raw += 40961)
        values.push_back(static_cast<int32_t>(raw));
    const int32_t edges[] = {0, 1, -1, 0x7FFF, 0x8000, kFixedMax.raw, kFixedMin.raw, 0x7FFFFFFF};
    // The edges add values the steps could miss: the units next to zero, both sides of one half,
    // and 0x7FFFFFFF with its full fraction.
    values.insert(values.end(), std::begin(edges), std::end(edges));
    RMemoryStream stream;
    WriteTaggedFixedArray(stream, Tag("arry"), static_cast<int32_t>(values.size()), values.data());
    stream.SetPosition(0, RStream::kFromStart);
    // The tag has to be taken off first, because ReadFixedArray starts at the first number.
    EXPECT_EQ(TaggedText::GetToken(stream), Tag("arry"));
    std::vector<FixedNumber> read(values.size());
    ReadFixedArray(stream, static_cast<int32_t>(read.size()), read.data());
    // An assertion stops at the first difference, so one fault does not report the whole array.
    for (size_t i = 0; i < values.size(); ++i) ASSERT_EQ(read[i].raw, values[i].raw) << i;
}

TEST_F(FixedStream, ListReadersRoundTripTaggedLines) {
    FixedMatrix3 m;
    // The nine entries run from -4 * 0x5555 through 0 to 4 * 0x5555, each different, so swapped
    // rows and columns or a lost sign would show.
    for (int32_t i = 0; i < 9; ++i) m.m[i / 3][i % 3] = (i - 4) * 0x5555;
    FixedVector2 v2;
    v2.Set(-0x8000, 0x1FFFF);
    FixedVector3 v3;
    v3.Set(1, 0x7FFF0000, -0x10000);
    RMemoryStream stream;
    WriteTaggedFixedMatrix3(stream, Tag("ROTA"), &m);
    WriteTaggedFixedVector2(stream, Tag("v2  "), &v2);
    WriteTaggedFixedVector3(stream, Tag("v3  "), &v3);
    // Raw 1 to 4 become 0.00002, 0.00003, 0.00005 and 0.00006, which are still distinct and read
    // back to the same units.
    WriteTaggedFixedQuad(stream, Tag("quad"), 1, 2, 3, 4);
    WriteTaggedTickFraction(stream, Tag("begT"), 123456);
    stream.SetPosition(0, RStream::kFromStart);

    FixedMatrix3 readM;
    FixedVector2 readV2;
    FixedVector3 readV3;
    FixedNumber a, b, c, d;
    // The reads follow the order of the writes. Each list reader stops behind its last value, and
    // the next GetToken gets past the line end to the following tag.
    EXPECT_EQ(TaggedText::GetToken(stream), Tag("ROTA"));
    ReadFixedMatrix3(stream, &readM);
    EXPECT_TRUE(readM.Equal(&m));
    EXPECT_EQ(TaggedText::GetToken(stream), Tag("v2  "));
    ReadFixedVector2(stream, &readV2);
    EXPECT_TRUE(readV2.Equal(&v2));
    EXPECT_EQ(TaggedText::GetToken(stream), Tag("v3  "));
    ReadFixedVector3(stream, &readV3);
    EXPECT_TRUE(readV3.Equal(&v3));
    EXPECT_EQ(TaggedText::GetToken(stream), Tag("quad"));
    ReadFixedQuad(stream, &a, &b, &c, &d);
    EXPECT_EQ((std::vector<int32_t>{a.raw, b.raw, c.raw, d.raw}),
              (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(TaggedText::GetToken(stream), Tag("begT"));
    EXPECT_EQ(ReadTickFraction(stream), 123456);
}

TEST_F(FixedStream, ListValuesReadAsSingleValuesDo) {
    // Blanks, exponents and cut runs inside a list; what ends the last value stays.
    struct Case {
        const char* text;
        int32_t values[3];
        const char* rest;
    };
    // A negative exponent multiplies by the rounded tenth: 0x28000 * 0x199A / 0x10000 is 0x4001,
    // one unit away from what -0.25 written out gives.
    const Case cases[] = {
        {"1e1,-2.5e-1,3", {10 << 16, -0x4001, 3 << 16}, ""},  // 0.1 is 0x199A
        {" 1,\t2,\r\n 3 x", {1 << 16, 2 << 16, 3 << 16}, " x"},
        {"1.0000000000000009,2,-0.5}", {0x10000, 2 << 16, -0x8000}, "}"},
        {"2e1 ,3,4", {20 << 16, 3 << 16, 4 << 16}, ""},  // the exponent takes its blank
    };
    for (const Case& c : cases) {
        TextSource source(c.text);
        FixedNumber x = 77, y = 77, z = 77;
        EXPECT_EQ(RaisedCode([&] { ReadFixedTriple(source.stream(), &x, &y, &z); }), 0) << c.text;
        EXPECT_EQ((std::vector<int32_t>{x.raw, y.raw, z.raw}),
                  (std::vector<int32_t>(std::begin(c.values), std::end(c.values))))
            << c.text;
        EXPECT_EQ(source.Rest(), c.rest) << c.text;
    }
    // Failures of a single number come through the list reader unchanged. After a comma, missing
    // data counts as a missing number and gives kFailGeneral, not the separator's kFailIO.
    const struct {
        const char* text;
        int16_t code;
    } failures[] = {
        {"1,", kFailGeneral},
        {"1, \r\n", kFailGeneral},
        {"1,2e,3", kFailStreamNoNumber},
        {"1,2-3,4", kFailStringTooLong},
        {"1,5000e1,2", kFailFixedOverflow},
    };
    for (const auto& c : failures) {
        TextSource source(c.text);
        FixedNumber x, y, z;
        EXPECT_EQ(RaisedCode([&] { ReadFixedTriple(source.stream(), &x, &y, &z); }), c.code)
            << c.text;
    }
}

TEST_F(FixedStream, SeparatorsMustBeCommas) {
    struct Case {
        const char* text;
        std::function<void(RStream&)> reader;
    };
    FixedNumber x, y, z, w;
    FixedNumber values[3];
    FixedMatrix3 m;
    // Between values the very next byte must be a comma. "1 ,2" fails because a plain number
    // leaves its blank behind, while "2e1 ,3,4" above works because the exponent takes it. Data
    // that ends where a comma is due fails the same way, as with eight values for a matrix.
    const Case cases[] = {
        {"1;2", [&](RStream& s) { ReadFixedPair(s, &x, &y); }},
        {"1 ,2", [&](RStream& s) { ReadFixedPair(s, &x, &y); }},
        {"1,2", [&](RStream& s) { ReadFixedTriple(s, &x, &y, &z); }},  // the data ends
        {"1,2,3.4", [&](RStream& s) { ReadFixedQuad(s, &x, &y, &z, &w); }},
        {"1,2 3", [&](RStream& s) { ReadFixedArray(s, 3, values); }},
        {"1,0,0,0,1,0,0,0", [&](RStream& s) { ReadFixedMatrix3(s, &m); }},
    };
    for (const Case& c : cases) {
        TextSource source(c.text);
        EXPECT_EQ(RaisedCode([&] { c.reader(source.stream()); }), kFailIO) << c.text;
    }
    // A blank after the comma belongs to the next number.
    TextSource spaced("1, 2");
    ReadFixedPair(spaced.stream(), &x, &y);
    EXPECT_EQ(y.raw, 2 << 16);
    // One value has no separator; the byte after it stays.
    TextSource single("7;8");
    ReadFixedArray(single.stream(), 1, values);
    EXPECT_EQ(values[0].raw, 7 << 16);
    EXPECT_EQ(single.Rest(), ";8");
}

TEST_F(FixedStream, RealFormFollowsTheStreamsDecimals) {
    // With no decimals 1.5 is written as 1, so the fraction is dropped and not rounded up.
    EXPECT_EQ(Write([](RStream& s) { WriteFixedText(s, kFixedOneThird); }, 3), "0.333");
    EXPECT_EQ(Write([](RStream& s) { WriteFixedText(s, -0x18000); }, 8), "-1.5");
    EXPECT_EQ(Write([](RStream& s) { WriteFixedText(s, 0x18000); }, 0), "1");
    FixedVector3 v;
    v.Set(0x10000, -0x4000, 1);
    EXPECT_EQ(Write([&](RStream& s) { WriteFixedVector3Text(s, &v); }, 16),
              "1,-0.25,0.0000152587890625");

    // Sixteen decimals hold a raw value exactly; the separator byte is not looked at.
    std::string text = Write([&](RStream& s) { WriteFixedVector3Text(s, &v); }, 16);
    text[1] = ';';
    TextSource source(text);
    FixedVector3 read;
    ReadFixedVector3Text(source.stream(), &read);
    EXPECT_TRUE(read.Equal(&v));

    FixedVector2 v2;
    // Here an x stands between the two numbers and passes as the separator.
    TextSource pair("0.5 x 2");
    ReadFixedVector2Text(pair.stream(), &v2);
    EXPECT_EQ(v2.x.raw, 0x8000);
    EXPECT_EQ(v2.y.raw, 2 << 16);
}

TEST_F(FixedStream, RealFormFailures) {
    FixedNumber value;
    FixedVector2 v;
    // This form is stricter than the decimal reader: 32767.01 and -40000 raise here, while the
    // decimal reader takes 32767.99999999 and clamps -99999. Empty data also has a different code,
    // kFailStreamNoNumber in place of kFailGeneral.
    TextSource beyond("32767.01");
    EXPECT_EQ(RaisedCode([&] { ReadFixedText(beyond.stream(), &value); }), kFailFixedOverflow);
    TextSource negative("-40000");
    EXPECT_EQ(RaisedCode([&] { ReadFixedText(negative.stream(), &value); }), kFailFixedOverflow);
    TextSource empty("");
    EXPECT_EQ(RaisedCode([&] { ReadFixedText(empty.stream(), &value); }), kFailStreamNoNumber);
    TextSource cut("1,");
    EXPECT_EQ(RaisedCode([&] { ReadFixedVector2Text(cut.stream(), &v); }), kFailStreamNoNumber);
}

TEST_F(FixedStream, QuaternionAndRotationTexts) {
    // The text order is w, x, y, z, and a rotation adds the mirrored flag as a fifth field.
    FixedRotation rotation;
    rotation.quaternion.w = 0x8000;
    rotation.quaternion.x = -0x8000;
    rotation.quaternion.y = 0x4000;
    rotation.quaternion.z = 0;
    rotation.mirrored = 1;
    EXPECT_EQ(Write([&](RStream& s) { WriteFixedQuaternionText(s, &rotation.quaternion); }),
              "0.5,-0.5,0.25,0");
    EXPECT_EQ(Write([&](RStream& s) { WriteFixedRotationText(s, &rotation); }),
              "0.5,-0.5,0.25,0,1");
    rotation.mirrored = 0;
    std::string plain = Write([&](RStream& s) { WriteFixedRotationText(s, &rotation); });
    EXPECT_EQ(plain, "0.5,-0.5,0.25,0,0");

    struct Case {
        const char* text;
        uint8_t mirroredBefore, mirroredAfter;
        const char* rest;
    };
    // After a comma the flag byte is taken, and 1 sets mirrored while 0 or x clears it. The
    // separators between the four numbers may differ, but the flag is read only behind a comma. In
    // the first four rows the value before is the opposite of the one after, so a flag that was
    // never stored would be noticed.
    const Case cases[] = {
        {"0.5,-0.5,0.25,0,1 next", 0, 1, " next"},
        {"0.5,-0.5,0.25,0,0", 1, 0, ""},
        {"0.5,-0.5,0.25,0,x", 1, 0, ""},
        {"0.5;-0.5;0.25;0,1", 0, 1, ""},
        // Older text without the flag: mirrored stays and the next byte is not taken.
        {"0.5,-0.5,0.25,0}", 1, 1, "}"},
        {"0.5,-0.5,0.25,0", 1, 1, ""},
    };
    for (const Case& c : cases) {
        TextSource source(c.text);
        FixedRotation read;
        // Set beforehand so that the check below proves the reader clears it; otherwise a matrix
        // kept from the old quaternion would pass for current.
        read.matrixExact = 1;
        read.mirrored = c.mirroredBefore;
        ReadFixedRotationText(source.stream(), &read);
        EXPECT_TRUE(read.quaternion.Equal(&rotation.quaternion)) << c.text;
        EXPECT_EQ(read.mirrored, c.mirroredAfter) << c.text;
        EXPECT_EQ(read.matrixExact, 0) << c.text;  // the kept columns belonged to another value
        EXPECT_EQ(source.Rest(), c.rest) << c.text;
    }
    // Three numbers are too few for a quaternion, and the missing fourth raises; only the mirrored
    // flag may be left out.
    TextSource short3("1,0,0");
    FixedQuaternion q;
    EXPECT_EQ(RaisedCode([&] { ReadFixedQuaternionText(short3.stream(), &q); }),
              kFailStreamNoNumber);
}

TEST_F(FixedStream, TickFractions) {
    struct Case {
        const char* text;
        int32_t ticks;
    };
    // The result is the fraction times 1800: 1 over 2 gives 900, and the separator need not be a
    // comma. A zero denominator does not raise but counts as 32767 whole units, 0x7FFF * 1800
    // ticks.
    const Case cases[] = {
        {"90,1800", 90}, {"1,1", 1800}, {"1;2", 900}, {"-3,1800", -3}, {"5,0", 0x7FFF * 1800},
    };
    for (const Case& c : cases) {
        TextSource source(c.text);
        EXPECT_EQ(ReadTickFraction(source.stream()), c.ticks) << c.text;
    }
    // A missing denominator raises instead of being read as zero.
    TextSource cut("90,");
    EXPECT_EQ(RaisedCode([&] { ReadTickFraction(cut.stream()); }), kFailStreamNoNumber);
}
