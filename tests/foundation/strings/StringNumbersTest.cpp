/*
 * Converts integers, fixed-point numbers and doubles to text in fixed-capacity strings, and reads
 * integers and fixed-point numbers back. The fixed-point values carry their fraction in the low 16
 * bits, so 0x18000 is 1.5. Tables pin down rounding, trimming and the limits of the range. The
 * decimal separator is shared state outside the strings: one test switches it to a comma, and the
 * others expect a point.
 */
#include <gtest/gtest.h>

#include "foundation/strings/FixedStrings.h"
#include "tests/support/foundation/StringTestSupport.h"

using test_support::CommaSeparator;
using test_support::RaisedCode;

namespace {

// With localized false, trailing zeros are trimmed; with true, every requested decimal is kept and
// the current separator is used.
std::string FixedText(int32_t value, int32_t decimals, bool localized) {
    RString31 s;
    s.SetFixed(value, decimals, localized);
    return s.GetBuffer();
}

}  // namespace

TEST(StringNumbers, LongText) {
    RString15 s;
    // INT32_MIN has no positive counterpart in 32 bits, so a conversion that simply negates the
    // value would overflow on it.
    const int32_t values[] = {0, 7, -12, INT32_MAX, INT32_MIN};
    const char* texts[] = {"0", "7", "-12", "2147483647", "-2147483648"};
    for (int i = 0; i < 5; ++i) {
        s.SetLong(values[i]);
        EXPECT_STREQ(s.GetBuffer(), texts[i]);
        EXPECT_EQ(s.GetLong(), values[i]);
    }
    // Leading blanks are skipped and the first character that is no digit ends the number, so the
    // 7 is ignored.
    s.AssignNulTerminated("  -42x7");
    EXPECT_EQ(s.GetLong(), -42);
    // Too large a number stops at the limit here, whereas RStream::ReadLong wraps around.
    s.AssignNulTerminated("99999999999");
    EXPECT_EQ(s.GetLong(), INT32_MAX);
}

