/*
 * Covers the two ends of the drawing port interface. The base port accepts calls in any order,
 * ignores them, and only converts between device and drawing coordinates. The recording port notes
 * each call and reports a fault when groups, paths and hit tests are not properly nested and
 * closed, so other tests can rely on it to check what a shape sends.
 */
#include <gtest/gtest.h>

#include "tests/support/drawing2d/RecordingTestPort.h"

using test_support::RecordingTestPort;

TEST(DrawingPort, TheBasePortDoesNothing) {
    TDrawingPort port;
    const FixedVector2 p{1, 2};
    // Out of order on purpose: the base checks nothing.
    port.EndPath();
    port.LineTo(p);
    port.EndGroup();
    port.BeginHitTest(1, 1);
    EXPECT_FALSE(port.EndHitTest());
    EXPECT_FALSE(port.SupportsPaintKind(TDrawingPort::kGradientFills));
    EXPECT_FALSE(port.SupportsPaintKind(TDrawingPort::kPatternFills));

    FixedVector2 drawing;
    // Device coordinates are whole pixels and drawing coordinates 16.16, so without any scale or
    // origin one pixel is 0x10000.
    port.DeviceToDrawing(drawing, 3, -2);
    EXPECT_EQ(drawing.x, 3 * 0x10000);
    EXPECT_EQ(drawing.y, -2 * 0x10000);
    int16_t h, v;
    // Fractions are rounded down, not towards zero: -0.5 becomes -1, where truncation would give
    // 0.
    port.DrawingToDevice(h, v, FixedVector2{0x2C000, -0x8000});  // 2.75, -0.5
    EXPECT_EQ(h, 2);
    EXPECT_EQ(v, -1);
}

TEST(DrawingPort, RecordingPortChecksTheGrammar) {
    const TShapeAttributes attributes;
    const TPaintStyle style;
    const FixedVector2 p{0, 0};
    struct Case {
        const char* name;
        void (*send)(TDrawingPort&, const TShapeAttributes&, const TPaintStyle&,
                     const FixedVector2&);
        bool inOrder;
    };
    // The lambdas capture nothing, which lets them convert to plain function pointers; what they
    // need comes in as parameters.
    const Case cases[] = {
        {"empty path and group",
         [](TDrawingPort& port, const TShapeAttributes& a, const TPaintStyle& s,
            const FixedVector2& p) {
             port.BeginUpdate(p, p);
             port.BeginDrawing(TDrawingHeader());
             port.BeginGroup(a);
             port.EndGroup();
             port.BeginPath(p, s);
             port.EndPath();
             port.DrawHandle(p, HandleMark());
             port.EndDrawing();
         },
         true},
        {"segment outside a path",
         [](TDrawingPort& port, const TShapeAttributes&, const TPaintStyle&,
            const FixedVector2& p) { port.LineTo(p); },
         false},
        {"group closed as a path",
         [](TDrawingPort& port, const TShapeAttributes& a, const TPaintStyle&,
            const FixedVector2&) {
             port.BeginGroup(a);
             port.EndPath();
         },
         false},
        {"path inside a path",
         [](TDrawingPort& port, const TShapeAttributes&, const TPaintStyle& s,
            const FixedVector2& p) {
             port.BeginPath(p, s);
             // The begins and ends balance, so a port that merely counted them would miss this.
             // The second begin is the fault.
             port.BeginPath(p, s);
             port.EndPath();
             port.EndPath();
         },
         false},
        {"hit test never ended",
         [](TDrawingPort& port, const TShapeAttributes&, const TPaintStyle&, const FixedVector2&) {
             port.BeginHitTest(0, 0);
         },
         false},
    };
    for (const Case& c : cases) {
        // A new port for each case keeps an open path or a fault from carrying over. Faults is
        // asked after the last call, so something left open counts too.
        RecordingTestPort port;
        c.send(port, attributes, style, p);
        EXPECT_EQ(port.Faults().empty(), c.inOrder) << c.name << ": " << port.Names();
    }
}
