/*
 * Checks what composites and global mixers write into the channels of a shading point, and which
 * shading flags they report. Test leaves with known results sit in chosen slots, and the point
 * starts with known old results, so a channel that was written, blended or left alone can be told
 * apart. Coverage is the state that the children share: a leaf that hides the layer leaves it at
 * 0, and it decides how much of a new result replaces the old one. The mixing tests add a second
 * composite and a mix value on top.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "scene/shading/ChannelSlots.h"
#include "scene/shading/ShComposite.h"
#include "scene/shading/ShGlobalMixer.h"
#include "tests/scene/shading/ComplexTestSupport.h"

namespace {

// Unlike Rgb this sets the model and the fourth component too, so tests can see which source those
// two come from.
ColorValue CMYK(double c, double m, double y, double k) {
    ColorValue color;
    color.model = ColorValue::kCMYK;
    color.c1 = Fixed(c);
    color.c2 = Fixed(m);
    color.c3 = Fixed(y);
    color.c4 = Fixed(k);
    return color;
}

// A point whose channels all start as the same old results: CMYK colours and values of
// 0.5, a normal of (0.5, 0.5, 0.5), the renderer's values 3 and 4.
struct OldResults : ShadingPoint {
    OldResults() {
        // Walks the eight channel bits from 1 to 128. A channel has a colour slot, a value slot or
        // neither, and the helpers answer null for what it lacks; the normal is set apart below.
        for (uint32_t channel = 1; channel <= 128; channel <<= 1) {
            if (ColorValue* color = ChannelColorSlot(channels, channel))
                *color = CMYK(0.5, 0.5, 0.5, 0.5);
            if (FixedNumber* value = ChannelValueSlot(channels, channel)) *value = Fixed(0.5);
        }
        channels.normal.Set(Fixed(0.5), Fixed(0.5), Fixed(0.5));
        channels.rendererValues[0] = 3;
        channels.rendererValues[1] = 4;
        // Differs from the old channel normal, so a result shows which of the two a bump was added
        // to.
        hit.normal.Set(0, 0, kFixedOne);
    }
};

class CompositeShadingTest : public ComplexTest {
protected:
    void SetUp() override {
        ComplexTest::SetUp();
        StartShading(false);
    }
    // Channel 1 red, channel 3 the value 1.0, a varying bump in channel 4, channel 8 a
    // constant white that hides the layer below wherever it is asked.
    std::unique_ptr<TShComposite> FourChannels() {
        auto composite = Make<TShComposite>(TShComposite::kElementType);
        Put(*composite, 1, NewConstant(Rgb(1, 0, 0)));
        Put(*composite, 3, NewValue(kFixedOne));
        Put(*composite, 4, NewVarying(0));
        auto* glow =
            static_cast<TestConstantElement*>(Put(*composite, 8, NewConstant(Rgb(1, 1, 1))));
        // Shading this child sets the coverage to 0. It sits in the last slot, so the children
        // before it still see the starting coverage.
        glow->hidesLayer = true;
        return composite;
    }
};

TEST_F(CompositeShadingTest, FullCoverageWritesEachChildStraightIntoItsChannel) {
    auto composite = FourChannels();
    OldResults point;
    // A second point that is never shaded, to compare the untouched channels with.
    const OldResults old;
    composite->DoShade(&point.request, &point.shape);
    ExpectColor(point.channels.color, Rgb(1, 0, 0));
    EXPECT_EQ(point.channels.diffuse, kFixedOne);
    ExpectVector(point.channels.normal, 1280, 512, kFixedOne);  // the bump plus the hit normal
    ExpectColor(point.channels.glow, Rgb(1, 1, 1));             // written though it hid the layer
    // These channels have no child. They all started with the same colour, so the old colour of
    // channel 1 serves for each of them.
    for (uint32_t channel : {2u, 16u, 32u})
        ExpectColor(*ChannelColorSlot(point.channels, channel), old.channels.color);
    EXPECT_EQ(point.channels.refraction, old.channels.refraction);
    EXPECT_EQ(std::memcmp(point.channels.rendererValues, old.channels.rendererValues, 8), 0);
    EXPECT_EQ(point.shape.coverage, 0) << "as the last child left it";
}

TEST_F(CompositeShadingTest, OnlyChannelOneChangesWithOnlyChildOne) {
    auto composite = Make<TShComposite>(TShComposite::kElementType);
    Put(*composite, 1, NewConstant(Rgb(0, 1, 0)));
    OldResults point;
    const OldResults old;
    composite->DoShade(&point.request, &point.shape);
    ExpectColor(point.channels.color, Rgb(0, 1, 0));
    // With the one expected change undone, a comparison of the whole block shows that no other
    // channel was touched.
    point.channels.color = old.channels.color;
    EXPECT_EQ(std::memcmp(&point.channels, &old.channels, sizeof old.channels), 0);
}

TEST_F(CompositeShadingTest, PartialCoverageBlendsEachChildAndRestoresTheCoverage) {
    auto composite = FourChannels();
    OldResults point;
    const OldResults old;
    // At half coverage a result is old + (new - old) / 2. Red over 0.5 gives (0.5 + 1) / 2 = 0.75
    // and twice (0.5 + 0) / 2 = 0.25, and the diffuse value 1.0 over 0.5 gives 0.75.
    point.shape.coverage = kFixedHalf;
    composite->DoShade(&point.request, &point.shape);
    ExpectColor(point.channels.color, CMYK(0.75, 0.25, 0.25, 0.5));  // model and fourth kept
    EXPECT_EQ(point.channels.diffuse, Fixed(0.75));
    ExpectVector(point.channels.normal, 1280, 512, kFixedOne);  // never blended
    ExpectColor(point.channels.glow, old.channels.glow);        // its own coverage 0 kept the old
    // The glow child left 0 behind, so the composite must have put the caller's coverage back.
    EXPECT_EQ(point.shape.coverage, kFixedHalf);
}

TEST_F(CompositeShadingTest, AChildThatNeedsBlendingBlendsAtFullCoverage) {
    auto composite = Make<TShComposite>(TShComposite::kElementType);
    auto* red = static_cast<TestConstantElement*>(Put(*composite, 1, NewConstant(Rgb(1, 0, 0))));
    red->hidesLayer = true;
    auto* glow = static_cast<TestConstantElement*>(Put(*composite, 8, NewConstant(Rgb(1, 1, 1))));
    // Only the glow child asks for blending, yet the red one is blended as well, because the need
    // holds for the whole composite. Red leaves coverage 0, so its result is old + 0 * (new -
    // old), the old colour.
    glow->needsBlend_ = 1;
    ShadingFlags flags;
    flags.constant = 1;
    composite->GetShadingFlags(&flags);
    EXPECT_TRUE(composite->NeedsBlend());

    OldResults point;
    const OldResults old;
    composite->DoShade(&point.request, &point.shape);
    ExpectColor(point.channels.color, old.channels.color);  // blended by the coverage 0 it left
    ExpectColor(point.channels.glow, Rgb(1, 1, 1));         // the coverage was put back to 1.0
    EXPECT_EQ(point.shape.coverage, kFixedOne);
}

TEST_F(CompositeShadingTest, ValueColourAndVectorGoToTheChannelTheDataTypeNames) {
    auto composite = Make<TShComposite>(TShComposite::kElementType);
    Put(*composite, 1, NewValue(Fixed(0.25)));
    Put(*composite, 2, NewValue(Fixed(0.75)));
    Put(*composite, 4, NewVarying(0));
    struct Case {
        uint32_t dataType;
        double value;  // -1: nothing written
        bool bump;
    } cases[] = {
        {ShadingChannelSpecular, 0.75, false},
        {ShadingChannelNormal, 0, true},
        {ShadingChannelColor, 0.25, false},
        {ShadingChannelColor | ShadingChannelSpecular, 0.25, false},
        {ShadingChannelGlow, -1, false},
    };
    // The composite's data type names the child that answers. With both colour and specular set,
    // the child of channel 1 answers, with 0.25. Glow has no child here, so the three results must
    // keep what they held.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataType);
        composite->SetDataType(c.dataType);
        ShadingPoint point;
        // The start values 99, 5 and 9 are none of the expected results, so an untouched result
        // can be recognised.
        FixedNumber value = 99;
        ColorValue color(5);
        FixedVector3 vector;
        vector.Set(9, 9, 9);
        composite->GetValue(&value, &point.request, &point.shape);
        composite->GetColor(&color, &point.request, &point.shape);
        composite->GetVector(&vector, &point.request, &point.shape);
        if (c.value < 0) {
            EXPECT_EQ(value, 99);
            ExpectColor(color, ColorValue(5));
            ExpectVector(vector, 9, 9, 9);
        } else if (c.bump) {
            // Just the bump: unlike DoShade, GetVector doesn't add the hit normal.
            ExpectVector(vector, 1280, 512, 0);
        } else {
            EXPECT_EQ(value, Fixed(c.value));
            ExpectColor(color, Rgb(c.value, c.value, c.value));
            ExpectVector(vector, 0, 0, 0);
        }
    }
}

TEST_F(CompositeShadingTest, ShadingFlagsOfAComposite) {
    struct Case {
        const char* name;
        bool varyingBump;
        bool varyingGlow;
        uint8_t constant, bumpBytes;
        // One bit per channel, cleared for a varying child. The bump in slot 4 is bit 8, which
        // leaves 247, and glow in slot 8 is bit 128, which leaves 127. Channels without a child
        // count as constant, so two constant children give 255.
        uint32_t constantChannels;
    } cases[] = {
        {"constant children", false, false, 1, 0, 255},
        {"varying bump", true, false, 0, 1, 255 & ~8u},
        {"varying glow", false, true, 0, 0, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto composite = Make<TShComposite>(TShComposite::kElementType);
        Put(*composite, 1, NewConstant(Rgb(1, 0, 0)));
        // The cast gives both branches of the conditional one pointer type.
        Put(*composite, 4, c.varyingBump ? static_cast<TShElement*>(NewVarying(0)) : NewValue(0));
        if (c.varyingGlow) Put(*composite, 8, NewVarying(0));
        ShadingFlags flags;
        // The pattern fills every byte first, so the reserved ones can show that they weren't
        // written. The flags that the composite reads or adds to are then set to their starting
        // state.
        std::memset(static_cast<void*>(&flags), 0xA5, sizeof flags);
        flags.constant = 1;
        flags.bump = flags.needsUDirection = flags.needsVDirection = flags.normalize = 0;
        flags.needsUV = 0;
        composite->GetShadingFlags(&flags);
        EXPECT_EQ(flags.constant, c.constant);
        for (uint8_t byte :
             {flags.bump, flags.needsUDirection, flags.needsVDirection, flags.normalize})
            EXPECT_EQ(byte, c.bumpBytes);
        EXPECT_EQ(flags.constantChannels, c.constantChannels);
        EXPECT_EQ(flags.needsUV, 0);
        const uint8_t reserved[] = {flags.reserved1[0], flags.reserved1[1], flags.reserved7[0],
                                    flags.reserved7[1], flags.reserved7[2], flags.reserved11};
        for (uint8_t byte : reserved) EXPECT_EQ(byte, 0xA5) << "the caller's";
    }
}

TEST_F(CompositeShadingTest, NestedCompositesAskEachElementOnce) {
    auto top = Make<TShComposite>(TShComposite::kElementType);
    TShComposite* inner = top.get();
    // Builds a chain of kMaxReadNesting composites, the top one included, each with a constant
    // beside the next level. If a level asked its child twice, the calls would double at each
    // level and the test would hardly end.
    for (int32_t level = 1; level < TShComplex::kMaxReadNesting; ++level) {
        Put(*inner, 1, NewValue(0));
        inner = static_cast<TShComposite*>(Put(*inner, 4, NewElement(TShComposite::kElementType)));
    }
    // The only varying element lies at the bottom. Its effect has to climb through slot 4 of each
    // level, so at the top just bit 8 is missing.
    Put(*inner, 4, NewVarying(0));
    ShadingFlags flags;
    flags.constant = 1;
    top->GetShadingFlags(&flags);
    EXPECT_EQ(flags.constant, 0);
    EXPECT_EQ(flags.bump, 1);
    EXPECT_EQ(flags.constantChannels, 255u & ~8u);
}

TEST_F(CompositeShadingTest, AGlobalMixerAndOperatorsHaveNoConstantChannels) {
    auto global = Make<TShComplex>(TShGlobalMixer::kElementType);
    auto a = Make<TShComposite>(TShComposite::kElementType);
    Put(*a, 1, NewConstant(Rgb(1, 0, 0)));
    Put(*global, 1, a.release());
    auto add = Make<TShComplex>(TShAdd::kElementType);
    Put(*add, 1, NewConstant(Rgb(1, 0, 0)));
    for (TShComplex* element : {global.get(), add.get()}) {
        ShadingFlags flags;
        flags.constant = 1;
        // A start value other than 0 shows that the elements clear the mask themselves. The
        // constant flag stays 1, since all the leaves are constant.
        flags.constantChannels = 0x55;
        element->GetShadingFlags(&flags);
        EXPECT_EQ(flags.constantChannels, 0u);
        EXPECT_EQ(flags.constant, 1);
    }
}

class GlobalMixingTest : public CompositeShadingTest {
protected:
    // A: channel 1 red, channel 3 the value 1.0, channel 8 a CMYK colour; B: channel 1
    // blue, channel 3 the value 0, a varying bump, channel 8 another CMYK colour.
    std::unique_ptr<TShComplex> Mixer(double m) {
        auto mixer = Make<TShComplex>(TShGlobalMixer::kElementType);
        auto a = Make<TShComposite>(TShComposite::kElementType);
        Put(*a, 1, NewConstant(Rgb(1, 0, 0)));
        Put(*a, 3, NewValue(kFixedOne));
        Put(*a, 8, NewConstant(CMYK(1, 0, 0, 0)));
        auto b = Make<TShComposite>(TShComposite::kElementType);
        Put(*b, 1, NewConstant(Rgb(0, 0, 1)));
        Put(*b, 3, NewValue(0));
        Put(*b, 4, NewVarying(0));
        Put(*b, 8, NewConstant(CMYK(0, 1, 0, 0.5)));
        Put(*mixer, 1, a.release());
        Put(*mixer, 2, b.release());
        // A negative m leaves slot 3 empty, which gives a mixer without a mix value.
        if (m >= 0) Put(*mixer, 3, NewValue(Fixed(m)));
        return mixer;
    }
};

TEST_F(GlobalMixingTest, EachChannelMixesTheTwoShaders) {
    auto mixer = Mixer(0.25);
    OldResults point;
    const OldResults old;
    // A channel becomes A * 0.75 + B * 0.25, so red and blue give (0.75, 0, 0.25). In the normal
    // the old 0.5 weighs in as 0.375, and B's bump of 1280 and 512 adds 320 and 128.
    mixer->DoShade(&point.request, &point.shape);
    ExpectColor(point.channels.color, Rgb(0.75, 0, 0.25));
    EXPECT_EQ(point.channels.diffuse, Fixed(0.75));
    ExpectColor(point.channels.glow, CMYK(0.75, 0.25, 0, 0));     // A's model and fourth
    ExpectColor(point.channels.specular, old.channels.specular);  // neither wrote it
    // A left the old normal (0.5, 0.5, 0.5); B wrote its bump plus the hit normal.
    ExpectVector(point.channels.normal, Fixed(0.375) + 320, Fixed(0.375) + 128,
                 Fixed(0.375) + Fixed(0.25));
    EXPECT_EQ(std::memcmp(point.channels.rendererValues, old.channels.rendererValues, 8), 0);
}

TEST_F(GlobalMixingTest, TheEndsOfTheMixTakeOneShaderWhole) {
    for (double m : {0.0, 1.0}) {
        SCOPED_TRACE(m);
        auto mixer = Mixer(m);
        OldResults point;
        mixer->DoShade(&point.request, &point.shape);
        // The fourth component tells a whole shader from a mix: a mix keeps A's 0, while at 1.0
        // B's own 0.5 must arrive.
        ExpectColor(point.channels.glow, m == 0 ? CMYK(1, 0, 0, 0) : CMYK(0, 1, 0, 0.5));
        ExpectColor(point.channels.color, m == 0 ? Rgb(1, 0, 0) : Rgb(0, 0, 1));
    }
}

TEST_F(GlobalMixingTest, WithoutAMixTheFirstShaderShadesTheRequest) {
    auto mixer = Mixer(-1);
    OldResults point;
    mixer->DoShade(&point.request, &point.shape);
    ExpectColor(point.channels.color, Rgb(1, 0, 0));

    // The removed shader belongs to the caller, hence the delete. The point still holds A's red,
    // so the blue below has to come from B, which now shades alone.
    delete mixer->RemoveChild(1);
    mixer->DoShade(&point.request, &point.shape);
    ExpectColor(point.channels.color, Rgb(0, 0, 1));

    delete mixer->RemoveChild(2);
    const OldResults old;
    // The first point has been written to, so a new one is needed to show that a mixer without
    // shaders writes nothing.
    OldResults untouched;
    mixer->DoShade(&untouched.request, &untouched.shape);
    EXPECT_EQ(std::memcmp(&untouched.channels, &old.channels, sizeof old.channels), 0);
}

}  // namespace