TEST(StringNumbers, FixedToText) {
    struct Case {
        int32_t value, decimals;
        bool localized;
        const char* text;
    };
    // More than five decimals are treated as five, and a negative count as none: 1.5 at -3 gives
    // "2". 0x9FFFF is 9.99998, so at one decimal the carry runs through the whole part and adds a
    // digit, giving "10".
    const Case cases[] = {
        {0x10000, 5, false, "1"},
        {0x18000, 5, false, "1.5"},
        {-0x18000, 5, false, "-1.5"},
        {0, 5, false, "0"},
        {0x7FFFFFFF, 5, false, "32767.99998"},
        {0xFFFF, 2, false, "1"},
        {0x5555, 5, false, "0.33333"},
        {0x5555, 9, false, "0.33333"},
        {0x18000, -3, false, "2"},
        {0x9FFFF, 1, false, "10"},
        {0x18000, 2, true, "1.50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FixedText(c.value, c.decimals, c.localized), c.text) << std::hex << c.value;
}

TEST(StringNumbers, FixedTextAtEveryDecimalCount) {
    // Each value at 0 to 5 decimals, trimmed and localized (whose separator is '.' here).
    struct Case {
        int32_t value;
        const char* trimmed[6];
        const char* localized[6];
    };
    // Halves round away from zero: -0x8000 is -0.5 and becomes "-1" at no decimals. The sign stays
    // even when no digit is left, hence "-0". 0x1F is about 0.000473, which gives 0.00047 at five
    // decimals and 0.0005 at four. INT32_MAX may round to 32768, which the text can hold although
    // the fixed-point type cannot.
    const Case cases[] = {
        {0x0, {"0", "0", "0", "0", "0", "0"}, {"0", "0.0", "0.00", "0.000", "0.0000", "0.00000"}},
        {0x1,
         {"0", "0", "0", "0", "0", "0.00002"},
         {"0", "0.0", "0.00", "0.000", "0.0000", "0.00002"}},
        {-0x1,
         {"-0", "-0", "-0", "-0", "-0", "-0.00002"},
         {"-0", "-0.0", "-0.00", "-0.000", "-0.0000", "-0.00002"}},
        {0x5,
         {"0", "0", "0", "0", "0.0001", "0.00008"},
         {"0", "0.0", "0.00", "0.000", "0.0001", "0.00008"}},
        {0x1F,
         {"0", "0", "0", "0", "0.0005", "0.00047"},
         {"0", "0.0", "0.00", "0.000", "0.0005", "0.00047"}},
        {0xFFFF,
         {"1", "1", "1", "1", "1", "0.99998"},
         {"1", "1.0", "1.00", "1.000", "1.0000", "0.99998"}},
        {-0x8000,
         {"-1", "-0.5", "-0.5", "-0.5", "-0.5", "-0.5"},
         {"-1", "-0.5", "-0.50", "-0.500", "-0.5000", "-0.50000"}},
        {0x1999A,
         {"2", "1.6", "1.6", "1.6", "1.6", "1.60001"},
         {"2", "1.6", "1.60", "1.600", "1.6000", "1.60001"}},
        {0xAAAB,
         {"1", "0.7", "0.67", "0.667", "0.6667", "0.66667"},
         {"1", "0.7", "0.67", "0.667", "0.6667", "0.66667"}},
        {0x9FFFF,
         {"10", "10", "10", "10", "10", "9.99998"},
         {"10", "10.0", "10.00", "10.000", "10.0000", "9.99998"}},
        {-0x12345678,
         {"-4660", "-4660.3", "-4660.34", "-4660.338", "-4660.3378", "-4660.33777"},
         {"-4660", "-4660.3", "-4660.34", "-4660.338", "-4660.3378", "-4660.33777"}},
        {0x7FFF0000,
         {"32767", "32767", "32767", "32767", "32767", "32767"},
         {"32767", "32767.0", "32767.00", "32767.000", "32767.0000", "32767.00000"}},
        {INT32_MAX,
         {"32768", "32768", "32768", "32768", "32768", "32767.99998"},
         {"32768", "32768.0", "32768.00", "32768.000", "32768.0000", "32767.99998"}},
        {INT32_MIN,
         {"-32768", "-32768", "-32768", "-32768", "-32768", "-32768"},
         {"-32768", "-32768.0", "-32768.00", "-32768.000", "-32768.0000", "-32768.00000"}},
        {INT32_MIN + 1,
         {"-32768", "-32768", "-32768", "-32768", "-32768", "-32767.99998"},
         {"-32768", "-32768.0", "-32768.00", "-32768.000", "-32768.0000", "-32767.99998"}},
    };
    for (const Case& c : cases)
        for (int32_t decimals = 0; decimals <= 5; ++decimals) {
            EXPECT_EQ(FixedText(c.value, decimals, false), c.trimmed[decimals])
                << std::hex << c.value;
            EXPECT_EQ(FixedText(c.value, decimals, true), c.localized[decimals])
                << std::hex << c.value;
        }
}

TEST(StringNumbers, LocalizedSeparator) {
    // Sets the comma for this test. DoubleTextAndNumberTest expects "3.14" later in the same
    // program, so the point has to be back by then.
    CommaSeparator comma;
    EXPECT_EQ(GetDecimalSeparator(), ',');
    EXPECT_EQ(FixedText(0x5555, 2, true), "0,33");
    RString15 s;
    // SetDouble writes two decimals and does not trim them.
    s.SetDouble(-2.5);
    EXPECT_STREQ(s.GetBuffer(), "-2,50");
    s.AssignNulTerminated("1,5");
    EXPECT_TRUE(s.IsNumber());
}

TEST(StringNumbers, TextToFixed) {
    struct Case {
        const char* text;
        int32_t value;
    };
    // The comma is accepted here although the separator is a point, and the letter before 12 is
    // skipped. A whole part that is too large becomes 32767, so 99999 gives 0x7FFF0000, while
    // 32767.9999999 becomes the largest value.
    const Case cases[] = {
        {" -2,5", -0x28000},          {"a12", 0xC0000},
        {"99999", 0x7FFF0000},        {"0.5", 0x8000},
        {"1.0000000000001", 0x10000}, {"32767.9999999", 0x7FFFFFFF},
    };
    for (const Case& c : cases) EXPECT_EQ(RString31(c.text).GetFixed(), c.value) << c.text;
    // A letter behind the digits is refused, unlike one in front of them.
    EXPECT_EQ(RaisedCode([] { RString15("12a").GetFixed(); }), kFailStringTooLong);
}

TEST(StringNumbers, DecimalTextHelpers) {
    RString15 s("9.99");
    // Adds one to the last digit, whatever it is. The carry passes over the point, and when it
    // runs out of digits a new 1 goes in front.
    RoundUpDecimalText(s);
    EXPECT_STREQ(s.GetBuffer(), "10.00");
    s.AssignNulTerminated("1.29");
    RoundUpDecimalText(s);
    EXPECT_STREQ(s.GetBuffer(), "1.30");
    s.AssignNulTerminated("-9");  // the carry reaches the sign
    EXPECT_EQ(RaisedCode([&] { RoundUpDecimalText(s); }), kFailStringTooLong);

    // Zeros go only behind a point or comma, so "300" stays whole. The separator goes too once no
    // decimals are left.
    const char* trims[][2] = {{"1.500", "1.5"}, {"2.000", "2"}, {"300", "300"}, {"0,10", "0,1"}};
    for (auto& t : trims) {
        s.AssignNulTerminated(t[0]);
        TrimTrailingZeros(s);
        EXPECT_STREQ(s.GetBuffer(), t[1]);
    }
}

TEST(StringNumbers, DoubleTextAndNumberTest) {
    RString15 s;
    s.SetDouble(3.14159);
    EXPECT_STREQ(s.GetBuffer(), "3.14");
    // An empty text counts as a number, while an exponent does not, although RStream::ReadDouble
    // reads one.
    EXPECT_TRUE(RString15("").IsNumber());
    EXPECT_TRUE(RString15("-1.5").IsNumber());
    EXPECT_FALSE(RString15("1e5").IsNumber());
    // Only the low 16 bits count: 0x1FFFF is cut to 0xFFFF, which is -1 as a signed short.
    EXPECT_EQ(SignExtendShort(0x1FFFF), -1);
    EXPECT_EQ(SignExtendShort(0x7FFF), 32767);
}
