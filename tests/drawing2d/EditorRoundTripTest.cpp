// A drawing as the editor uses it: built from the shape builders, drawn, clicked at device
// points, selected, moved, drawn again, and painted to a picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "drawing2d/ports/BezierShapes.h"
#include "tests/support/drawing2d/DeviceTestPort.h"
#include "tests/support/drawing2d/GdiTestPort.h"
#include "tests/support/drawing2d/PathBuildingTestPort.h"
#include "tests/support/drawing2d/ShapeTestSupport.h"
#include "winsys/gdi/PngWriter.h"

using test_support::Clicks;
using test_support::DeviceTestPort;
using test_support::GdiTestPort;
using test_support::P;
using test_support::PathBuildingTestPort;
using test_support::RecordingTestPort;

namespace {

// The editor's three questions, in its order.
constexpr int32_t kEditorFlags[] = {44, 2, 17};

TPaintStyle Filled(int32_t preset) {
    TPaintStyle style;
    style.hasFill = 1;
    style.fillColour.SetPreset(preset);
    style.hasStroke = 1;
    return style;
}

// A rectangle, an oval and a pie in a plain group; a ring as a compound path; a clipped
// square. Drawing units run 0 .. 100 on both axes.
void SendDrawing(TDrawingPort& port) {
    const TTransform2D identity;
    TShapeAttributes plain, compound, clipping;
    compound.type = TShapeAttributes::kCompoundPath;
    clipping.type = TShapeAttributes::kClippingGroup;
    port.BeginDrawing(TDrawingHeader());
    port.BeginGroup(plain);
    BezierRectangle(port, P(10, 10), P(40, 30), Filled(1), identity);
    BezierOval(port, P(50, 10), P(90, 40), Filled(2), identity);
    BezierArc(port, P(10, 50), P(40, 80), 0, kFixedHalfPi, 1, Filled(3), identity);
    port.EndGroup();
    port.BeginGroup(compound);
    BezierOval(port, P(50, 50), P(90, 90), Filled(4), identity);
    BezierOval(port, P(60, 60), P(80, 80), Filled(4), identity);
    port.EndGroup();
    port.BeginGroup(clipping);
    BezierRectangle(port, P(0, 90), P(20, 100), Filled(0), identity);
    BezierRectangle(port, P(5, 85), P(30, 95), Filled(6), identity);
    port.EndGroup();
    port.EndDrawing();
}

// The first answer to the editor's questions at a device point: the flags asked last and
// the hit.
struct EditorHit {
    int32_t flags = 0;
    ShapeHit hit;
};

EditorHit Click(T2DGroup& root, TDrawingPort& port, int16_t h, int16_t v) {
    EditorHit answer;
    const ShapeHitRecord record(h, v, port, nullptr);
    for (int32_t flags : kEditorFlags) {
        answer.flags = flags;
        // Each group of the drawing is asked deep, as the editor walks the top level.
        for (int32_t i = 1; i <= root.CountChildren(); ++i) {
            auto* group = static_cast<T2DGroup*>(root.ChildAt(i));
            const bool deep = group->GetAttributes().type == TShapeAttributes::kPlainGroup;
            if (group->HitTest(port, record, deep, flags, answer.hit)) return answer;
        }
    }
    answer.flags = 0;
    return answer;
}

}  // namespace

