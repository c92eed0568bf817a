/*
 * Tests the elements that combine their children: add, subtract, multiply, mix and the global
 * mixer. Most tests run a table of cases, building an element, filling its slots with constants or
 * varying elements and comparing the colour, value or vector it gives with a figure worked out by
 * hand. Empty slots are part of the cases, since each operation then falls back on a preset. The
 * last tests leave the arithmetic and check how children are found and set by tag or index, and
 * which kind of data each slot expects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "foundation/failure/Failure.h"
#include "scene/shading/ChannelSlots.h"
#include "scene/shading/ShComposite.h"
#include "scene/shading/ShGlobalMixer.h"
#include "scene/shading/ShOperators.h"
#include "tests/scene/shading/ComplexTestSupport.h"

namespace {

constexpr uint32_t kAdd = TShAdd::kElementType;
constexpr uint32_t kSubtract = TShSubtract::kElementType;
constexpr uint32_t kMultiply = TShMultiply::kElementType;
constexpr uint32_t kMix = TShMixer::kElementType;
constexpr uint32_t kGlobalMix = TShGlobalMixer::kElementType;
// As this number marks an empty slot, -1 itself cannot be given as an operand.
constexpr double kNone = -1;  // no child in that slot

class OperatorTest : public ComplexTest {
protected:
    void SetUp() override {
        ComplexTest::SetUp();
        StartShading(false);
    }
    // An operator whose children are constants of the given values (kNone: no child).
    std::unique_ptr<TShComplex> Operator(uint32_t type, double a, double b, double m = kNone) {
        auto element = Make<TShComplex>(type);
        const double operands[] = {a, b, m};
        // Slots count from 1 and the array from 0. The loop ends at the element's own slot count,
        // so m is ignored for types with two slots.
        for (int32_t i = 1; i <= element->GetSlotCount(); ++i)
            if (operands[i - 1] != kNone) Put(*element, i, NewValue(Fixed(operands[i - 1])));
        return element;
    }
};

// An empty A counts as white and an empty B as black. Adding colours averages them, so red 1 and
// 0.5 give 0.75. Subtracting stops at 0: green 0.5 less 0.75 gives 0. Mixing weighs A by 1 - m and
// B by m, so red at m 0.25 is 0.75 + 0.125 = 0.875. The global mixer gives A whatever m is.
TEST_F(OperatorTest, ColourCombinationsStartFromThePresets) {
    const ColorValue a = Rgb(1, 0.5, 0.25), b = Rgb(0.5, 0.75, 0.5);
    struct Case {
        const char* name;
        uint32_t type;
        bool withA, withB;
        double m;
        ColorValue expected;
    } cases[] = {
        {"add: white and black averaged", kAdd, false, false, kNone, Rgb(0.5, 0.5, 0.5)},
        {"add", kAdd, true, true, kNone, Rgb(0.75, 0.625, 0.375)},
        {"add: A and black", kAdd, true, false, kNone, Rgb(0.5, 0.25, 0.125)},
        {"subtract: white less black", kSubtract, false, false, kNone, Rgb(1, 1, 1)},
        {"subtract: never below zero", kSubtract, true, true, kNone, Rgb(0.5, 0, 0)},
        {"subtract: brighter B", kSubtract, false, true, kNone, Rgb(0.5, 0.25, 0.5)},
        {"multiply: white by black", kMultiply, false, false, kNone, Rgb(0, 0, 0)},
        {"multiply", kMultiply, true, true, kNone, Rgb(0.5, 0.375, 0.125)},
        {"multiply: white by B", kMultiply, false, true, kNone, Rgb(0.5, 0.75, 0.5)},
        {"mix: no m is A", kMix, true, true, kNone, Rgb(1, 0.5, 0.25)},
        {"mix: m 1.0 is B", kMix, true, true, 1, Rgb(0.5, 0.75, 0.5)},
        {"mix: m 0.25", kMix, true, true, 0.25, Rgb(0.875, 0.5625, 0.3125)},
        {"mix: black to white", kMix, false, false, 0.25, Rgb(0.25, 0.25, 0.25)},
        {"global mixer: A", kGlobalMix, true, true, 0.5, Rgb(1, 0.5, 0.25)},
        {"global mixer: black A", kGlobalMix, false, true, 0.5, Rgb(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto element = Make<TShComplex>(c.type);
        if (c.withA) Put(*element, 1, NewConstant(a));
        if (c.withB) Put(*element, 2, NewConstant(b));
        if (c.m != kNone) Put(*element, 3, NewValue(Fixed(c.m)));
        ShadingPoint point;
        ColorValue out(5);
        element->GetColor(&out, &point.request, &point.shape);
        ExpectColor(out, c.expected);
    }
}

TEST_F(OperatorTest, ColourOperandsAreTakenAsRGBAndResultsClamped) {
    ColorValue cyan;
    // Full cyan is (0, 1, 1) in RGB, and its average with white is (0.5, 1, 1), so the operand
    // must be converted before it is added.
    cyan.SetCMYK(&kFixedOne, &kFixedZero, &kFixedZero, &kFixedZero);
    auto add = Make<TShComplex>(kAdd);
    Put(*add, 1, NewConstant(cyan));
    Put(*add, 2, NewConstant(Rgb(1, 1, 1)));
    ShadingPoint point;
    ColorValue out;
    add->GetColor(&out, &point.request, &point.shape);
    ExpectColor(out, Rgb(0.5, 1, 1));

    auto multiply = Make<TShComplex>(kMultiply);
    // Clamping comes after the product: 3 times 0.5 is 1.5 and ends as 1, whereas clamping the 3
    // beforehand would give 0.5. At the other end, -1 times 0.5 is raised to 0.
    Put(*multiply, 1, NewConstant(Rgb(3, 0.5, -1)));
    Put(*multiply, 2, NewConstant(Rgb(0.5, 0.5, 0.5)));
    multiply->GetColor(&out, &point.request, &point.shape);
    ExpectColor(out, Rgb(1, 0.25, 0));
}

TEST_F(OperatorTest, ValueCombinationsStartFromThePresets) {
    struct Case {
        const char* name;
        uint32_t type;
        double a, b, m;
        double expected;
    } cases[] = {
        {"add: no operands", kAdd, kNone, kNone, kNone, 0},
        {"add: not clamped", kAdd, 0.75, 1.5, kNone, 2.25},
        {"subtract", kSubtract, 1.5, 0.25, kNone, 1.25},
        {"subtract: never below zero", kSubtract, 0.25, 0.5, kNone, 0},
        {"multiply", kMultiply, 3, 0.5, kNone, 1.5},
        {"multiply: b preset 0", kMultiply, 3, kNone, kNone, 0},
        {"mix: no m is a", kMix, 0.5, 2, kNone, 0.5},
        {"mix: m 0.25", kMix, 0.5, 2, 0.25, 0.875},
        {"mix: a 0 and b 1.0", kMix, kNone, kNone, 0.75, 0.75},
        {"global mixer: a", kGlobalMix, 0.5, 2, 0.25, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto element = Operator(c.type, c.a, c.b, c.m);
        ShadingPoint point;
        // None of the cases expects this start value, so a result of 0 has to be written and
        // cannot be left over.
        FixedNumber out = 77;
        element->GetValue(&out, &point.request, &point.shape);
        EXPECT_EQ(out, Fixed(c.expected));
    }
}

TEST_F(OperatorTest, AProductThatOverflowsFails) {
    // Each operand fits in 16.16, but the product, 90000, lies beyond its upper end just below
    // 32768.
    auto element = Operator(kMultiply, 300, 300);
    ShadingPoint point;
    FixedNumber out;
    std::optional<CaughtFailure> failure =
        CatchFailure([&] { element->GetValue(&out, &point.request, &point.shape); });
    EXPECT_EQ(failure ? failure->code : 0, kFailFixedOverflow);
}

// Every varying test element has the bump (5/256, 2/256, 0) at the point (the u step adds
// 1/256 to u and 1/64 to x, the v step 1/256 to v) and its offset as value there.
TEST_F(OperatorTest, VectorCombinations) {
    // Raw 16.16 numbers: 5/256 of 65536 is 1280 and 2/256 is 512.
    constexpr FixedNumber kBumpX = 1280, kBumpY = 512;
    // A constant operand has a value but no bump, while a varying one has both. This separates the
    // terms of the product and mix rules.
    struct Operand {
        enum Kind { kAbsent, kConstant, kVarying } kind;
        double value;
    };
    constexpr Operand none{Operand::kAbsent, 0};
    auto varying = [](double value) { return Operand{Operand::kVarying, value}; };
    auto constant = [](double value) { return Operand{Operand::kConstant, value}; };
    // A product adds each bump times the other side's value: with a 0.5 and b 2 that is 2 + 0.5 =
    // 2.5 bumps, and a constant B leaves only the 2. An empty b counts as 1 here, unlike in the
    // value test. For the mix with m 0.25, A gives 1 - 0.25 = 0.75 and the bump of M gives 2 - 0.5
    // = 1.5, together 2.25.
    struct Case {
        const char* name;
        uint32_t type;
        Operand a, b, m;
        double times;  // the result is times the bump
    } cases[] = {
        {"add: nothing", kAdd, none, none, none, 0},
        {"add", kAdd, varying(0), varying(0), none, 2},
        {"subtract: B only", kSubtract, none, varying(0), none, -1},
        {"subtract", kSubtract, varying(0), varying(0), none, 0},
        {"multiply: A times b", kMultiply, varying(0.5), none, none, 1},
        {"multiply: A b + B a", kMultiply, varying(0.5), varying(2), none, 2.5},
        {"multiply: constant B", kMultiply, varying(0.5), constant(2), none, 2},
        {"mix: nothing", kMix, none, none, none, 0},
        {"mix: no m is A", kMix, varying(0.5), constant(2), none, 1},
        {"mix: A (1 - m) + M (b - a)", kMix, varying(0.5), constant(2), varying(0.25), 2.25},
        {"mix: B m", kMix, none, varying(3), constant(0.25), 0.25},
        {"global mixer: A", kGlobalMix, varying(0), varying(0), constant(0.5), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto element = Make<TShComplex>(c.type);
        const Operand operands[] = {c.a, c.b, c.m};
        for (int32_t i = 1; i <= element->GetSlotCount(); ++i) {
            const Operand& operand = operands[i - 1];
            if (operand.kind == Operand::kVarying)
                Put(*element, i, NewVarying(Fixed(operand.value)));
            if (operand.kind == Operand::kConstant)
                Put(*element, i, NewValue(Fixed(operand.value)));
        }
        ShadingPoint point;
        FixedVector3 out;
        // Preset to something other than zero, so that the cases without any bump show that the
        // vector is really written.
        out.Set(7, 7, 7);
        element->GetVector(&out, &point.request, &point.shape);
        // The casts lose nothing, because the factors are whole numbers or multiples of a quarter:
        // 1280 times 2.25 is 2880 and 512 times 2.25 is 1152.
        ExpectVector(out, static_cast<int32_t>(kBumpX * c.times),
                     static_cast<int32_t>(kBumpY * c.times), 0);
    }
}

TEST_F(OperatorTest, ChildrenByTag) {
    auto composite = Make<TShComposite>(TShComposite::kElementType);
    auto mixer = Operator(kMix, 1, 2, 3);
    auto add = Operator(kAdd, 1, 2);
    // Fills slots 1, 4 and 7. Slot 4 is the one that 'HOST' must find once the normal channel is
    // made the host channel.
    for (int32_t i = 1; i <= 8; i += 3) Put(*composite, i, NewValue(Fixed(i)));
    composite->SetHostChannel(ShadingChannelNormal);
    // A tag that begins with a digit names the slot of that number, and its other characters do
    // not count. Digit 0 and digits beyond the slot count find nothing, such as 3 on the two-slot
    // add.
    struct Case {
        TShComplex* element;
        const char tag[5];
        int32_t child;  // 0: none
    } cases[] = {
        {add.get(), "LEFT", 1},       {add.get(), "RGHT", 2},       {add.get(), "2xyz", 2},
        {add.get(), "3xyz", 0},       {add.get(), "MIX ", 0},       {add.get(), "0abc", 0},
        {mixer.get(), "MIX ", 3},     {mixer.get(), "3abc", 3},     {mixer.get(), "LEFT", 1},
        {composite.get(), "HOST", 4}, {composite.get(), "7abc", 7}, {composite.get(), "8abc", 0},
        {composite.get(), "LEFT", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " of " + std::to_string(c.element->GetSlotCount()));
        const uint32_t tag = FourCharCode(c.tag);
        // For a case without a child this compares with GetChild(0), which has to be null as well.
        EXPECT_EQ(c.element->GetChildByTag(tag), c.element->GetChild(c.child));
        if (c.child != 0) {
            EXPECT_NE(c.element->GetChildByTag(tag), nullptr);
        }
    }
}

// Setting is stricter than looking up: a tag such as '2xyz', which finds a child in the test
// before, is refused here. Plain indexes run from 1 to the mixer's three slots, so 0 and 4 fail.
TEST_F(OperatorTest, SetChildByTagTakesChildTagsAndIndexesOnly) {
    auto mixer = Make<TShComplex>(kMix);
    struct Case {
        uint32_t tag;
        int32_t slot;  // 0: fails with 1033
    } cases[] = {
        {FourCharCode("MIX "), 3}, {FourCharCode("RGHT"), 2}, {1, 1}, {3, 3}, {0, 0}, {4, 0},
        {FourCharCode("2xyz"), 0}, {FourCharCode("HOST"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        std::unique_ptr<TShElement> element(NewValue(Fixed(0.5)));
        // A separate pointer is passed because the call changes it to the element that was stored.
        // After a failure it must still be the caller's element, which the unique_ptr then
        // deletes.
        TShElement* passed = element.get();
        std::optional<CaughtFailure> failure =
            CatchFailure([&] { mixer->SetChildByTag(c.tag, passed); });
        if (c.slot == 0) {
            EXPECT_EQ(failure ? failure->code : 0, kFailNoSuchChild);
            EXPECT_EQ(passed, element.get()) << "the caller keeps its element";
            continue;
        }
        ASSERT_FALSE(failure);
        (void)element.release();  // copied and deleted
        EXPECT_EQ(mixer->GetChild(c.slot), passed);
        EXPECT_TRUE(passed->IsSubElement());
    }
}

TEST_F(OperatorTest, DataKindsOfTheSlots) {
    auto composite = Make<TShComposite>(TShComposite::kElementType);
    auto add = Make<TShComplex>(kAdd);
    auto mixer = Make<TShComplex>(kMix);
    auto global = Make<TShComplex>(kGlobalMix);
    // The data type decides what a slot asks for by index: the add set to diffuse wants a value in
    // slot 2, the mixer set to glow a colour in slot 1. Asked by tag, the same operand slots give
    // the general operand kind, while the mixer's third slot is a value either way.
    add->SetDataType(ShadingChannelDiffuse);
    mixer->SetDataType(ShadingChannelGlow);
    struct Case {
        const char* name;
        int32_t actual, expected;
    } cases[] = {
        {"composite host colour", composite->GetChildKind(0), kDataKindColor},
        {"composite slot 3", composite->GetChildKindAt(3), kDataKindValue},
        {"composite slot 4", composite->GetChildKindAt(4), kDataKindVector},
        {"composite slot 6", composite->GetChildKindAt(6), kDataKindValueOrColor},
        {"operator operand", add->GetChildKind(FourCharCode("LEFT")), kDataKindOperand},
        {"operator slot for its data type", add->GetChildKindAt(2), kDataKindValue},
        {"mixer 'MIX '", mixer->GetChildKind(FourCharCode("MIX ")), kDataKindValue},
        {"mixer operand", mixer->GetChildKind(FourCharCode("RGHT")), kDataKindOperand},
        {"mixer slot 3", mixer->GetChildKindAt(3), kDataKindValue},
        {"mixer slot 1", mixer->GetChildKindAt(1), kDataKindColor},
        {"global 'MIX '", global->GetChildKind(FourCharCode("MIX ")), kDataKindValue},
        {"global 'shst'", global->GetChildKind(FourCharCode("shst")), kDataKindValue},
        {"global operand", global->GetChildKind(FourCharCode("LEFT")), kDataKindShader},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
    // Kind 0 stands for the host channel, so the answer changes from colour to vector once that
    // channel is the normal.
    composite->SetHostChannel(ShadingChannelNormal);
    EXPECT_EQ(composite->GetChildKind(0), kDataKindVector);
}

}  // namespace
