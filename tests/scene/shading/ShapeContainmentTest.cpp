/*
 * Checks which UV positions a rectangle, oval or polygon covers, and the local position that is
 * handed back. Covers takes a shape, a shading point and a UV position; the point carries the UV
 * space number, the range and the wrap flags, so a test sets these first. Rect takes its edges as
 * least v, least u, greatest v, greatest u, whereas UV takes u first.
 */
#include <gtest/gtest.h>

#include "drawing2d/values/Transform2D.h"
#include "scene/shading/PolygonShape.h"
#include "tests/scene/shading/ShapeTestSupport.h"

namespace {

using namespace shape_test;

TEST(ShapeContainmentTest, RectanglesOpenAtTheLeastEdgesAndWrapAcrossTheOrigin) {
    struct Case {
        const char* name;
        ShadingUVRect placement;
        double origin, extent;
        bool wraps;
        FixedVector2 uv;
        bool covered;
        double localU, localV;
    };
    const ShadingUVRect square = Rect(0.25, 0.25, 0.75, 0.75);
    // Spans u from -0.2 to 0.3, so with wrapping on, part of it lies at the upper end of the
    // range. With an extent of 2, u 1.9 becomes 1.9 - 2 = -0.1 and is covered, while 1.7 becomes
    // -0.3 and falls short of -0.2.
    const ShadingUVRect straddling = Rect(0.25, -0.2, 0.75, 0.3);
    const Case cases[] = {
        {"inside", square, 0, 1, false, UV(0.5, 0.5), true, 0.5, 0.5},
        {"left edge", square, 0, 1, false, UV(0.25, 0.5), false, 0, 0},
        {"top edge", square, 0, 1, false, UV(0.5, 0.25), false, 0, 0},
        {"right edge", square, 0, 1, false, UV(0.75, 0.5), true, 0.75, 0.5},
        {"bottom edge", square, 0, 1, false, UV(0.5, 0.75), true, 0.5, 0.75},
        {"beyond the right", square, 0, 1, false, UV(0.76, 0.5), false, 0, 0},
        {"across the origin", straddling, 0, 2, true, UV(1.9, 0.5), true, -0.1, 0.5},
        {"above the origin", straddling, 0, 2, true, UV(0.1, 0.5), true, 0.1, 0.5},
        {"no wrapping", straddling, 0, 2, false, UV(1.9, 0.5), false, 0, 0},
        {"too far round", straddling, 0, 2, true, UV(1.7, 0.5), false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRectShape shape;
        Place(shape, c.placement);
        ShadingPoint point;
        point.uvInfo.uOrigin = Fixed(c.origin);
        point.uvInfo.uExtent = Fixed(c.extent);
        point.uvInfo.uWraps = c.wraps ? 1 : 0;
        FixedVector2 local{};
        EXPECT_EQ(Covers(shape, point, c.uv, &local), c.covered);
        if (c.covered) {
            EXPECT_NEAR(local.x / 65536.0, c.localU, 1e-4);
            EXPECT_EQ(local.y, Fixed(c.localV));
        }
    }
}

TEST(ShapeContainmentTest, WrapsInVAsInU) {
    TRectShape shape;
    Place(shape, Rect(-0.2, 0.25, 0.3, 0.75));
    ShadingPoint point;
    point.uvInfo.vExtent = Fixed(2);
    point.uvInfo.vWraps = 1;
    FixedVector2 local{};
    EXPECT_TRUE(Covers(shape, point, UV(0.5, 1.9), &local));
    EXPECT_NEAR(local.y / 65536.0, -0.1, 1e-4);
}

TEST(ShapeContainmentTest, OnlyTheShapesOwnUVSpaceAndEverythingWhenExpanded) {
    TRectShape shape;
    Place(shape, Rect(0.25, 0.25, 0.75, 0.75));
    ShadingPoint point;
    shape.SetUVSpace(1);
    EXPECT_FALSE(Covers(shape, point, UV(0.5, 0.5)));
    point.hit.uvSpace = 1;
    EXPECT_TRUE(Covers(shape, point, UV(0.5, 0.5)));
    shape.SetExpand(true);
    EXPECT_TRUE(Covers(shape, point, UV(0.9, 0.1)));
}

TEST(ShapeContainmentTest, ContainmentRestoresTheCoverageAnElementCleared) {
    TRectShape shape;
    Place(shape, Rect(0, 0, 1, 1));
    shape.SetOpacity(Fixed(0.75));
    // Stands for an element that hid the layer during an earlier shading; the next covering test
    // has to set coverage back to the opacity.
    shape.GetPublic()->coverage = 0;
    ShadingPoint point;
    ASSERT_TRUE(Covers(shape, point, UV(0.5, 0.5)));
    EXPECT_EQ(shape.GetCoverage(), Fixed(0.75));
}

TEST(ShapeContainmentTest, OvalsCoverTheInscribedEllipse) {
    // The circle has centre (1, 1) and radius 1. At (0.3, 0.3) the squared distance is 0.49 + 0.49
    // = 0.98, inside; at (0.25, 0.25) it is 1.125, outside. A distance of exactly 1, as at (2, 1),
    // is not covered, although a rectangle covers its right edge.
    const struct {
        FixedVector2 uv;
        bool covered;
    } cases[] = {
        {UV(1, 1), true},     {UV(0.3, 0.3), true},  {UV(0.25, 0.25), false},
        {UV(1.9, 1), true},   {UV(1.99, 1.99), false}, {UV(2, 1), false},
    };
    TOvalShape oval;
    Place(oval, Rect(0, 0, 2, 2));
    ShadingPoint point;
    point.uvInfo.uExtent = point.uvInfo.vExtent = Fixed(4);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.uv.x / 65536.0 << ", " << c.uv.y / 65536.0);
        EXPECT_EQ(Covers(oval, point, c.uv), c.covered);
    }
}

