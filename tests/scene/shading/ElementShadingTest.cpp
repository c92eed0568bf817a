/*
 * Tests how an element's colour, value or vector ends up in the shading channels. DoShade picks
 * the slot from the element's data type, evaluates the element in the form that slot needs, and
 * writes or blends the result by the shape's coverage. Conversions between value and colour and
 * the bump from value differences are also called directly. A ShadingPoint bundles the hit,
 * request, shape and channels, and the constant and varying test elements supply known results, so
 * the expected numbers can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <optional>

#include "foundation/failure/Failure.h"
#include "scene/shading/ChannelSlots.h"
#include "tests/scene/ShadingTestSupport.h"

namespace {

ColorValue Color(int32_t model, double c1, double c2, double c3, double c4 = 0) {
    ColorValue color;
    color.model = model;
    color.c1 = Fixed(c1);
    color.c2 = Fixed(c2);
    color.c3 = Fixed(c3);
    color.c4 = Fixed(c4);
    return color;
}

TEST(ElementShadingTest, EachChannelBitWritesOnlyItsOwnSlot) {
    // Offsets and sizes are in bytes: 20 for a colour, 4 for a value and 12 for the vector.
    // Channel 8 lies last, at 116, although its bit comes fourth, and no channel owns bytes 44 to
    // 51, so those must stay unchanged in each case.
    struct Case {
        uint32_t channel;
        size_t offset;
        size_t size;
    } cases[] = {
        {1, 0, 20},   {2, 20, 20},  {4, 40, 4},  {8, 116, 12},
        {16, 52, 20}, {32, 72, 20}, {64, 92, 4}, {128, 96, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        TestConstantElement element;
        element.color = Color(ColorValue::kRGB, 1, 1, 1);
        element.SetDataType(c.channel);
        ShadingPoint point;
        point.hit.normal.Set(Fixed(0.25), 0, 0);
        // A fill that no expected result contains, so a stray write to any other slot shows up in
        // the byte comparison.
        std::memset(static_cast<void*>(&point.channels), 0x5A, sizeof point.channels);
        ShadingChannels before = point.channels;
        element.DoShade(&point.request, &point.shape);
        const auto* now = reinterpret_cast<const uint8_t*>(&point.channels);
        const auto* was = reinterpret_cast<const uint8_t*>(&before);
        for (size_t i = 0; i < sizeof before; ++i) {
            const bool inSlot = i >= c.offset && i < c.offset + c.size;
            if (!inSlot) {
                EXPECT_EQ(now[i], was[i]) << "byte " << i;
            }
        }
        EXPECT_NE(std::memcmp(now + c.offset, was + c.offset, c.size), 0);
    }

    TestConstantElement none;
    // A bit that belongs to none of the channels above, for which DoShade must write nothing at
    // all.
    none.SetDataType(0x100);
    ShadingPoint point;
    std::memset(static_cast<void*>(&point.channels), 0x5A, sizeof point.channels);
    ShadingChannels before = point.channels;
    none.DoShade(&point.request, &point.shape);
    EXPECT_EQ(std::memcmp(&before, &point.channels, sizeof before), 0) << "no channel";
}

// The old colour is CMYK, so a blend that took the new model or fourth component shows.
TEST(ElementShadingTest, ColourChannelsBlendByTheCoverageReadAfterEvaluation) {
    const ColorValue old = Color(ColorValue::kCMYK, 0.5, 0.5, 0.5, 0.25);
    const ColorValue fresh = Color(ColorValue::kRGB, 1, 0, 0.25);
    // Each of the first three components is halfway between old and fresh, such as (0.5 + 1) / 2 =
    // 0.75 for c1, while the model and c4 stay those of the old colour.
    const ColorValue half = Color(ColorValue::kCMYK, 0.75, 0.25, 0.375, 0.25);
    // Whether to write straight is decided before the evaluation: full coverage without
    // needs-blend does so. Otherwise the blend uses the coverage found afterwards, so an element
    // that hides its layer while being evaluated keeps the old colour.
    struct Case {
        const char* name;
        double coverage;
        bool needsBlend;
        bool hidesLayer;
        ColorValue expected;
    } cases[] = {
        {"full coverage writes straight", 1, false, false, fresh},
        {"straight writing ignores the coverage set meanwhile", 1, false, true, fresh},
        {"none keeps the old colour", 0, false, false, old},
        {"half blends three components", 0.5, false, false, half},
        {"half then hidden keeps the old", 0.5, false, true, old},
        {"needs-blend at full coverage copies", 1, true, false, fresh},
        {"needs-blend sees the coverage set meanwhile", 1, true, true, old},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestConstantElement element;
        element.color = fresh;
        element.needsBlend_ = c.needsBlend ? 1 : 0;
        element.hidesLayer = c.hidesLayer;
        element.SetDataType(ShadingChannelSpecular);
        ShadingPoint point;
        point.channels.specular = old;
        point.shape.coverage = Fixed(c.coverage);
        element.DoShade(&point.request, &point.shape);
        ExpectColor(point.channels.specular, c.expected);
    }
}

TEST(ElementShadingTest, ValueChannelsBlendAtEveryCoverage) {
    struct Case {
        double coverage;
        // The element's value here is u = 0.25 and the old one 0.75, so at coverage 0.25 the
        // result is 0.75 + 0.25 * (0.25 - 0.75) = 0.625.
        double expected;
    } cases[] = {{1, 0.25}, {0, 0.75}, {0.5, 0.5}, {0.25, 0.625}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coverage);
        TestVaryingElement element;
        element.SetDataType(ShadingChannelRefraction);
        ShadingPoint point;
        point.hit.u = Fixed(0.25);
        point.channels.refraction = Fixed(0.75);
        point.shape.coverage = Fixed(c.coverage);
        element.DoShade(&point.request, &point.shape);
        EXPECT_EQ(point.channels.refraction, Fixed(c.expected));
    }
}

// The vector channel is written at every coverage: the bump plus the hit's normal.
TEST(ElementShadingTest, TheVectorChannelIsAlwaysWrittenAndNeverBlended) {
    for (double coverage : {1.0, 0.0, 0.5}) {
        SCOPED_TRACE(coverage);
        ShadingPoint point;
        point.hit.normal.Set(0, 0, kFixedOne);
        point.shape.coverage = Fixed(coverage);
        // Values far from any expected result, so a vector that was skipped or partly blended
        // would be noticed.
        point.channels.normal.Set(Fixed(9), Fixed(9), Fixed(9));
        TestConstantElement flat;
        flat.SetDataType(ShadingChannelNormal);
        flat.DoShade(&point.request, &point.shape);
        ExpectVector(point.channels.normal, 0, 0, kFixedOne);

        TestVaryingElement bumpy;
        bumpy.SetDataType(ShadingChannelNormal);
        bumpy.DoShade(&point.request, &point.shape);
        // Steps of 1/256 in u and v and 1/64 along the x axis: 0x100 + 0x400 and 2 x 0x100.
        ExpectVector(point.channels.normal, 0x500, 0x200, kFixedOne);
    }
}

TEST(ElementShadingTest, ValuesAndColoursConvertToGrey) {
    // Grey is (r + 2g + b) / 4. The CMYK case has only its fourth component at 0.5, which becomes
    // 0.5 in each of r, g and b and so a grey of 0.5.
    struct ColourCase {
        const char* name;
        ColorValue color;
        double value;
    } colours[] = {
        {"rgb", Color(ColorValue::kRGB, 1, 0.5, 0.25), (1 + 1 + 0.25) / 4},
        {"cmyk through rgb", Color(ColorValue::kCMYK, 0, 0, 0, 0.5), 0.5},
        {"black", Color(ColorValue::kRGB, 0, 0, 0), 0},
    };
    ShadingPoint point;
    for (const ColourCase& c : colours) {
        SCOPED_TRACE(c.name);
        TestConstantElement element;
        element.color = c.color;
        FixedNumber value;
        EXPECT_EQ(*element.GetValue(&value, &point.request, &point.shape), Fixed(c.value));
    }

    // A value used as a colour is limited to the range 0 to 1, so 1.5 gives white and -0.25 gives
    // black.
    struct ValueCase {
        double value;
        double grey;
    } values[] = {{0.5, 0.5}, {1.5, 1}, {-0.25, 0}};
    for (const ValueCase& c : values) {
        SCOPED_TRACE(c.value);
        TestVaryingElement element;
        element.offset = Fixed(c.value);
        // Starts as a full CMYK colour, so the check also fails if the conversion leaves the old
        // model in place.
        ColorValue color = Color(ColorValue::kCMYK, 1, 1, 1, 1);
        element.GetColor(&color, &point.request, &point.shape);
        ExpectColor(color, Color(ColorValue::kRGB, c.grey, c.grey, c.grey));
    }
}

TEST(ElementShadingTest, BumpComesFromValueDifferencesAlongTheSurfaceDirections) {
    // Origin, extents and directions all differ from simple unit values, so using the extent
    // without its origin or ignoring a direction's length gives a wrong bump.
    ShadingPoint point;
    point.uvInfo.uOrigin = Fixed(0.5);
    point.uvInfo.uExtent = Fixed(2.5);
    point.uvInfo.vExtent = Fixed(0.5);
    point.hit.u = Fixed(0.75);
    point.hit.v = Fixed(0.25);
    point.hit.position.Set(Fixed(3), Fixed(4), Fixed(5));
    point.hit.uDirection.Set(Fixed(0.5), 0, Fixed(0.5));
    point.hit.vDirection.Set(0, kFixedOne, 0);
    TestVaryingElement element;
    FixedVector3 bump;
    element.GetVector(&bump, &point.request, &point.shape);
    // u steps by (2.5 - 0.5) / 256 = 0x200 and x by 0.5 / 64 = 0x200: a difference of
    // 0x400 along u; v steps by 0.5 / 256, twice that along v.
    ExpectVector(bump, 0x200, 0x100, 0x200);
    // One evaluation at the point itself and one at each neighbour along u and v. The checks that
    // follow make sure the shifted hit was put back.
    EXPECT_EQ(element.evaluations, 3);
    EXPECT_EQ(point.hit.u, Fixed(0.75));
    EXPECT_EQ(point.hit.v, Fixed(0.25));
    ExpectVector(point.hit.position, Fixed(3), Fixed(4), Fixed(5));

    // UV spaces come from outside: an extent beyond 16.16 wraps instead of overflowing.
    point.uvInfo.uOrigin = kFixedMin;
    point.uvInfo.uExtent = kFixedMax;
    // The bump itself is not checked here, just that all three evaluations ran once more, which
    // brings the count to 6.
    element.GetVector(&bump, &point.request, &point.shape);
    EXPECT_EQ(element.evaluations, 6);

    TestConstantElement constant;
    // Set to nonzero first, so the zero vector has to be written and cannot simply be left over.
    bump.Set(1, 1, 1);
    constant.GetVector(&bump, &point.request, &point.shape);
    ExpectVector(bump, 0, 0, 0);
}

TEST(ElementShadingTest, AFailingEvaluationLeavesTheHitAsItWas) {
    struct Failing : TestVaryingElement {
        FixedNumber* GetValue(FixedNumber* out, ShadingRequest* request,
                              ShadingShapePublic* shape) override {
            TestVaryingElement::GetValue(out, request, shape);
            // The second evaluation is the first one at a shifted point, so the failure strikes
            // while the hit is moved. The base call comes first because it does the counting.
            if (evaluations == 2) RaiseFailure(kTestShadingFailure, 0);
            return out;
        }
    } element;
    ShadingPoint point;
    point.hit.u = Fixed(0.75);
    point.hit.position.Set(Fixed(3), 0, 0);
    FixedVector3 bump;
    std::optional<CaughtFailure> failure =
        CatchFailure([&] { element.GetVector(&bump, &point.request, &point.shape); });
    EXPECT_EQ(failure ? failure->code : 0, kTestShadingFailure);
    EXPECT_EQ(point.hit.u, Fixed(0.75));
    ExpectVector(point.hit.position, Fixed(3), 0, 0);
}

TEST(ElementShadingTest, DataKindsFollowTheChannel) {
    // The kinds combine as bits: 1 is a value, 2 a colour, 4 a vector, and 3 means either of the
    // first two. Channels 2, 16 and 32 accept a value when the colour-only argument is false,
    // while 1 and 128 stay colour only. The combination 0x300, which is no single channel, falls
    // back to colour.
    struct Case {
        uint32_t channel;
        int32_t colourOnly;
        int32_t valueOrColour;
    } cases[] = {
        {1, 2, 2},  {2, 2, 3},  {4, 1, 1},   {8, 4, 4},     {16, 2, 3},
        {32, 2, 3}, {64, 1, 1}, {128, 2, 2}, {0x300, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        EXPECT_EQ(DataKindOfChannel(c.channel, true), c.colourOnly);
        EXPECT_EQ(DataKindOfChannel(c.channel, false), c.valueOrColour);
    }
}

}  // namespace
