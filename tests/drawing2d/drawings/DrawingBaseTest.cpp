/*
 * Sends begin and end calls to a drawing and checks the tree of shapes they build. BeginDrawing
 * opens a root group, and the calls that follow must nest inside it; one made with no group open
 * fails and leaves the stored shapes alone. Ending a group moves its transform into the points
 * below it. Drawing the tree into a recording port turns it back into calls, which is how a copy
 * is compared with its source. Children and shapes are numbered from 1.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "drawing2d/drawings/TDrawingBase.h"
#include "drawing2d/shapes/T2DGroup.h"
#include "drawing2d/shapes/T2DPath.h"
#include "drawing2d/texts/T2DText.h"
#include "tests/support/drawing2d/GlyphTestServices.h"
#include "tests/support/drawing2d/RecordingTestPort.h"
#include "tests/support/drawing2d/ShapeTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"

using test_support::P;
using test_support::RecordingTestPort;

namespace {

TShapeAttributes Group(int32_t type, double h = 0, double v = 0) {
    TShapeAttributes attributes;
    attributes.type = type;
    const FixedVector2 t = P(h, v);
    attributes.transform.SetTranslation(&t);
    return attributes;
}

void Line(TDrawingPort& port, FixedVector2 from, FixedVector2 to) {
    port.BeginPath(from, TPaintStyle());
    port.LineTo(to);
    port.EndPath();
}

// A drawing with a translated group holding a compound path of two squares and a quadratic,
// a text, and a path at the root.
void SendSample(TDrawingPort& port) {
    TDrawingHeader header;
    const FixedVector2 shift = P(1, 2);
    // This shift belongs to the whole drawing and stays in the header, while the group's shift of
    // (10, 0) goes into the points. Different values let the copy test tell the two apart.
    header.transform.SetTranslation(&shift);
    header.maxH = 0x70000;
    port.BeginDrawing(header);
    port.BeginGroup(Group(0, 10, 0));
    // The group of type 1 holds two paths: a single line, and a quadratic that starts and ends at
    // (1, 1).
    port.BeginGroup(Group(1));
    Line(port, P(0, 0), P(4, 0));
    port.BeginPath(P(1, 1), TPaintStyle());
    port.QuadraticTo(P(2, 3), P(1, 1));
    port.EndPath();
    port.EndGroup();
    port.BeginText(TShapeAttributes(), TTextBox());
    port.BeginFontRun(TTextStyle(), TPaintStyle());
    port.BeginGlyph(TGlyphRecord());
    port.EndGlyph();
    port.EndFontRun();
    port.EndText();
    port.EndGroup();
    Line(port, P(0, 0), P(0, 5));
    port.EndDrawing();
}

class DrawingBase : public ::testing::Test {
protected:
    // Declared before the frame, so the glyph services exist before it is set up and are destroyed
    // after it.
    test_support::SquareGlyphServices services;
    CatchFrame frame;
};

TEST_F(DrawingBase, CallsOutOfOrderFailWith1013AndKeepTheShapes) {
    const std::vector<std::function<void(TDrawingBase&)>> calls = {
        [](TDrawingBase& d) { d.BeginGroup(TShapeAttributes()); },
        [](TDrawingBase& d) { d.BeginText(TShapeAttributes(), TTextBox()); },
        [](TDrawingBase& d) { d.BeginPath(P(0, 0), TPaintStyle()); },
        [](TDrawingBase& d) { d.LineTo(P(1, 1)); },
        [](TDrawingBase& d) { d.QuadraticTo(P(1, 1), P(2, 2)); },
        [](TDrawingBase& d) { d.CubicTo(P(1, 1), P(2, 2), P(3, 3)); },
        [](TDrawingBase& d) { d.EndPath(); },
        [](TDrawingBase& d) { d.BeginFontRun(TTextStyle(), TPaintStyle()); },
        [](TDrawingBase& d) { d.BeginGlyph(TGlyphRecord()); },
        [](TDrawingBase& d) { d.EndGlyph(); },
        [](TDrawingBase& d) { d.EndFontRun(); },
        [](TDrawingBase& d) { d.EndText(); },
        [](TDrawingBase& d) { d.EndGroup(); },
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        // A new drawing for each call keeps one failure from affecting the next check.
        TDrawingBase drawing;
        // Before any BeginDrawing, and after the root group was ended.
        EXPECT_EQ(RaisedCode([&] { calls[i](drawing); }), kFailDrawingOrder) << i;
        drawing.BeginDrawing(TDrawingHeader());
        Line(drawing, P(0, 0), P(1, 0));
        // Ends the root group that BeginDrawing opened. The line stored just before gives the
        // count below a shape to lose if a failing call discarded anything.
        drawing.EndGroup();
        EXPECT_EQ(RaisedCode([&] { calls[i](drawing); }), kFailDrawingOrder) << i;
        EXPECT_EQ(drawing.CountShapes(), 1) << i;
    }
}

TEST_F(DrawingBase, GroupTransformsAreBakedInAtEndGroup) {
    TDrawingBase drawing;
    drawing.BeginDrawing(TDrawingHeader());
    drawing.BeginGroup(Group(0, 10, 0));
    drawing.BeginGroup(Group(0, 0, 3));
    Line(drawing, P(0, 0), P(1, 0));
    drawing.EndGroup();
    drawing.EndGroup();
    drawing.EndDrawing();
    auto* outer = static_cast<T2DGroup*>(drawing.GetRoot()->ChildAt(1));
    // Once the points have moved, the group's own transform must be cleared, or drawing the tree
    // would shift them a second time.
    EXPECT_FALSE(outer->GetAttributes().transform.isTr);
    EXPECT_FALSE(static_cast<T2DGroup*>(outer->ChildAt(1))->GetAttributes().transform.isTr);
    T2DPath* path = drawing.GetShape(1);
    // The inner group ends first: (0, 0) becomes (0, 3), and the outer group then makes it (10,
    // 3).
    EXPECT_EQ(path->GetFirstPoint()->Position(), P(10, 3));
    EXPECT_EQ(path->GetLastPoint()->Position(), P(11, 3));
    // The rectangle lists both horizontal limits before the vertical ones. A level line has no
    // height, so the last two are equal.
    EXPECT_EQ(drawing.GetBounds(), (ShapeRect{P(10, 0).x, P(11, 0).x, P(0, 3).y, P(0, 3).y}));
}

TEST_F(DrawingBase, TwoDrawingsSentIntoOneAreAppended) {
    TDrawingBase drawing;
    for (double x : {1.0, 2.0}) {
        // On the second pass this keeps the root and the path already in it.
        drawing.BeginDrawing(TDrawingHeader());
        Line(drawing, P(x, 0), P(x, 1));
        drawing.EndDrawing();
    }
    ASSERT_EQ(drawing.GetRoot()->CountChildren(), 2);
    EXPECT_EQ(drawing.GetShape(2)->GetFirstPoint()->Position(), P(2, 0));
}

TEST_F(DrawingBase, AnEmptyPathIsKeptOpen) {
    TDrawingBase drawing;
    drawing.BeginDrawing(TDrawingHeader());
    TPaintStyle style;
    // The fill shows that a style asking for paint neither closes the path nor adds a segment to
    // it.
    style.hasFill = 1;
    drawing.BeginPath(P(3, 4), style);
    drawing.EndPath();
    ASSERT_EQ(drawing.CountShapes(), 1);
    EXPECT_EQ(drawing.GetShape(1)->CountSegments(), 0);
    EXPECT_FALSE(drawing.GetShape(1)->IsClosed());
    EXPECT_TRUE(drawing.GetLastPaintStyle().hasFill);
}

TEST_F(DrawingBase, ACopyDrawsTheSameTree) {
    TDrawingBase drawing;
    SendSample(drawing);
    std::unique_ptr<TDrawingBase> copy(drawing.Clone());
    RecordingTestPort original, copied;
    drawing.DrawInto(original);
    copy->DrawInto(copied);
    // Equal call lists alone would also pass if both were wrong in the same way, so the names are
    // checked against a written sequence too.
    EXPECT_EQ(copied.calls, original.calls);
    EXPECT_TRUE(copied.Faults().empty());
    EXPECT_EQ(copied.Names(),
              "BeginDrawing BeginGroup BeginGroup BeginPath LineTo EndPath BeginPath QuadraticTo "
              "EndPath EndGroup BeginText BeginFontRun BeginGlyph EndGlyph EndFontRun EndText "
              "EndGroup BeginPath LineTo EndPath EndDrawing");
    EXPECT_EQ(copy->GetHeader().transform.translation, P(1, 2));
    // The 7 units sent as maxH are not found in the copy, unlike the translation.
    EXPECT_EQ(copy->GetHeader().maxH, 0);
    // The group's shift went into the text's outline and the compound path's points.
    EXPECT_EQ(copy->GetShape(1)->GetFirstPoint()->Position(), P(10, 0));
    // Numbers run through the nested groups in tree order: 1 and 2 are the compound group's paths,
    // 3 is the text's outline and 4 is the path at the root.
    EXPECT_EQ(copy->GetShape(3)->GetFirstPoint()->Position(), P(10, 0));
    EXPECT_EQ(copy->CountShapes(), 4);
}

}  // namespace
