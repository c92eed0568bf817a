/*
 * Checks the elements that hold one fixed colour or one plain number by building them, querying
 * them at a shading point for a value, a colour or a vector, and comparing the fixed-point
 * results. An element keeps what its first query worked out and answers later queries from it, so
 * the order of queries matters and two of the tests drop or replace that cached result on purpose.
 * Copies and the text form are checked by equality with the source element. The fixture starts
 * shading before each test body runs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "scene/shading/ShValueElements.h"
#include "tests/scene/shading/ComplexTestSupport.h"

namespace {

class ValueElementTest : public ComplexTest {
protected:
    void SetUp() override {
        ComplexTest::SetUp();
        StartShading(false);
    }
    std::unique_ptr<TShPlainColor> NewColor(const ColorValue& color) {
        auto element = Make<TShPlainColor>(TShPlainColor::kElementType);
        element->SetColorValue(color);
        return element;
    }
};

// Asking for the colour first caches channels capped at 0xFFFF, and the value is then weighed from
// those capped channels. Asking for the value first leaves the full channels in the cache, so a
// later colour query shows them uncapped.
TEST_F(ValueElementTest, PlainColorAnswersByTheQueryThatFilledItsCache) {
    struct Case {
        const char* name;
        ColorValue color;
        bool colorFirst;
        int32_t value;
        ColorValue shown;
    };
    // With the colour asked first, blue drops from 65536 to 65535 raw. The weighted sum then loses
    // 3/32 of a raw unit, going from 30720 to about 30719.9, which truncates to 30719. White ends
    // at 65535 instead of 65536 for the same reason.
    const Case cases[] = {
        {"white, colour first", Rgb(1, 1, 1), true, 0xFFFF,
         Rgb(0xFFFF / 65536.0, 0xFFFF / 65536.0, 0xFFFF / 65536.0)},
        {"white, value first", Rgb(1, 1, 1), false, 0x10000, Rgb(1, 1, 1)},
        // (19 * 0.5 + 10 * 0.25 + 3 * 1.0) / 32 = 0.46875.
        {"blue-heavy, value first", Rgb(0.5, 0.25, 1), false, 30720, Rgb(0.5, 0.25, 1)},
        {"blue-heavy, colour first", Rgb(0.5, 0.25, 1), true, 30719,
         Rgb(0.5, 0.25, 0xFFFF / 65536.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto element = NewColor(c.color);
        ShadingPoint point;
        ColorValue color;
        FixedNumber value;
        // This optional query decides which kind of request fills the cache; the colour query
        // after GetValue then reads what was left there.
        if (c.colorFirst) element->GetColor(&color, &point.request, &point.shape);
        element->GetValue(&value, &point.request, &point.shape);
        element->GetColor(&color, &point.request, &point.shape);
        EXPECT_EQ(value.raw, c.value);
        ExpectColor(color, c.shown);
        // Invalidating lets the other order fill the cache again.
        element->Invalidate();
        // The condition is the reverse of the one above, so a case that began with the colour now
        // begins with the value. The two orders differ by one raw unit in these cases, hence the
        // inequality below.
        if (!c.colorFirst) element->GetColor(&color, &point.request, &point.shape);
        element->GetValue(&value, &point.request, &point.shape);
        EXPECT_NE(value.raw, c.value);
    }
}

TEST_F(ValueElementTest, ValueIsItselfAndItsGreyIsClamped) {
    struct Case {
        double value;
        double grey;
    };
    // 1.5 and -0.5 must come back unchanged as values, while their greys are held to 1 and 0.
    const Case cases[] = {{0.25, 0.25}, {1.5, 1}, {-0.5, 0}};
    for (const Case& c : cases) {
        auto element = Make<TShValue>(TShValue::kElementType);
        element->SetNumber(Fixed(c.value));
        ShadingPoint point;
        FixedNumber value;
        ColorValue color;
        FixedVector3 vector;
        // Starts non-zero so that a vector left unwritten could not pass for the expected zeros.
        vector.Set(1, 2, 3);
        EXPECT_EQ(element->GetValue(&value, &point.request, &point.shape)->raw, Fixed(c.value).raw);
        ExpectColor(*element->GetColor(&color, &point.request, &point.shape),
                    Rgb(c.grey, c.grey, c.grey));
        ExpectVector(*element->GetVector(&vector, &point.request, &point.shape), 0, 0, 0);
        // The cached grey follows a new value.
        element->SetNumber(Fixed(0.125));
        ExpectColor(*element->GetColor(&color, &point.request, &point.shape),
                    Rgb(0.125, 0.125, 0.125));
    }
}

TEST_F(ValueElementTest, ParametersByTag) {
    auto value = Make<TShValue>(TShValue::kElementType);
    const int32_t half = kFixedHalf.raw;
    // The tag settles what the pointer refers to: a raw 16.16 integer for "valu", a whole
    // ColorValue for "colr". A tag the element does not know gives false.
    EXPECT_TRUE(value->SetParameter(FourCharCode("valu"), &half));
    int32_t read = 0;
    EXPECT_TRUE(value->GetParameter(FourCharCode("valu"), &read));
    EXPECT_EQ(read, half);
    EXPECT_EQ(value->GetNumber().raw, half);

    auto plain = NewColor(Rgb(0, 1, 0));
    ColorValue color;
    EXPECT_TRUE(plain->GetParameter(FourCharCode("colr"), &color));
    ExpectColor(color, Rgb(0, 1, 0));
    const ColorValue blue = Rgb(0, 0, 1);
    EXPECT_TRUE(plain->SetParameter(FourCharCode("colr"), &blue));
    ExpectColor(plain->GetColorValue(), blue);

    // Neither knows the other's tag.
    EXPECT_FALSE(value->GetParameter(FourCharCode("colr"), &color));
    EXPECT_FALSE(plain->SetParameter(FourCharCode("valu"), &half));
}

TEST_F(ValueElementTest, CopiesAndEquality) {
    auto plain = NewColor(Rgb(0.5, 0.25, 1));
    std::unique_ptr<TShElement> copy(plain->CloneWithMode(TShElement::kCopyWhole));
    EXPECT_TRUE(copy->IsEqualTo(plain.get()));
    // Differs from the source in blue alone, so equality has to look at the channels and not just
    // at the type.
    EXPECT_FALSE(copy->IsEqualTo(NewColor(Rgb(0.5, 0.25, 0.5)).get()));

    auto value = Make<TShValue>(TShValue::kElementType);
    value->SetNumber(Fixed(0.75));
    std::unique_ptr<TShElement> valueCopy(value->CloneWithMode(0));
    EXPECT_TRUE(valueCopy->IsEqualTo(value.get()));
    EXPECT_FALSE(valueCopy->IsEqualTo(plain.get())) << "another type";
    auto other = Make<TShValue>(TShValue::kElementType);
    // A fresh element still has its default number, which is not 0.75.
    EXPECT_FALSE(other->IsEqualTo(value.get()));
}

TEST_F(ValueElementTest, TaggedTextRoundTripsAndReadsTheOlderColourTag) {
    auto plain = NewColor(Rgb(0.5, 0.25, 1));
    const std::string text = Written(plain.get());
    EXPECT_NE(text.find("colr"), std::string::npos) << text;
    std::unique_ptr<TShElement> back = Read(text);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsEqualTo(plain.get())) << text;

    auto value = Make<TShValue>(TShValue::kElementType);
    value->SetNumber(Fixed(-2.5));
    const std::string valueText = Written(value.get());
    EXPECT_NE(valueText.find("Val "), std::string::npos) << valueText;
    back = Read(valueText);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsEqualTo(value.get())) << valueText;

    back = Read("shdr { sclr { Kd   0,0.5,1 } }");
    ASSERT_NE(back, nullptr);
    // A cast to a reference throws when the type is wrong, so the test fails here instead of
    // reading through a null pointer.
    ExpectColor(dynamic_cast<TShPlainColor&>(*back).GetColorValue(), Rgb(0, 0.5, 1));
}

}  // namespace
