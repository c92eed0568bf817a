/*
 * Checks that drawing calls stored by a recording port come back in order, and that its bounds and
 * completeness are right along the way. Each test feeds a TRecordingPort directly; where the
 * output matters, it is then replayed into a RecordingTestPort, whose call list is compared. Begin
 * and end calls have to be paired, since an open path leaves the recording incomplete.
 */
#include <gtest/gtest.h>

#include "drawing2d/ports/TRecordingPort.h"
#include "drawing2d/text/GlyphRecord.h"
#include "drawing2d/text/TextStyle.h"
#include "tests/support/drawing2d/RecordingTestPort.h"
#include "tests/support/drawing2d/ShapeTestSupport.h"

using test_support::P;
using test_support::PortCall;
using test_support::RecordingTestPort;

namespace {

TShapeAttributes Translated(double h, double v) {
    TShapeAttributes attributes;
    const FixedVector2 t = P(h, v);
    attributes.transform.SetTranslation(&t);
    return attributes;
}

TEST(RecordingPort, StartsCompleteWithInvertedBounds) {
    TRecordingPort recording;
    EXPECT_TRUE(recording.IsComplete());
    // The minimum starts at the largest value and the maximum at the smallest, so the first point
    // recorded can replace both without a special case for an empty recording.
    EXPECT_EQ(recording.GetBoundsMin(), (FixedVector2{kFixedMax, kFixedMax}));
    EXPECT_EQ(recording.GetBoundsMax(), (FixedVector2{kFixedMin, kFixedMin}));
}

TEST(RecordingPort, BoundsFollowGroupTransformsAndTheReplayIsUnchanged) {
    TRecordingPort recording;
    recording.BeginGroup(Translated(5, 0));
    recording.BeginPath(P(0, 0), TPaintStyle());
    EXPECT_FALSE(recording.IsComplete());
    recording.LineTo(P(1, 1));
    recording.EndPath();
    recording.EndGroup();
    // Outside the group the transform no longer counts.
    recording.BeginPath(P(-1, 0), TPaintStyle());
    recording.EndPath();
    EXPECT_TRUE(recording.IsComplete());
    // Shifted by 5, the first path covers (5, 0) to (6, 1); the second adds (-1, 0) as it stands.
    // Had the shift outlived its group, that point would have counted as (4, 0).
    EXPECT_EQ(recording.GetBoundsMin(), P(-1, 0));
    EXPECT_EQ(recording.GetBoundsMax(), P(6, 1));

    RecordingTestPort port;
    recording.Replay(port);
    // The points come back as they were given, (1, 1) and not (6, 1): the shift affects the bounds
    // but is not worked into the replayed coordinates.
    EXPECT_EQ(port.calls, (std::vector<PortCall>{{"BeginGroup", {}},
                                                 {"BeginPath", {P(0, 0)}},
                                                 {"LineTo", {P(1, 1)}},
                                                 {"EndPath", {}},
                                                 {"EndGroup", {}},
                                                 {"BeginPath", {P(-1, 0)}},
                                                 {"EndPath", {}}}));
}

TEST(RecordingPort, ControlPointsWidenTheBounds) {
    TRecordingPort recording;
    recording.BeginPath(P(0, 0), TPaintStyle());
    recording.CubicTo(P(2, 9), P(-3, 4), P(1, 0));
    recording.QuadraticTo(P(0, -7), P(0, 0));
    recording.EndPath();
    // Each limit here comes from a control point: -3 and 9 from the cubic, -7 from the quadratic.
    // The bounds may therefore be larger than the curves themselves, but never cut them off.
    EXPECT_EQ(recording.GetBoundsMin(), P(-3, -7));
    EXPECT_EQ(recording.GetBoundsMax(), P(2, 9));
}

TEST(RecordingPort, ReplaysTransformedInsideAPlainGroupOfTypeThree) {
    TRecordingPort recording;
    recording.BeginPath(P(0, 0), TPaintStyle());
    recording.LineTo(P(1, 0));
    recording.EndPath();
    RecordingTestPort port;
    recording.ReplayTransformed(port, Translated(3, 0).transform);
    EXPECT_EQ(port.Names(), "BeginGroup BeginPath LineTo EndPath EndGroup");
    EXPECT_EQ(port.calls.front().value, 3);
}

TEST(RecordingPort, IgnoresFeedbackTextAndDefinitions) {
    TRecordingPort recording;
    recording.DrawHandle(P(1, 1), HandleMark());
    recording.DrawLine(P(0, 0), P(1, 1));
    recording.BeginText(TShapeAttributes(), TTextBox());
    recording.BeginFontRun(TTextStyle(), TPaintStyle());
    recording.BeginGlyph(TGlyphRecord());
    recording.EndGlyph();
    recording.EndFontRun();
    recording.EndText();
    recording.BeginGradient(TGradient());
    recording.AddGradientStop(TGradientStop());
    recording.EndGradient();
    recording.BeginPattern(TPattern());
    recording.EndPattern();
    RecordingTestPort port;
    recording.Replay(port);
    // Even the calls nested in text, gradients and patterns leave no trace, and their begin calls
    // leave nothing open.
    EXPECT_TRUE(port.calls.empty());
    EXPECT_TRUE(recording.IsComplete());
}

}  // namespace
