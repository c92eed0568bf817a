/*
 * Pins the exact arithmetic of ColorValue: presets, clamping, conversion between RGB and CMYK,
 * 16-bit components, blending, equality and the string helpers. Expected results are Components,
 * which list the model (0 for RGB, 1 for CMYK) and then c1 to c4 as raw 16.16 numbers, so a
 * rounding error of a single bit fails a test. Most tests run a table of cases through one
 * operation. Where an operation writes into an existing colour, that colour starts with other
 * values so that leftovers show up.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "tests/support/drawing2d/ColorTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"

using test_support::Cmyk;
using test_support::Components;
using test_support::ExactBlend;
using test_support::Of;
using test_support::Rgb;

namespace {

// The value 1 in 16.16 fixed point, and the upper end of the range the setters accept. Small
// literals such as 7 in these tests are raw units of 1/65536, not whole numbers.
constexpr int32_t kOne = 0x10000;

}  // namespace

TEST(ColorValue, Presets) {
    const Components expected[] = {
        {0, 0, 0, 0, 0},
        {0, kOne, 0, 0, 0},
        {0, 0, kOne, 0, 0},
        {0, 0, 0, kOne, 0},
        {0, kOne, kOne, 0, 0},
        {0, 0, kOne, kOne, 0},
        {0, kOne, 0, kOne, 0},
        {0, 0xC000, 0xC000, 0xC000, 0},
        {0, 0x8000, 0x8000, 0x8000, 0},
        {0, 0x4000, 0x4000, 0x4000, 0},
        {0, kOne, kOne, kOne, 0},
    };
    for (int32_t preset = 0; preset <= 10; ++preset) {
        EXPECT_EQ(Of(ColorValue(preset)), expected[preset]) << preset;
        // Starting from a CMYK colour with a non-zero c4 proves that SetPreset also resets the
        // model and the fourth component, which a freshly constructed colour could not show.
        ColorValue colour = Cmyk(1, 2, 3, 4);
        colour.SetPreset(preset);
        EXPECT_EQ(Of(colour), expected[preset]) << preset;
    }
    for (int32_t beyond : {11, -1, 1000}) {  // model and c4 only
        ColorValue colour = Cmyk(1, 2, 3, 4);
        colour.SetPreset(beyond);
        EXPECT_EQ(Of(colour), (Components{0, 1, 2, 3, 0})) << beyond;
    }
}

TEST(ColorValue, SettersClamp) {
    // 0x18000 is 1.5 and comes down to 1, -5 comes up to 0, and 0x8000 lies in range and passes
    // unchanged.
    EXPECT_EQ(Of(Rgb(-5, 0x18000, 0x8000)), (Components{0, 0, kOne, 0x8000, 0}));
    EXPECT_EQ(Of(Cmyk(kOne + 1, -1, 7, 0x7FFFFFFF)), (Components{1, kOne, 0, 7, kOne}));
}

TEST(ColorValue, ClampAgreesWithTheTwoSidedTest) {
    // The clamp tests the usual in-range case first; it must answer what testing each end
    // answers, at the ends and over a seeded sweep of the whole range.
    auto twoSided = [](int32_t v) { return v < 0 ? 0 : v > kOne ? kOne : v; };
    std::vector<int32_t> values = {INT32_MIN, INT32_MIN + 1, -kOne,    -1, 0, 1, kOne - 1, kOne,
                                   kOne + 1,  INT32_MAX - 1, INT32_MAX};
    // The fixed seed makes the sweep repeat the same values on each run, and unsigned arithmetic
    // lets the generator wrap without undefined behaviour.
    uint32_t seed = 99;
    for (int i = 0; i < 1000000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // Even steps take the whole 32-bit value, of which only about one in 65536 falls in the
        // unit range. Odd steps are folded into -0x10000 to 0x1FFFF, so about a third lie below,
        // inside and above the range.
        values.push_back(static_cast<int32_t>(i % 2 == 0 ? seed : seed % 0x30000u - 0x10000u));
    }
    // Mismatches are counted and checked once, so a broken clamp gives one failure instead of up
    // to a million.
    int mismatches = 0;
    for (int32_t v : values)
        mismatches += color_value_detail::ClampToUnit(v).raw == twoSided(v) ? 0 : 1;
    EXPECT_EQ(mismatches, 0);
}

TEST(ColorValue, ModelConversions) {
    struct Case {
        ColorValue from;
        Components rgb;   // model 0 and what GetRGB gives
        Components cmyk;  // model 1 and what GetCMYK gives
    };
    // Black is 1 minus the largest RGB component, and each ink is the distance from that largest
    // one: (1, 0.5, 0) gives black 0, cyan 0, magenta 0.5 and yellow 1. The way back is 1 minus
    // the sum of ink and black, so cyan 0.125 gives red 0.875, which is 0xE000. Reading a colour
    // in its own model returns the stored components.
    const Case cases[] = {
        {Rgb(kOne, 0x8000, 0), {0, kOne, 0x8000, 0, 0}, {1, 0, 0x8000, kOne, 0}},
        {Rgb(0x4000, 0x4000, 0x4000), {0, 0x4000, 0x4000, 0x4000, 0}, {1, 0, 0, 0, 0xC000}},
        {Rgb(0, 0, 0), {0, 0, 0, 0, 0}, {1, 0, 0, 0, kOne}},
        {Rgb(kOne, kOne, kOne), {0, kOne, kOne, kOne, 0}, {1, 0, 0, 0, 0}},
        // 1 - (0.75 + 0.5) is clamped to 0; the conversions are not inverse here.
        {Cmyk(0xC000, 0, 0, 0x8000), {0, 0, 0x8000, 0x8000, 0}, {1, 0xC000, 0, 0, 0x8000}},
        {Cmyk(0x2000, 0x4000, 0, 0), {0, 0xE000, 0xC000, kOne, 0}, {1, 0x2000, 0x4000, 0, 0}},
    };
    for (const Case& c : cases) {
        FixedNumber r, g, b, cy, m, y, k;
        c.from.GetRGB(&r, &g, &b);
        c.from.GetCMYK(&cy, &m, &y, &k);
        EXPECT_EQ((Components{0, r, g, b, 0}), c.rgb) << Of(c.from);
        EXPECT_EQ((Components{1, cy, m, y, k}), c.cmyk) << Of(c.from);
        // The conversion works in place, so it runs on a copy. A colour that is already CMYK must
        // come out unchanged.
        ColorValue converted = c.from;
        converted.ConvertToCMYK();
        EXPECT_EQ(Of(converted), c.cmyk) << Of(c.from);
    }
}

TEST(ColorValue, SixteenBitComponents) {
    struct Case {
        uint16_t in;
        int32_t fixed;
        uint16_t out;
    };
    // Full scale 0xFFFF has to become exactly 1, one raw unit more than its own value, while
    // 0xFFFE keeps its value. On the way back 1 does not fit in 16 bits and becomes 0xFFFF again.
    const Case cases[] = {
        {0, 0, 0},
        {0x8000, 0x8000, 0x8000},
        {0xFFFE, 0xFFFE, 0xFFFE},
        {0xFFFF, kOne, 0xFFFF},
    };
    for (const Case& c : cases) {
        ColorValue colour;
        colour.SetRGB16(c.in, c.in, c.in);
        EXPECT_EQ(Of(colour), (Components{0, c.fixed, c.fixed, c.fixed, 0})) << c.in;
        uint16_t r, g, b;
        colour.GetRGB16(&r, &g, &b);
        EXPECT_EQ(r, c.out);
        colour.SetCMYK16(0, 0, c.in, c.in);
        EXPECT_EQ(Of(colour), (Components{1, 0, 0, c.fixed, c.fixed})) << c.in;
        uint16_t cy, m, y, k;
        colour.GetCMYK16(&cy, &m, &y, &k);
        EXPECT_EQ(k, c.out);
    }
    // Reading converts between the models first.
    uint16_t c, m, y, k;
    Rgb(kOne, 0x8000, 0).GetCMYK16(&c, &m, &y, &k);
    EXPECT_EQ((Components{1, c, m, y, k}), (Components{1, 0, 0x8000, 0xFFFF, 0}));
}

TEST(ColorValue, Blends) {
    struct Case {
        ColorValue a, b;
        int32_t t;
        Components expected;
    };
    // Each component is a * (1 - t) + b * t. In the fourth row t is 0.25, so cyan is 0.25 and
    // black 0.75, or 0xC000. If either colour is CMYK, the other is converted first and the result
    // is CMYK, even when t is 1 and only the RGB colour contributes.
    const Case cases[] = {
        {Rgb(0, 0, 0), Rgb(kOne, 0x8000, 0x4000), 0, {0, 0, 0, 0, 0}},
        {Rgb(0, 0, 0), Rgb(kOne, 0x8000, 0x4000), kOne, {0, kOne, 0x8000, 0x4000, 0}},
        {Rgb(0, kOne, 3), Rgb(kOne, 0, 0), 0x8000, {0, 0x8000, 0x8000, 1, 0}},  // 1.5 truncated
        {Cmyk(0, 0, 0, kOne), Cmyk(kOne, 0, 0, 0), 0x4000, {1, 0x4000, 0, 0, 0xC000}},
        // Neither t nor the sums are clamped.
        {Rgb(0, 0, 0), Rgb(0x8000, 0, 0), 2 * kOne, {0, kOne, 0, 0, 0}},
        {Rgb(0x8000, 0, 0), Rgb(0, 0, 0), -kOne, {0, kOne, 0, 0, 0}},
        // Red and CMYK cyan meet in CMYK: red is (0, 1, 1, 0) there.
        {Rgb(kOne, 0, 0), Cmyk(kOne, 0, 0, 0), 0x8000, {1, 0x8000, 0x8000, 0x8000, 0}},
        {Cmyk(0, 0, 0, 0x8000), Rgb(0x8000, 0x8000, 0x8000), kOne, {1, 0, 0, 0, 0x8000}},
    };
    for (const Case& c : cases) {
        // The result starts as blue, so a component that Interpolate failed to write would show.
        ColorValue result(3);
        FixedNumber t = c.t;
        ColorValue::Interpolate(&result, &t, &c.a, &c.b);
        EXPECT_EQ(Of(result), c.expected) << Of(c.a) << " to " << Of(c.b) << " at " << c.t;
    }
}

// Components stored past the setters' range and factors of either sign: every blended
// component is the 64-bit products' bits 16..47, summed with wrap-around.
TEST(ColorValue, BlendsOfAnyComponentsKeepTheExactProducts) {
    // The values include both ends of the 32-bit range, where a product overflows 32 bits and has
    // to be formed in 64.
    const int32_t values[] = {0, 1, kOne, -1, -kOne, 0x7FFFFFFF, INT32_MIN, 0x12345678, -0x3A5F1};
    for (int32_t t : {0, 0x5000, kOne, kOne + 1, -1, 0x7FFFFFFF, INT32_MIN, -0x28000}) {
        for (int32_t first : values) {
            for (int32_t second : values) {
                ColorValue a = Cmyk(0, 0, 0, 0), b = Cmyk(0, 0, 0, 0), result(3);
                // The fields are set directly because SetCMYK would clamp them. WrapSubtract
                // negates with wrap-around: INT32_MIN has no positive counterpart, and plain
                // negation would be undefined behaviour.
                a.c1 = first, a.c2 = second, a.c3 = WrapSubtract(0, first), a.c4 = 7;
                b.c1 = second, b.c2 = first, b.c3 = kOne, b.c4 = WrapSubtract(0, second);
                FixedNumber factor = t;
                ColorValue::Interpolate(&result, &factor, &a, &b);
                const Components expected{1, ExactBlend(a.c1, b.c1, t), ExactBlend(a.c2, b.c2, t),
                                          ExactBlend(a.c3, b.c3, t), ExactBlend(a.c4, b.c4, t)};
                // Stops at the first mismatch, since an error in the arithmetic could otherwise
                // report up to 648 combinations.
                ASSERT_EQ(Of(result), expected) << first << ", " << second << " at " << t;
            }
        }
    }
}

// A model field of neither kind is blended as RGB against the other colour, in CMYK, instead
// of being converted over and over.
TEST(ColorValue, BlendsWithAnUnknownModelEndInCMYK) {
    ColorValue odd = Rgb(kOne, 0, 0), ink = Cmyk(kOne, 0, 0, 0), result(3);
    odd.model = 7;
    FixedNumber t = 0x8000;
    ColorValue::Interpolate(&result, &t, &odd, &ink);
    EXPECT_EQ(Of(result), (Components{1, 0x8000, 0x8000, 0x8000, 0}));
    // Two colours that share a model need no conversion, even if the model is unknown: half of red
    // plus half of red is red, and the 7 is kept.
    ColorValue::Interpolate(&result, &t, &odd, &odd);
    EXPECT_EQ(Of(result), Of(odd));
}

TEST(ColorValue, Equality) {
    ColorValue strayBlack = Rgb(1, 2, 3);
    strayBlack.c4 = 9;  // c4 of an RGB colour is not compared
    struct Case {
        ColorValue a, b;
        bool equal;
    };
    // The last row holds the same numbers under different models, which must not compare equal.
    const Case cases[] = {
        {Rgb(1, 2, 3), Rgb(1, 2, 3), true},      {Rgb(1, 2, 3), strayBlack, true},
        {Rgb(1, 2, 3), Rgb(1, 2, 4), false},     {Cmyk(1, 2, 3, 4), Cmyk(1, 2, 3, 5), false},
        {Cmyk(1, 2, 3, 0), Rgb(1, 2, 3), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Equals(&c.b), c.equal) << Of(c.a) << " and " << Of(c.b);
        // Asked both ways round, so the stray c4 is ignored on either side.
        EXPECT_EQ(c.b.Equals(&c.a), c.equal);
        EXPECT_EQ(c.a.NotEquals(&c.b), !c.equal);
    }
}

TEST(ColorValue, TextHelpers) {
    const ColorValue orange = Rgb(kOne, 0x8000, 0), ink = Cmyk(0, 0x8000, kOne, 0);
    EXPECT_EQ(ColorValueText(&orange, 8), "RGB(1,0.5,0)");
    EXPECT_EQ(ColorValueText(&ink, 8), "CMYK(0,0.5,1,0)");
    struct Case {
        const char* text;
        size_t consumed;
        Components expected;
    };
    const ColorValue blue(3);
    // The second field is the number of characters used, closing bracket included. Text that ends
    // after two components is accepted here, whereas the stream reader fails when a number is
    // missing. The target starts as blue, so the 0 in the fourth row shows that the absent
    // component is cleared rather than kept.
    const Case cases[] = {
        {"CMYK(0,0.5,1,0) next", 15, {1, 0, 0x8000, kOne, 0}},
        {"R G B(1,0.5,0)", 14, {0, kOne, 0x8000, 0, 0}},
        {"rgb(1,0,0)x", 10, Of(blue)},
        {"RGB(1,0", 7, {0, kOne, 0, 0, 0}},
        {"RGB", 3, Of(blue)},
    };
    for (const Case& c : cases) {
        ColorValue colour = blue;
        EXPECT_EQ(ParseColorValueText(c.text, &colour), c.consumed) << c.text;
        EXPECT_EQ(Of(colour), c.expected) << c.text;
    }
    ColorValue colour;
    EXPECT_EQ(RaisedCode([&] { ParseColorValueText("RGB(40000,0,0)", &colour); }),
              kFailFixedOverflow);
}
