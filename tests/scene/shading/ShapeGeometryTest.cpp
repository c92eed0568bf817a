/*
 * Checks how a shape's placement and map rectangle follow changes to its box, and how its corners
 * are hit and its outline built and drawn. The two rectangles are separate: Offset moves both,
 * while SetBox carries the map along or leaves it, as its last argument says. A polygon's points
 * follow its box too. The drawing test passes a port that records calls, so pixel positions are
 * compared as text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "images/Image.h"
#include "images/TileCache.h"
#include "platform/ports/RGDPort.h"
#include "scene/shading/PolygonShape.h"
#include "tests/scene/shading/ShapeTestSupport.h"

namespace {

using namespace shape_test;

TEST(ShapeGeometryTest, SetBoxCarriesTheMapRectangleAlongAtItsScale) {
    TRectShape shape;
    ReadFields(shape, "{ bbox 1,1,2,2 mbox 0.5,0.5,3,3 }");
    shape.UpdateCache(nullptr);
    // The placement grows from 1 by 1 to 2 high and 1 wide. The map's corner keeps its distance of
    // -0.5, unscaled: 2 - 0.5 = 1.5 and 3 - 0.5 = 2.5. Its size of 2.5 is scaled to 5 high and 2.5
    // wide, which ends it at 6.5 and 5.
    shape.SetBox(Fixed(2), Fixed(3), Fixed(4), Fixed(4), false);
    ExpectRect(shape.GetPlacement(), Rect(2, 3, 4, 4));
    ExpectRect(shape.GetMapRect(), Rect(1.5, 2.5, 6.5, 5));
    EXPECT_TRUE(shape.IsCacheDirty());

    shape.SetBox(Fixed(0), Fixed(0), Fixed(1), Fixed(1), true);
    ExpectRect(shape.GetPlacement(), Rect(0, 0, 1, 1));
    ExpectRect(shape.GetMapRect(), Rect(1.5, 2.5, 6.5, 5));
}

TEST(ShapeGeometryTest, SetBoxFromAPlacementWithoutSizeKeepsTheMapsScale) {
    TRectShape shape;
    ReadFields(shape, "{ bbox 1,1,1,1 mbox 1,1,2,2 }");
    // The old placement has no size to divide by, so there is no ratio; the unit map rectangle
    // comes out 1 high and 3 wide, as large as the new box.
    shape.SetBox(Fixed(0), Fixed(0), Fixed(1), Fixed(3), false);
    ExpectRect(shape.GetMapRect(), Rect(0, 0, 1, 3));
}

TEST(ShapeGeometryTest, OffsetMovesTheMapRectangleByTheSameAmount) {
    TOvalShape shape;
    ReadFields(shape, "{ bbox 1,1,2,2 mbox 0,0,4,4 }");
    shape.Offset(UV(0.5, -0.25));
    ExpectRect(shape.GetPlacement(), Rect(0.75, 1.5, 1.75, 2.5));
    ExpectRect(shape.GetMapRect(), Rect(-0.25, 0.5, 3.75, 4.5));
}

TEST(ShapeGeometryTest, APolygonsPointsFollowItsBox) {
    TPolygonShape polygon;
    ReadFields(polygon, "{ p2 { st 0,0 s1 2,0 s1 0,2 } }");
    ExpectRect(polygon.GetPlacement(), Rect(0, 0, 2, 2));
    polygon.SetBox(Fixed(1), Fixed(1), Fixed(2), Fixed(3), false);
    ASSERT_EQ(polygon.GetPointCount(), 3);
    // Points are scaled from the old box to the new one: u goes from 0..2 to 1..3 and v from 0..2
    // to 1..2, so (0, 2) ends at (1, 2). GetPoint counts from 1, hence the i - 1 below.
    const FixedVector2 expected[] = {UV(1, 1), UV(3, 1), UV(1, 2)};
    for (int32_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(polygon.GetPoint(i).x, expected[i - 1].x) << i;
        EXPECT_EQ(polygon.GetPoint(i).y, expected[i - 1].y) << i;
    }
    FixedVector2 last{};
    ASSERT_TRUE(polygon.GetLastPoint(&last));
    EXPECT_EQ(last.y, Fixed(2));
}

TEST(ShapeGeometryTest, WrapIntoUVSpaceBringsThePlacementIntoOneRange) {
    struct Case {
        const char* name;
        ShadingUVRect placement;
        bool wraps;
        double extent;
        ShadingUVRect expected;
    };
    // Whole ranges are added or taken away: -2.5 + 3 = 0.5. A placement that passes the extent is
    // moved to start below the origin, as 0.75 to 1.25 becomes -0.25 to 0.25. One wider than the
    // range is cut to it, reversed edges are swapped, and an extent of 0 changes nothing.
    const Case cases[] = {
        {"inside already", Rect(0.25, 0.25, 0.5, 0.5), true, 1, Rect(0.25, 0.25, 0.5, 0.5)},
        {"one range up", Rect(1.25, 1.25, 1.5, 1.5), true, 1, Rect(0.25, 0.25, 0.5, 0.5)},
        {"three ranges down", Rect(-2.5, -2.5, -2.25, -2.25), true, 1, Rect(0.5, 0.5, 0.75, 0.75)},
        {"straddling the extent", Rect(0.75, 0.75, 1.25, 1.25), true, 1,
         Rect(-0.25, -0.25, 0.25, 0.25)},
        {"wider than the range", Rect(0, 0, 3, 3), true, 1, Rect(0, 0, 1, 1)},
        {"reversed", Rect(0.5, 0.5, 0.25, 0.25), true, 1, Rect(0.25, 0.25, 0.5, 0.5)},
        {"no wrapping", Rect(1.25, 1.25, 1.5, 1.5), false, 1, Rect(1.25, 1.25, 1.5, 1.5)},
        {"a space without range", Rect(5, 5, 6, 6), true, 0, Rect(5, 5, 6, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRectShape shape;
        Place(shape, c.placement);
        ShadingUVInfo space{};
        space.uExtent = space.vExtent = Fixed(c.extent);
        space.uWraps = space.vWraps = c.wraps ? 1 : 0;
        shape.WrapIntoUVSpace(space);
        ExpectRect(shape.GetPlacement(), c.expected);
    }
}

TEST(ShapeGeometryTest, HitHandleFindsTheCornerSquares) {
    struct Case {
        ShadingUVRect placement;
        FixedVector2 uv;
        int32_t handle;
    };
    const ShadingUVRect far = Rect(1000, 1000, 2000, 3000);
    const ShadingUVRect atOrigin = Rect(0, 0, 1000, 1000);
    // Handles 1 to 4 are the corners at least u and v, greatest u, greatest v, and both greatest.
    // For corner 1 at 1000, 1175 is in while 1176 and 825 are out. At the origin, u 15900 finds
    // handle 1 and 15800 does not, so high values count as lying just below 0.
    const Case cases[] = {
        {far, UV(1000, 1000), 1},  {far, UV(3000, 1000), 2},  {far, UV(1000, 2000), 3},
        {far, UV(3000, 2000), 4},  {far, UV(1175, 1175), 1},  {far, UV(825, 1000), 0},
        {far, UV(1000, 1176), 0},  {far, UV(2000, 1500), 0},  {atOrigin, UV(-170, 0), 1},
        {atOrigin, UV(15900, 0), 1}, {atOrigin, UV(15800, 0), 0}, {atOrigin, UV(1100, 1100), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.uv.x / 65536.0 << ", " << c.uv.y / 65536.0);
        TRectShape shape;
        Place(shape, c.placement);
        EXPECT_EQ(shape.HitHandle(c.uv), c.handle);
    }
}

TEST(ShapeGeometryTest, OutlinesOfEachKind) {
    TRectShape rect;
    Place(rect, Rect(0, 0, 1, 2));
    FixedVector2 points[TShadingShape::kMaxOutlinePoints];
    ASSERT_EQ(rect.GetOutline(points, TShadingShape::kMaxOutlinePoints), 5);
    EXPECT_EQ(points[2].x, Fixed(2));
    EXPECT_EQ(points[4].x, points[0].x);

    TOvalShape oval;
    Place(oval, Rect(0, 0, 2, 4));
    // The oval has 32 steps and a closing point. It starts at the greatest u, so a quarter turn,
    // point 8, is at the greatest v; the last point repeats the first exactly.
    ASSERT_EQ(oval.GetOutline(points, TShadingShape::kMaxOutlinePoints), 33);
    EXPECT_EQ(points[0].x, Fixed(4));
    EXPECT_EQ(points[0].y, Fixed(1));
    EXPECT_NEAR(points[8].x / 65536.0, 2, 1e-3);
    EXPECT_NEAR(points[8].y / 65536.0, 2, 1e-3);
    EXPECT_EQ(points[32].x, points[0].x);
    EXPECT_EQ(points[32].y, points[0].y);

    TPrimerShape primer;
    EXPECT_EQ(primer.GetOutline(points, TShadingShape::kMaxOutlinePoints), 0);
}

// Notes the outline operations it is asked for.
class OutlinePort : public RGDPort {
public:
    void FrameRect(const ShortRect& r) override { Note("rect", r); }
    void FrameOval(const ShortRect& r) override { Note("oval", r); }
    void MoveTo(int16_t h, int16_t v) override { Note("move", {v, h, v, h}); }
    void LineTo(int16_t h, int16_t v) override { Note("line", {v, h, v, h}); }

    std::vector<std::string> calls;

private:
    void Note(const char* what, const ShortRect& r) {
        calls.push_back(std::string(what) + " " + std::to_string(r.top) + "," +
                        std::to_string(r.left) + "," + std::to_string(r.bottom) + "," +
                        std::to_string(r.right));
    }
};

TEST(ShapeGeometryTest, OutlinesAreDrawnInPixelsOfTheImage) {
    TileCache cache(nullptr, "", 8, 8, 4096);
    auto* image = new TImage;
    image->Setup(&cache, 40, 20, {0xFFFF, 0xFFFF, 0xFFFF}, 8, 1);
    // 10 pixels a unit: the map rectangle (0, 0, 2, 4) covers the image.
    TRectShape rect;
    ReadFields(rect, "{ bbox 0,0,1,1 mbox 0,0,2,4 }");
    TOvalShape oval;
    ReadFields(oval, "{ bbox 0.5,1,1.5,2 mbox 0,0,2,4 }");
    TPolygonShape polygon;
    ReadFields(polygon, "{ p2 { st 0,0 s1 2,1 } mbox 0,0,2,4 }");
    TRectShape flat;
    ReadFields(flat, "{ mbox 1,0,1,4 }");
    OutlinePort port;
    rect.DrawOutline(&port, image);
    oval.DrawOutline(&port, image);
    polygon.DrawOutline(&port, image);
    flat.DrawOutline(&port, image);
    // Image rows run against v: v 0 is row 20 and v 1 is row 10, so the line ends at row 10,
    // column 20. The rectangle frames its map rectangle, not its one-unit box, while the oval
    // frames its placement. The flat map rectangle has no height to scale by, and its shape draws
    // nothing.
    EXPECT_EQ(port.calls, (std::vector<std::string>{"rect 0,0,20,40", "oval 5,10,15,20",
                                                    "move 20,0,20,0", "line 10,20,10,20"}));
}

}  // namespace
