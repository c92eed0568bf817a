#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "drawing2d/ports/TPaintExpandingPort.h"
#include "tests/support/drawing2d/ColorTestSupport.h"
#include "tests/support/drawing2d/RecordingTestPort.h"
#include "tests/support/drawing2d/ShapeTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"

using test_support::Components;
using test_support::Of;
using test_support::P;
using test_support::Rgb;

namespace {

constexpr int32_t kOne = 0x10000;

// What a plain-colour painter receives: every path painted (not the recorded ones, which
// come back as the clip outline of their expansion) and every group opened.
class PaintLog : public TPaintExpandingPort {
public:
    struct Painted {
        FixedVector2 start;
        TPaintStyle style;
    };

    bool SupportsPaintKind(int32_t kind) override { return kind == kGradientFills && ownGradients; }
    void BeginGroup(const TShapeAttributes& attributes) override {
        TPaintExpandingPort::BeginGroup(attributes);
        if (IsRecording()) return;
        groupTypes.push_back(attributes.type);
        groupShifts.push_back(attributes.transform.translation);
    }
    void BeginPath(const FixedVector2& start, const TPaintStyle& style) override {
        TPaintExpandingPort::BeginPath(start, style);
        if (!IsRecording()) paths.push_back({start, style});
    }

    bool ownGradients = false;
    std::vector<int32_t> groupTypes;
    std::vector<FixedVector2> groupShifts;
    std::vector<Painted> paths;
};

TGradientStop Stop(const ColorValue& colour) {
    TGradientStop stop;
    stop.colour = colour;
    return stop;
}

void DefineGradient(TDrawingPort& port, const char* name, int32_t type,
                    const std::vector<ColorValue>& colours) {
    TGradient gradient;
    gradient.name.AssignNulTerminated(name);
    gradient.type = type;
    port.BeginGradient(gradient);
    for (const ColorValue& colour : colours) port.AddGradientStop(Stop(colour));
    port.EndGradient();
}

// A reference along h from the origin over the length, of the type named.
TPaintStyle GradientStyle(const char* name, int32_t type, double length) {
    TPaintStyle style;
    style.hasFill = 1;
    style.gradient.name.AssignNulTerminated(name);
    style.gradient.type = type;
    style.gradient.length = static_cast<int32_t>(length * kOne);
    return style;
}

void Rectangle(TDrawingPort& port, double x0, double y0, double x1, double y1,
               const TPaintStyle& style) {
    port.BeginPath(P(x0, y0), style);
    port.LineTo(P(x1, y0));
    port.LineTo(P(x1, y1));
    port.LineTo(P(x0, y1));
    port.LineTo(P(x0, y0));
    port.EndPath();
}

std::vector<ColorValue> Ramp(int32_t stops) {
    std::vector<ColorValue> colours;
    for (int32_t i = 0; i < stops; ++i) colours.push_back(Rgb(i * kOne / stops, 0, kOne));
    return colours;
}

TEST(PaintExpandingPort, BandsAreSixteenPerStopWithinTheirLimit) {
    EXPECT_EQ(TPaintExpandingPort::CountBands(1), 16);
    EXPECT_EQ(TPaintExpandingPort::CountBands(2), 32);
    // 16 x 2048 no longer fits 16 bits.
    EXPECT_EQ(TPaintExpandingPort::CountBands(2048), 32767);
}

TEST(PaintExpandingPort, ALinearGradientIsAClipGroupOfBandsAndOuterBands) {
    for (int32_t stops : {1, 2, 3}) {
        PaintLog port;
        DefineGradient(port, "ramp", 1, Ramp(stops));
        Rectangle(port, 0, 0, 100, 10, GradientStyle("ramp", 1, 100));
        // The clip group, then the group of the gradient's transform.
        EXPECT_EQ(port.groupTypes, (std::vector<int32_t>{2, 0})) << stops;
        // The outline, the band below 0 (the box is widened by a sixteenth), the bands,
        // the band above 1.0.
        ASSERT_EQ(port.paths.size(), static_cast<size_t>(1 + 1 + 16 * stops + 1)) << stops;
        EXPECT_EQ(port.paths[0].start, P(0, 0));
        EXPECT_EQ(port.paths[1].start.x, P(-6.25, 0).x);
        EXPECT_EQ(Of(port.paths[1].style.fillColour), Of(Ramp(stops).front()));
        EXPECT_EQ(Of(port.paths.back().style.fillColour), Of(Ramp(stops).back()));
        for (size_t i = 1; i < port.paths.size(); ++i) {
            EXPECT_TRUE(port.paths[i].style.hasFill);
            EXPECT_FALSE(port.paths[i].style.hasStroke);
            EXPECT_EQ(port.paths[i].style.gradient.name.GetByteLength(), 0);
        }
    }
}

TEST(PaintExpandingPort, OnlyTheBandsOverThePathAreDrawn) {
    PaintLog port;
    DefineGradient(port, "ramp", 1, {Rgb(0, 0, 0), Rgb(kOne, kOne, kOne)});
    // Widened by a sixteenth the box runs from u 0.257 to 0.493: bands 8 to 15 of 32.
    Rectangle(port, 27, 0, 48, 10, GradientStyle("ramp", 1, 100));
    ASSERT_EQ(port.paths.size(), 1u + 8u);
    EXPECT_EQ(port.paths[1].start.x, P(25, 0).x);
    EXPECT_EQ(port.paths.back().start.x, P(46.875, 0).x);
    // The blend at the middle of band 8 (0.265625).
    ColorValue expected;
    const FixedNumber t = 0x4400;
    const ColorValue black = Rgb(0, 0, 0), white = Rgb(kOne, kOne, kOne);
    ColorValue::Interpolate(&expected, &t, &black, &white);
    EXPECT_EQ(Of(port.paths[1].style.fillColour), Of(expected));
}

TEST(PaintExpandingPort, RadialDiscsGoFromTheOutsideIn) {
    PaintLog port;
    DefineGradient(port, "disc", 2, Ramp(3));
    Rectangle(port, -10, -10, 10, 10, GradientStyle("disc", 2, 48));
    // The outline, the whole area in the colour at 1.0, then 48 discs.
    ASSERT_EQ(port.paths.size(), 1u + 1u + 48u);
    EXPECT_EQ(Of(port.paths[1].style.fillColour), Of(Ramp(3).back()));
    for (int32_t i = 0; i < 48; ++i) {
        // A disc starts at the middle of its minimum h side.
        EXPECT_EQ(port.paths[2 + i].start, P(-(47 - i), 0)) << i;
    }
    EXPECT_EQ(Of(port.paths[2].style.fillColour), Of(Ramp(3).back()));
}

TEST(PaintExpandingPort, ADefinitionOfTypeZeroTakesTheReferencesType) {
    struct Case {
        int32_t definitionType, referenceType;
        size_t paths;
    };
    // Radial: outline, area and 16 discs; linear: outline and 16 bands with the outer two.
    for (const Case& c : {Case{0, 2, 18}, Case{1, 2, 19}, Case{2, 1, 18}, Case{0, 5, 1}}) {
        PaintLog port;
        DefineGradient(port, "g", c.definitionType, {Rgb(kOne, 0, 0)});
        Rectangle(port, 0, 0, 10, 10, GradientStyle("g", c.referenceType, 10));
        EXPECT_EQ(port.paths.size(), c.paths) << c.definitionType << " " << c.referenceType;
    }
}

TEST(PaintExpandingPort, TheLastOfEqualNamesWinsAndStylesReturnToDefault) {
    PaintLog port;
    DefineGradient(port, "g", 1, {Rgb(kOne, 0, 0)});
    DefineGradient(port, "g", 1, {Rgb(0, kOne, 0)});
    Rectangle(port, 0, 0, 10, 10, GradientStyle("g", 1, 10));
    EXPECT_EQ(Of(port.paths[1].style.fillColour), Of(Rgb(0, kOne, 0)));
    // A plain path afterwards is painted as it comes.
    port.paths.clear();
    Rectangle(port, 0, 0, 1, 1, TPaintStyle());
    EXPECT_EQ(port.paths.size(), 1u);
}

TEST(PaintExpandingPort, AGroupWithAGradientIsRecordedWhole) {
    PaintLog port;
    DefineGradient(port, "g", 1, {Rgb(kOne, 0, 0)});
    TShapeAttributes attributes;
    attributes.style = GradientStyle("g", 1, 10);
    port.BeginGroup(attributes);
    Rectangle(port, 0, 0, 10, 10, GradientStyle("g", 1, 10));
    Rectangle(port, 0, 0, 5, 5, TPaintStyle());
    EXPECT_TRUE(port.paths.empty());
    port.EndGroup();
    // The clip group, the recorded group replayed, the gradient's group.
    EXPECT_EQ(port.groupTypes, (std::vector<int32_t>{2, 0, 0}));
    EXPECT_EQ(port.paths.size(), 2u + 18u);
}

TEST(PaintExpandingPort, APortThatPaintsGradientsGetsThemUnexpanded) {
    PaintLog port;
    port.ownGradients = true;
    DefineGradient(port, "g", 1, {Rgb(kOne, 0, 0)});
    Rectangle(port, 0, 0, 10, 10, GradientStyle("g", 1, 10));
    ASSERT_EQ(port.paths.size(), 1u);
    EXPECT_EQ(port.paths[0].style.gradient.name.GetByteLength(), 1);
    EXPECT_TRUE(port.groupTypes.empty());
}

void DefinePattern(TDrawingPort& port, double size, bool withTile) {
    TPattern pattern;
    pattern.name.AssignNulTerminated("tiles");
    pattern.tileMinimum = P(0, 0);
    pattern.tileMaximum = P(size, size);
    port.BeginPattern(pattern);
    if (withTile) Rectangle(port, 0, 0, 1, 1, TPaintStyle());
    port.EndPattern();
}

TPaintStyle PatternStyle() {
    TPaintStyle style;
    style.pattern.name.AssignNulTerminated("tiles");
    return style;
}

TEST(PaintExpandingPort, APatternCoversItsAreaWithAGridOfTiles) {
    PaintLog port;
    DefinePattern(port, 10, true);
    EXPECT_TRUE(port.paths.empty());  // the tile is only recorded
    Rectangle(port, 0, 0, 25, 5, PatternStyle());
    std::set<std::pair<int32_t, int32_t>> tiles;
    for (size_t i = 0; i < port.groupTypes.size(); ++i)
        if (port.groupTypes[i] == 3) tiles.insert({port.groupShifts[i].x, port.groupShifts[i].y});
    std::set<std::pair<int32_t, int32_t>> expected;
    for (int32_t x : {-10, 0, 10, 20, 30})
        for (int32_t y : {-10, 0, 10}) expected.insert({x * kOne, y * kOne});
    EXPECT_EQ(tiles, expected);
    EXPECT_EQ(port.paths.size(), 1u + 15u);
}

TEST(PaintExpandingPort, DegenerateFillsEnd) {
    {
        // A radial length whose step rounds to nothing.
        PaintLog port;
        DefineGradient(port, "g", 2, {Rgb(kOne, 0, 0)});
        TPaintStyle style = GradientStyle("g", 2, 0);
        style.gradient.length = 1;
        Rectangle(port, 0, 0, 10, 10, style);
        EXPECT_EQ(port.paths.size(), 3u);
    }
    {
        // A tile of no size tiles nothing.
        PaintLog port;
        DefinePattern(port, 0, true);
        Rectangle(port, 0, 0, 25, 5, PatternStyle());
        EXPECT_EQ(port.paths.size(), 1u);
    }
    {
        // 2048 stops: 32767 bands two units wide, of which those over the path (u up to
        // 0.010625) are drawn, after the outline and the band below 0.
        PaintLog port;
        DefineGradient(port, "g", 1, Ramp(2048));
        Rectangle(port, 0, 0, 10, 10, GradientStyle("g", 1, 1000));
        EXPECT_NEAR(static_cast<double>(port.paths.size()), 2 + 348, 2);
    }
}

TEST(PaintExpandingPort, InconsistentCallsFailWithMinusOne) {
    using Calls = void (*)(PaintLog&);
    const Calls cases[] = {
        [](PaintLog& p) {
            p.BeginGradient(TGradient());
            p.BeginGradient(TGradient());
        },
        [](PaintLog& p) { p.AddGradientStop(TGradientStop()); },
        [](PaintLog& p) { p.EndGradient(); },
        [](PaintLog& p) {
            p.BeginPattern(TPattern());
            p.BeginPattern(TPattern());
        },
        [](PaintLog& p) {
            p.BeginPath(P(0, 0), GradientStyle("g", 1, 1));
            p.BeginPattern(TPattern());
        },
        [](PaintLog& p) { p.EndPattern(); },
        // An element needing expansion inside a pattern tile.
        [](PaintLog& p) {
            p.BeginPattern(TPattern());
            p.BeginPath(P(0, 0), GradientStyle("g", 1, 1));
        },
        // No gradient defined; no pattern of that name; a gradient without stops.
        [](PaintLog& p) { Rectangle(p, 0, 0, 1, 1, GradientStyle("g", 1, 1)); },
        [](PaintLog& p) { Rectangle(p, 0, 0, 1, 1, PatternStyle()); },
        [](PaintLog& p) {
            DefineGradient(p, "g", 1, {});
            Rectangle(p, 0, 0, 1, 1, GradientStyle("g", 1, 1));
        },
        [](PaintLog& p) {
            DefineGradient(p, "other", 1, {Rgb(0, 0, 0)});
            Rectangle(p, 0, 0, 1, 1, GradientStyle("g", 1, 1));
        },
    };
    int index = 0;
    for (Calls calls : cases) {
        PaintLog port;
        EXPECT_EQ(RaisedCode([&] { calls(port); }), kFailGeneral) << index;
        // Nothing of a failed expansion was sent.
        EXPECT_TRUE(port.groupTypes.empty()) << index;
        ++index;
    }
}

}  // namespace
