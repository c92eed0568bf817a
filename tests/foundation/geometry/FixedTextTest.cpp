/*
 * Pins the text forms of 16.16 fixed-point numbers, both the exact characters written and the raw
 * values read back. Two families are covered: a decimal form that rounds to five digits and
 * insists on commas in lists, and a real form that truncates to a chosen number of digits and does
 * not check separators. The character counts that readers return show where they stopped. Failures
 * are compared as the code that RaisedCode reports, with 0 meaning that nothing was raised.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/geometry/FixedMatrix.h"
#include "foundation/geometry/FixedText.h"
#include "tests/support/foundation/FixedTestSupport.h"

namespace {

// The formatter's result marks where the text ends, so the string does not depend on a terminator
// in the buffer.
std::string Decimal(int32_t raw) {
    char buffer[kFixedTextCapacity];
    return std::string(buffer, FormatFixedDecimal(raw, buffer));
}

std::string Real(int32_t raw, int32_t decimals) {
    char buffer[kFixedTextCapacity];
    return std::string(buffer, FormatFixedReal(raw, decimals, buffer));
}

}  // namespace

// Six digits are taken and the last one rounds the fifth: raw -1 has a magnitude of 0.0000152, so
// 000015 becomes 00002. Trailing zeros are dropped, and the point with them when no fraction is
// left.
TEST(FixedText, DecimalFormKeepsFiveDigitsRoundedFromTheSixth) {
    const struct {
        int32_t raw;
        const char* text;
    } cases[] = {
        {0x1FFFF, "1.99998"},         // sixth digit 4: not rounded
        {kFixedOneThird, "0.33333"},  // from 333328
        {0x8000, "0.5"},
        {-1, "-0.00002"},
        {0x10000, "1"},
        {0, "0"},
        {-0x18000, "-1.5"},
        {-0x4000, "-0.25"},
        {0x7FFFFFFF, "32767.99998"},
        {static_cast<int32_t>(0x80000000u), "-32768"},
        {0xFFFF, "0.99998"},
        {0x1FFFFF, "31.99998"},
        {0x9FFFF, "9.99998"},
        {0x13333, "1.2"},  // 1.199997 rounds up into trailing zeros
        {kFixedPi, "3.14159"},
    };
    for (const auto& c : cases) EXPECT_EQ(Decimal(c.raw), c.text) << std::hex << c.raw;
}

TEST(FixedText, DecimalFormRoundTripsWithinOneUnit) {
    // The fifth digit steps by 0.00001, finer than a raw unit of about 0.0000153, so five digits
    // tell neighbours apart. Raw 1 prints as 0.00002, which is 1.31 units and reads back as 1.
    for (int32_t raw : {1, 7, 0x5555, 0x10001, -0x12345, 0x7FFF0000, -0x7FFF0000, 0x3243F}) {
        FixedNumber back;
        std::string text = Decimal(raw);
        EXPECT_EQ(ParseFixedDecimal(text, &back), text.size());
        EXPECT_LE(std::abs(back.raw - raw), 1) << text;
    }
}

TEST(FixedText, DecimalReaderAppliesExponents) {
    // A product just out of range raises (5000e1 is 50000), but 1e9 and -1e9 give the limit of
    // their sign without raising. 1.5E-1 is 0x2667 (9831), not the nearest 9830, because 0.1 is
    // first rounded to 0x199A. Empty text is a plain 0 with nothing consumed.
    const struct {
        const char* text;
        int32_t expected, code;
        size_t used;
    } cases[] = {
        {"2.5e1", 25 << 16, 0, 5},
        {"5000e1", 0, kFailFixedOverflow, 0},
        {"1e9", kFixedMax, 0, 3},
        {"-1e9", kFixedMin, 0, 4},
        {"0e9", 0, 0, 3},
        {"3e-7", 0, 0, 4},
        {"12x", 12 << 16, 0, 2},
        {"  -2.5,", -0x28000, 0, 6},
        {"1.5E-1", 0x2667, 0, 6},  // 1.5 * 0x199A
        {"4e2 ", 400 << 16, 0, 4},
        {"99999", kFixedMax, 0, 5},  // the integer part is clamped to 32767
        {"", 0, 0, 0},
        {"1e", 0, kFailStreamNoNumber, 0},
        {"1-2", 0, kFailStringTooLong, 0},
    };
    for (const auto& c : cases) {
        // A nonzero start value shows that the reader really stores 0 for cases such as the empty
        // text.
        FixedNumber value = 0x1234;
        size_t used = 0;
        EXPECT_EQ(RaisedCode([&] { used = ParseFixedDecimal(c.text, &value); }), c.code) << c.text;
        if (c.code != 0) continue;
        EXPECT_EQ(value.raw, c.expected) << c.text;
        EXPECT_EQ(used, c.used) << c.text;
    }
}

TEST(FixedText, DecimalFractionsRoundToTheNearestRawUnit) {
    // Either side of a half unit, ties (which need more than ten digits) and the top of the range.
    struct Case {
        // Half a raw unit is 1/131072, or 0.00000762939453125, and a tie moves away from zero. The
        // last row would round to a magnitude of 2^31, so it is held at -INT32_MAX rather than
        // reaching INT32_MIN.
        const char* text;
        int32_t raw;
    } cases[] = {
        {"0.0000076293", 0},
        {"0.0000076294", 1},
        {"0.00000762939453125", 1},
        {"0.9999923706", 0xFFFF},
        {"0.9999923707", 0x10000},
        {"0.99999237060546875", 0x10000},
        {"1.00001525878906250", 0x10001},
        {"0.1", 0x199A},
        {",5", 0x8000},
        {"-0.5", -0x8000},
        {"0.1234567890", 0x1F9B},
        {"0.12345678901", 0x1F9B},
        {"32767.9999923", INT32_MAX},
        {"-32767.99999237060546875", -INT32_MAX},
    };
    for (const auto& c : cases) EXPECT_EQ(FixedFromDecimalText(c.text).raw, c.raw) << c.text;
}

TEST(FixedText, DecimalTextFollowsTheDigitRules) {
    EXPECT_EQ(FixedFromDecimalText(" -2,5").raw, -0x28000);
    // Letters before the number are skipped, while the same letter after it raises, as two lines
    // below.
    EXPECT_EQ(FixedFromDecimalText("a12").raw, 12 << 16);
    // The fraction is 65535.93 raw units and would round up to 32768.0, so the result is held at
    // the maximum.
    EXPECT_EQ(FixedFromDecimalText("32767.999999").raw, INT32_MAX);
    EXPECT_EQ(RaisedCode([] { FixedFromDecimalText("12a"); }), kFailStringTooLong);
    // Longer than a double's powers of ten reach: still the value, not an overflow.
    std::string longFraction = "0." + std::string(400, '5');
    EXPECT_EQ(RaisedCode([&] { EXPECT_EQ(FixedFromDecimalText(longFraction).raw, 0x8E39); }), 0);
    FixedNumber value = 4 << 16;
    // 4 * 10^4 is 40000 and raises; with the exponent 5 below, the value goes to the limit of its
    // sign instead.
    EXPECT_EQ(RaisedCode([&] { ApplyDecimalExponent(&value, 4); }), kFailFixedOverflow);
    value = -(3 << 16);
    EXPECT_EQ(ApplyDecimalExponent(&value, 5)->raw, kFixedMin);
}

TEST(FixedText, DecimalListsNeedCommas) {
    FixedNumber values[] = {0x18000, -0x4000, 0x10000};
    EXPECT_EQ(FormatFixedDecimalList(values, 3), "1.5,-0.25,1");
    FixedNumber back[3];
    // Twelve characters: the space after a comma is accepted, and reading stops before the brace
    // because no comma is needed after the last value.
    EXPECT_EQ(ParseFixedDecimalList("1.5, -0.25,1}", 3, back), 12u);
    EXPECT_EQ(back[1].raw, -0x4000);
    EXPECT_EQ(RaisedCode([&] { ParseFixedDecimalList("1.5;2,3", 3, back); }), kFailIO);
    // Running out of text before the third value fails with the same code as a wrong separator.
    EXPECT_EQ(RaisedCode([&] { ParseFixedDecimalList("1.5,2", 3, back); }), kFailIO);
    EXPECT_EQ(ParseFixedDecimalList("7", 1, back), 1u);
    EXPECT_EQ(FormatFixedDecimalList(values, 0), "");

    FixedMatrix3 m;
    m.SetDiagonal(0x10000, 0x8000, -0x20000);
    // An entry off the diagonal proves that the text runs row by row: it must come third, not
    // seventh.
    m.m[0][2] = 0x5555;
    std::string text = FixedMatrix3DecimalText(&m);
    EXPECT_EQ(text, "1,0,0.33333,0,0.5,0,0,0,-2");
    FixedMatrix3 read;
    EXPECT_EQ(ParseFixedMatrix3Decimal(text, &read), text.size());
    EXPECT_EQ(read.m[0][2].raw, 0x5555);
    EXPECT_EQ(read.m[2][2].raw, -0x20000);

    FixedVector3 v, w;
    v.Set(1, 0x7FFF0000, -0x10000);
    text = FixedVector3DecimalText(&v);
    EXPECT_EQ(text, "0.00002,32767,-1");
    ParseFixedVector3Decimal(text, &w);
    EXPECT_EQ(w.y.raw, 0x7FFF0000);
    FixedVector2 p, q;
    p.Set(0x8000, 0x20000);
    EXPECT_EQ(FixedVector2DecimalText(&p), "0.5,2");
    ParseFixedVector2Decimal("0.5,2", &q);
    EXPECT_TRUE(q.Equal(&p));
}

TEST(FixedText, RealFormTruncatesDigitsAndRoundTripsExactly) {
    // 0.125 cut to two digits is 0.12, where rounding would give 0.13.
    EXPECT_EQ(Real(0x2000, 8), "0.125");
    EXPECT_EQ(Real(0x2000, 2), "0.12");
    EXPECT_EQ(Real(-0x30000, 8), "-3");
    EXPECT_EQ(Real(1, 8), "0.00001525");
    EXPECT_EQ(Real(1, 16), "0.0000152587890625");
    EXPECT_EQ(Real(0x18000, 0), "1");
    // Eight truncated digits lose less than 0.00000001, so the reader must round to get the value
    // back: 0.00001525 is 0.9994 raw units and has to become 1.
    for (int32_t raw : {1, -1, 0x5555, 0x7FFF0000, -0x7FFF0000, 0x12345678, -0x4321}) {
        FixedNumber back;
        std::string text = Real(raw, 8);
        EXPECT_EQ(ParseFixedReal(text, &back), text.size());
        EXPECT_EQ(back.raw, raw) << text;
    }
}

TEST(FixedText, RealReaderFollowsTheStreamRules) {
    // Unlike the decimal reader, this one raises for 40000 instead of clamping, and gives 0 for
    // 2e7. 1e-5 is 0.655 raw units and rounds to 1.
    const struct {
        const char* text;
        int32_t expected, code;
        size_t used;
    } cases[] = {
        {"1.5e2 ", 150 << 16, 0, 6},
        {"2e7", 0, 0, 3},
        {".25", 0x4000, 0, 3},
        {"-0.5,", -0x8000, 0, 4},
        {"+3", 3 << 16, 0, 2},
        {"x", 0, kFailStreamNoNumber, 0},
        {"1e+", 0, kFailStreamNoNumber, 0},
        {"40000", 0, kFailFixedOverflow, 0},
        {"1e-5", 1, 0, 4},
    };
    for (const auto& c : cases) {
        FixedNumber value;
        size_t used = 0;
        EXPECT_EQ(RaisedCode([&] { used = ParseFixedReal(c.text, &value); }), c.code) << c.text;
        if (c.code != 0) continue;
        EXPECT_EQ(value.raw, c.expected) << c.text;
        EXPECT_EQ(used, c.used) << c.text;
    }
    FixedVector3 v, w;
    v.Set(0x8000, -0x10000, 3);
    std::string text = FixedVector3RealText(&v, 8);
    EXPECT_EQ(text, "0.5,-1,0.00004577");
    ParseFixedVector3Real("0.5;-1 0.00004577", &w);  // separators are not checked
    EXPECT_TRUE(w.Equal(&v));
    FixedVector2 p, q;
    p.Set(0x8000, 0x20000);
    ParseFixedVector2Real(FixedVector2RealText(&p, 8), &q);
    EXPECT_TRUE(q.Equal(&p));
}

TEST(FixedText, TickFractions) {
    EXPECT_EQ(FormatTickFraction(90), "90,1800");
    // The result is the first number times 1800 over the second, so 3,4 gives 1350. A zero
    // denominator does not raise: the quotient becomes 0x7FFF, or 0 when the numerator is 0 too.
    const struct {
        const char* text;
        int32_t ticks;
    } cases[] = {
        {"90,1800", 90},
        {"1,1", 1800},
        {"-7,1800", -7},
        {"1,2", 900},
        {"3,4", 1350},
        {"-1,2", -900},
        {"1,0", 0x7FFF * 1800 >> 0},
        {"0,0", 0},
    };
    for (const auto& c : cases) {
        // A start value that no case expects keeps 0,0 from passing when nothing is written.
        int32_t ticks = -12345;
        EXPECT_EQ(ParseTickFraction(c.text, &ticks), std::string_view(c.text).size());
        EXPECT_EQ(ticks, c.ticks) << c.text;
    }
    int32_t n;
    // The leading space counts as consumed and the comma does not, which makes four.
    EXPECT_EQ(ParseLongText(" -12,", &n), 4u);
    EXPECT_EQ(n, -12);
    EXPECT_EQ(RaisedCode([&] { ParseLongText("x", &n); }), kFailStreamNoNumber);
}