TEST(ShapeContainmentTest, AnOvalWithoutHeightCoversNothing) {
    TOvalShape oval;
    Place(oval, Rect(1, 0, 1, 2));
    EXPECT_FALSE(oval.Contains(UV(1, 1)));
    EXPECT_FALSE(oval.Contains(UV(0.5, 1)));
}

TEST(ShapeContainmentTest, PolygonsCountCrossingsOfTheirEdgesOnly) {
    struct Case {
        const char* name;
        std::vector<FixedVector2> outline;
        FixedVector2 uv;
        bool covered;
    };
    // Counting crossings towards smaller u gives the expected values: for (0.5, 0.5) the closed
    // outline is crossed once, at u 0, while the open one lacks that edge and is not crossed. The
    // two-point line is crossed once, at u 0.5, yet covers nothing.
    const std::vector<FixedVector2> open = {UV(0, 0), UV(2, 0), UV(0, 2)};
    std::vector<FixedVector2> closed = open;
    closed.push_back(UV(0, 0));
    // At v 0.25 the edges left of u 1 lie at u 0 and 0.25; two crossings are even, so the position
    // is outside. In the left lobe just the edge at u 0 is crossed.
    const std::vector<FixedVector2> bow = {UV(0, 0), UV(2, 2), UV(2, 0), UV(0, 2), UV(0, 0)};
    const Case cases[] = {
        {"closed, inside", closed, UV(0.5, 0.5), true},
        {"closed, beyond the slope", closed, UV(1.5, 1.5), false},
        {"closed, on a vertex row", closed, UV(0.5, 2), false},
        {"open: the missing edge counts nothing", open, UV(0.5, 0.5), false},
        {"two points", {UV(0, 0), UV(2, 2)}, UV(1.5, 0.5), false},
        {"crossed outline, left lobe", bow, UV(0.25, 1), true},
        {"crossed outline, centre column", bow, UV(1, 0.25), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPolygonShape polygon;
        ReadFields(polygon, "{ p2 { } }");
        for (const FixedVector2& p : c.outline) polygon.AddPoint(p.x, p.y);
        ShadingPoint point;
        point.uvInfo.uExtent = point.uvInfo.vExtent = Fixed(4);
        EXPECT_EQ(Covers(polygon, point, c.uv), c.covered);
    }
}

TEST(ShapeContainmentTest, AMirroringTransformIsUndoneBeforeTheTest) {
    TRectShape shape;
    // The transform maps u to 2 - u. Position 1.75 goes back to 0.25, within the box's 0 to 0.5;
    // 0.25 goes back to 1.75 and 1.25 to 0.75, both outside. Without the transform the first two
    // results would be swapped.
    ReadFields(shape, "{ bbox 0,0,1,0.5 trns -1,0,0,1,2,0 }");
    ASSERT_NE(shape.GetTransform(), nullptr);
    EXPECT_TRUE(shape.GetTransform()->isTr);
    EXPECT_TRUE(shape.GetTransform()->isRo);
    ShadingPoint point;
    point.uvInfo.uExtent = Fixed(4);
    FixedVector2 local{};
    EXPECT_TRUE(Covers(shape, point, UV(1.75, 0.5), &local));
    EXPECT_EQ(local.x, Fixed(0.25));
    EXPECT_FALSE(Covers(shape, point, UV(0.25, 0.5)));
    EXPECT_FALSE(Covers(shape, point, UV(1.25, 0.5)));
}

TEST(ShapeContainmentTest, ATranslationOnlyTransformHasNoLinearPart) {
    TRectShape shape;
    // The offset alone sets isTr; isRo stays clear because the linear part is the identity.
    ReadFields(shape, "{ trns 1,0,0,1,0.5,0 }");
    ASSERT_NE(shape.GetTransform(), nullptr);
    EXPECT_TRUE(shape.GetTransform()->isTr);
    EXPECT_FALSE(shape.GetTransform()->isRo);
    TRectShape identity;
    ReadFields(identity, "{ trns 1,0,0,1,0,0 }");
    EXPECT_FALSE(identity.GetTransform()->isTr);
}

}  // namespace
