#include <gtest/gtest.h>

#include "drawing2d/ColorValue.h"
#include "foundation/failure/Failure.h"

namespace {

struct Components {
    int32_t model, c1, c2, c3, c4;
};

Components Of(const ColorValue& c) {
    return {c.model, c.c1, c.c2, c.c3, c.c4};
}

bool operator==(const Components& a, const Components& b) {
    return a.model == b.model && a.c1 == b.c1 && a.c2 == b.c2 && a.c3 == b.c3 && a.c4 == b.c4;
}

std::ostream& operator<<(std::ostream& out, const Components& c) {
    return out << "model " << c.model << " (" << std::hex << c.c1 << ", " << c.c2 << ", " << c.c3
               << ", " << c.c4 << ")";
}

}  // namespace

TEST(ColorValue, PresetsAndTheirSixteenBitComponents) {
    EXPECT_EQ(Of(ColorValue(1)), (Components{0, 0x10000, 0, 0, 0}));
    EXPECT_EQ(Of(ColorValue(7)), (Components{0, 0xC000, 0xC000, 0xC000, 0}));
    EXPECT_EQ(Of(ColorValue(8)), (Components{0, 0x8000, 0x8000, 0x8000, 0}));

    ColorValue colour(5);
    colour.SetCMYK16(1, 2, 3, 4);
    colour.SetPreset(11);  // model and c4 only
    EXPECT_EQ(Of(colour), (Components{0, 1, 2, 3, 0}));

    uint16_t r, g, b;
    ColorValue(10).GetRGB16(&r, &g, &b);
    EXPECT_EQ(r, 0xFFFF);
    EXPECT_EQ(g, 0xFFFF);
    EXPECT_EQ(b, 0xFFFF);
    ColorValue(8).GetRGB16(&r, &g, &b);
    EXPECT_EQ(r, 0x8000);
}

TEST(ColorValue, SixteenBitSettersCountAllOnesAsOne) {
    ColorValue colour;
    colour.SetRGB16(0xFFFF, 0x8000, 0);
    EXPECT_EQ(Of(colour), (Components{0, 0x10000, 0x8000, 0, 0}));
    colour.SetCMYK16(0, 0xFFFF, 0x4000, 0xFFFE);
    EXPECT_TRUE(colour.IsCMYK());
    EXPECT_EQ(Of(colour), (Components{1, 0, 0x10000, 0x4000, 0xFFFE}));
}

TEST(ColorValue, ModelConversions) {
    ColorValue orange;
    orange.SetRGB16(0xFFFF, 0x8000, 0);
    uint16_t c, m, y, k;
    orange.GetCMYK16(&c, &m, &y, &k);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(m, 0x8000);
    EXPECT_EQ(y, 0xFFFF);
    EXPECT_EQ(k, 0);

    ColorValue grey(9);
    grey.ConvertToCMYK();
    EXPECT_EQ(Of(grey), (Components{1, 0, 0, 0, 0xC000}));

    ColorValue ink;
    ink.SetCMYK16(0xC000, 0, 0, 0x8000);
    uint16_t r, g, b;
    ink.GetRGB16(&r, &g, &b);  // 1 - 1.25 is clamped to 0
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 0x8000);
    EXPECT_EQ(b, 0x8000);
}

TEST(ColorValue, InlineTextRoundTrips) {
    ColorValue orange;
    orange.SetRGB16(0xFFFF, 0x8000, 0);
    EXPECT_EQ(ColorValueText(&orange, 8), "RGB(1,0.5,0)");
    ColorValue ink;
    ink.SetCMYK16(0, 0x8000, 0xFFFF, 0);
    EXPECT_EQ(ColorValueText(&ink, 8), "CMYK(0,0.5,1,0)");

    ColorValue read(0);
    std::string text = ColorValueText(&ink, 8) + " next";
    EXPECT_EQ(ParseColorValueText(text, &read), text.size() - 5);
    EXPECT_EQ(Of(read), Of(ink));

    EXPECT_EQ(ParseColorValueText("R G B(1,0.5,0)", &read), 14u);
    EXPECT_EQ(Of(read), Of(orange));
}

TEST(ColorValue, UnknownNamesLeaveTheColourButConsumeTheText) {
    ColorValue colour(3);
    std::string_view text = "rgb(1,0,0)x";
    EXPECT_EQ(ParseColorValueText(text, &colour), 10u);
    EXPECT_EQ(Of(colour), Of(ColorValue(3)));
    EXPECT_EQ(ParseColorValueText("RGB(1,0", &colour), 7u);  // ends early: no crash
}

TEST(ColorValue, ComponentBeyondTheFixedRangeRaises) {
    ColorValue colour;
    CatchFrame frame;
    try {
        ParseColorValueText("RGB(40000,0,0)", &colour);
        FAIL() << "no failure raised";
    } catch (const FailureException& failure) {
        EXPECT_EQ(failure.code, kFailFixedOverflow);
    }
}