TEST(EditorRoundTrip, BuildClickSelectMoveAndPaint) {
    PathBuildingTestPort builder;
    SendDrawing(builder);
    T2DGroup& root = *builder.root;
    ASSERT_EQ(root.CountChildren(), 3);
    ASSERT_EQ(root.CountLeaves(), 7);
    T2DPath* rectangle = root.GetLeaf(1);
    T2DPath* oval = root.GetLeaf(2);
    EXPECT_TRUE(rectangle->IsClosed());
    EXPECT_TRUE(root.GetLeaf(3)->IsClosed());  // the pie

    // Drawn back, the tree sends the grammar it was built from.
    RecordingTestPort recorder;
    recorder.BeginDrawing(TDrawingHeader());
    root.DrawChildren(recorder);
    recorder.EndDrawing();
    EXPECT_TRUE(recorder.Faults().empty());
    RecordingTestPort original;
    SendDrawing(original);
    EXPECT_EQ(recorder.Names(), original.Names());

    // A device of 4 pixels per unit, its origin 20 pixels in and 420 down.
    DeviceTestPort screen(4.0, 20, 420);
    auto device = [&](double x, double y) {
        int16_t h, v;
        screen.DrawingToDevice(h, v, P(x, y));
        return std::pair<int16_t, int16_t>(h, v);
    };
    struct Case {
        const char* name;
        double x, y;     // where the click is, in drawing units
        int16_t dh, dv;  // and how far off, in pixels
        int32_t flags;
        int16_t part;
        const T2DShape* shape;
    };
    const Case cases[] = {
        {"the rectangle's corner", 40, 30, 2, -3, 44, kHitAnchor, rectangle},
        {"the oval's outline", 84.14, 35.61, 0, 3, 2, kHitOutline, oval},  // at 45 degrees
        {"inside the ring's bounds", 70, 70, 0, 0, 17, kHitGroupInside, root.ChildAt(2)},
        {"nothing", 45, 45, 0, 0, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        const auto [h, v] = device(c.x, c.y);
        const EditorHit answer = Click(root, screen, h + c.dh, v + c.dv);
        EXPECT_EQ(answer.flags, c.flags) << c.name;
        EXPECT_EQ(answer.hit.part, c.part) << c.name;
        EXPECT_EQ(answer.hit.shape, c.shape) << c.name;
        if (answer.hit.shape != nullptr)
            answer.hit.shape->Select(answer.hit.part, answer.hit, nullptr,
                                     Clicks(false, false).bytes);
    }
    // The corner is selected; the outline click selected the oval as a path; the ring's
    // group is selected.
    EXPECT_EQ(rectangle->CountSelectedPoints(), 1);
    EXPECT_TRUE(rectangle->GetPointAt(3)->selected);
    EXPECT_TRUE(oval->GetSelectedFlag());
    EXPECT_TRUE(root.ChildAt(2)->IsSelected());

    // Moving the selection, top-level group by group, takes the corner and the ring along,
    // nothing else.
    for (int32_t i = 1; i <= root.CountChildren(); ++i)
        root.ChildAt(i)->MoveSelectedPoints(P(5, 0).x, 0, true, false);
    recorder.Clear();
    root.DrawChildren(recorder);
    EXPECT_EQ(recorder.calls[3], (test_support::PortCall{"LineTo", {P(45, 30)}}));
    EXPECT_EQ(recorder.calls[4], (test_support::PortCall{"LineTo", {P(40, 10)}}));
    EXPECT_EQ(root.ChildAt(2)->GetBounds().minX, P(55, 0).x);
    EXPECT_EQ(oval->GetBounds().minX, P(50, 0).x);

    // Painted over GDI: the fills show where the shapes are.
    Canvas canvas(440, 440);
    GdiTestPort painter(canvas, 4.0, 20, 420);
    painter.BeginDrawing(TDrawingHeader());
    root.DrawChildren(painter);
    painter.EndDrawing();
    auto pixel = [&](double x, double y) {
        const auto [h, v] = device(x, y);
        return canvas.At(h, v);
    };
    EXPECT_EQ(pixel(20, 20), RGB(255, 0, 0));      // the rectangle
    EXPECT_EQ(pixel(70, 25), RGB(0, 255, 0));      // the oval
    EXPECT_EQ(pixel(60, 70), RGB(255, 255, 0));    // the ring, moved
    EXPECT_EQ(pixel(75, 70), RGB(255, 255, 255));  // its hole
    const std::string png =
        (std::filesystem::temp_directory_path() / "velmora-drawing-round-trip.png").string();
    ASSERT_TRUE(WriteDCPng(png.c_str(), canvas.dc()));
    EXPECT_GT(std::filesystem::file_size(png), 100u);
    std::remove(png.c_str());
}
