// Compound paths: nesting by bounds decides the directions, and holes are bridged into
// their outer contours.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "drawing2d/geometry/CompoundPaths.h"
#include "drawing2d/ports/BezierShapes.h"
#include "tests/support/drawing2d/PathBuildingTestPort.h"
#include "tests/support/drawing2d/ShapeTestSupport.h"

using test_support::P;
using test_support::PathBuildingTestPort;
using test_support::Polyline;

namespace {

std::unique_ptr<T2DPath> Rect(double x0, double y0, double x1, double y1, bool ccw = true) {
    if (ccw) return Polyline({P(x0, y0), P(x1, y0), P(x1, y1), P(x0, y1), P(x0, y0)});
    return Polyline({P(x0, y0), P(x0, y1), P(x1, y1), P(x1, y0), P(x0, y0)});
}

std::unique_ptr<T2DGroup> Compound(std::vector<std::unique_ptr<T2DPath>> paths,
                                   int32_t type = TShapeAttributes::kCompoundPath) {
    auto group = std::make_unique<T2DGroup>();
    TShapeAttributes attributes;
    attributes.type = type;
    group->SetAttributes(attributes);
    for (auto& path : paths) group->AddShape(path.release());
    return group;
}

std::vector<std::unique_ptr<T2DPath>> Paths(std::unique_ptr<T2DPath> a, std::unique_ptr<T2DPath> b,
                                            std::unique_ptr<T2DPath> c = nullptr,
                                            std::unique_ptr<T2DPath> d = nullptr,
                                            std::unique_ptr<T2DPath> e = nullptr) {
    std::vector<std::unique_ptr<T2DPath>> paths;
    for (auto* p : {&a, &b, &c, &d, &e})
        if (*p) paths.push_back(std::move(*p));
    return paths;
}

std::vector<int32_t> Turnings(T2DGroup& group) {
    std::vector<int32_t> turnings;
    for (int32_t i = 1; i <= group.CountLeaves(); ++i)
        turnings.push_back(group.GetLeaf(i)->TurningNumber());
    return turnings;
}

// Owns the outlines a bridging appends.
struct Outlines {
    ~Outlines() {
        while (auto* shape = static_cast<T2DShape*>(list.PopLast())) delete shape;
    }
    T2DPath* At(int32_t i) const { return static_cast<T2DPath*>(list.At(i)); }
    PointerList list;
};

// Every segment starts on the point the one before it ends on, round to the first.
bool Chained(const T2DPath& path) {
    for (int32_t i = 1; i <= path.CountSegments(); ++i) {
        const T2DSegment* next = path.SegmentAtIndex(i % path.CountSegments() + 1);
        if (path.SegmentAtIndex(i)->GetEnd() != next->GetStart()) return false;
    }
    return true;
}

double Radius(const PathPoint* point, double centre) {
    return std::hypot(point->x / 65536.0 - centre, point->y / 65536.0 - centre);
}

}  // namespace

// Two letters with a hole each, holes listed first, and an island inside one hole: outer
// contours keep the direction, holes turn the other way, the island turns back.
TEST(CompoundPath, NestingAlternatesTheDirection) {
    auto group = Compound(Paths(Rect(2, 2, 8, 8), Rect(0, 0, 10, 10, false), Rect(22, 2, 28, 8),
                                Rect(20, 0, 30, 10), Rect(24, 4, 26, 6, false)));
    group->OrientPaths(false, true);
    EXPECT_EQ(Turnings(*group), (std::vector<int32_t>{-1, 1, -1, 1, 1}));
    for (int32_t i = 1; i <= 5; ++i) EXPECT_FALSE(group->GetLeaf(i)->IsReversed()) << i;

    // Without reversing, the flags carry the answer instead.
    auto flagged = Compound(Paths(Rect(0, 0, 10, 10), Rect(2, 2, 8, 8)));
    flagged->OrientPaths(false, false);
    EXPECT_EQ(Turnings(*flagged), (std::vector<int32_t>{1, 1}));
    EXPECT_FALSE(flagged->GetLeaf(1)->IsReversed());
    EXPECT_TRUE(flagged->GetLeaf(2)->IsReversed());
    EXPECT_TRUE(flagged->GetLeaf(1)->RunsForward());
    EXPECT_FALSE(flagged->GetLeaf(2)->RunsForward());
}

// Containment is strict on all four sides.
TEST(CompoundPath, TouchingBoundsAreNotInside) {
    struct Case {
        double x0, y0, x1, y1;
        int32_t turning;
    } cases[] = {
        {1, 2, 5, 8, -1}, {0, 2, 5, 8, 1}, {1, 2, 10, 8, 1}, {1, 0, 5, 8, 1}, {1, 2, 5, 10, 1},
    };
    for (const Case& c : cases) {
        auto group = Compound(Paths(Rect(0, 0, 10, 10), Rect(c.x0, c.y0, c.x1, c.y1)));
        group->OrientPaths(false, true);
        EXPECT_EQ(group->GetLeaf(2)->TurningNumber(), c.turning) << c.x0 << c.y0 << c.x1 << c.y1;
    }
}

TEST(CompoundPath, FindLargestInsideTakesTheLaterOfEqualAreas) {
    auto group = Compound(
        Paths(Rect(0, 0, 30, 30), Rect(1, 1, 5, 5), Rect(10, 10, 14, 14), Rect(-5, 0, 10, 8)));
    PointerList shapes, skip;
    for (int32_t i = 1; i <= 4; ++i) shapes.Append(group->ChildAt(i));
    T2DShape* outer = group->ChildAt(1);
    EXPECT_EQ(FindLargestInside(shapes, skip, nullptr), outer);
    EXPECT_EQ(FindLargestInside(shapes, skip, outer), group->ChildAt(3));
    skip.Append(group->ChildAt(3));
    EXPECT_EQ(FindLargestInside(shapes, skip, outer), group->ChildAt(2));
    skip.Append(group->ChildAt(2));
    EXPECT_EQ(FindLargestInside(shapes, skip, outer), nullptr);  // the fourth sticks out
    EXPECT_EQ(FindLargestInside(PointerList(), skip, nullptr), nullptr);
}

// A ring becomes one outline: the outer circle cut at P, a bridge to the inner circle,
// the inner circle's segments the other way round, and the bridge back.
TEST(CompoundPath, RingIsBridgedIntoOneOutline) {
    PathBuildingTestPort builder;
    TShapeAttributes compound;
    compound.type = TShapeAttributes::kCompoundPath;
    builder.BeginGroup(compound);
    BezierOval(builder, P(0, 0), P(40, 40), TPaintStyle(), TTransform2D());
    BezierOval(builder, P(10, 10), P(30, 30), TPaintStyle(), TTransform2D());
    builder.EndGroup();
    auto* ring = static_cast<T2DGroup*>(builder.root->ChildAt(1));

    Outlines out;
    ring->BridgeCompoundPaths(&out.list, false);
    ASSERT_EQ(out.list.Count(), 1);
    const T2DPath& outline = *out.At(1);
    ASSERT_EQ(outline.CountSegments(), 10);
    EXPECT_TRUE(outline.IsClosed());
    EXPECT_TRUE(Chained(outline));
    int32_t bridge = 0;
    for (int32_t i = 1; i <= 10 && bridge == 0; ++i)
        if (outline.SegmentAtIndex(i)->Kind() == T2DSegment::kLine) bridge = i;
    ASSERT_NE(bridge, 0);
    auto at = [&](int32_t k) { return outline.SegmentAtIndex((bridge - 1 + k) % 10 + 1); };
    const T2DSegment* there = at(0);
    const T2DSegment* back = at(5);
    EXPECT_EQ(back->Kind(), T2DSegment::kLine);
    EXPECT_NEAR(Radius(there->GetStart(), 20), 20, 1e-3);
    EXPECT_NEAR(Radius(there->GetEnd(), 20), 10, 1e-3);
    EXPECT_TRUE(back->GetStart()->SameXY(there->GetEnd()));
    EXPECT_TRUE(back->GetEnd()->SameXY(there->GetStart()));
    EXPECT_NE(back->GetEnd(), there->GetStart());  // copies of the two points
    double inner = 0;
    for (int32_t k = 1; k <= 4; ++k) {
        EXPECT_EQ(at(k)->Kind(), T2DSegment::kCubic);
        EXPECT_NEAR(Radius(at(k)->GetEnd(), 20), 10, 1e-3) << k;
        EXPECT_NEAR(Radius(at(k + 5)->GetEnd(), 20), 20, 1e-3) << k;
        const PathPoint *s = at(k)->GetStart(), *e = at(k)->GetEnd();
        inner += (s->x / 65536.0 - 20) * (e->y / 65536.0 - 20) -
                 (s->y / 65536.0 - 20) * (e->x / 65536.0 - 20);
    }
    EXPECT_LT(inner, 0);  // the hole runs clockwise
    // The group keeps its own paths.
    ASSERT_EQ(ring->CountLeaves(), 2);
    EXPECT_EQ(ring->GetLeaf(2)->CountSegments(), 4);
}

TEST(CompoundPath, IslandsBecomeOutlinesOfTheirOwn) {
    auto group = Compound(Paths(Rect(0, 0, 30, 30), Rect(5, 5, 25, 25), Rect(10, 10, 20, 20)));
    Outlines out;
    group->BridgeCompoundPaths(&out.list, false);
    // The island is found while its outer contour still gathers holes, so it comes first.
    ASSERT_EQ(out.list.Count(), 2);
    EXPECT_EQ(out.At(1)->CountSegments(), 4);
    EXPECT_EQ(out.At(1)->TurningNumber(), 1);
    EXPECT_EQ(out.At(2)->CountSegments(), 10);
}

// Every anchor of an astroid is a cusp, whose tangents turn back on each other: no bridge
// leaves it, and the hole inside is left out.
TEST(CompoundPath, AHoleThatSeesNoAnchorIsLeftOut) {
    auto astroid = std::make_unique<T2DPath>();
    const FixedVector2 anchors[] = {P(40, 20), P(20, 40), P(0, 20), P(20, 0)};
    auto halfway = [](FixedVector2 p) {
        return FixedVector2{(p.x + P(20, 20).x) / 2, (p.y + P(20, 20).y) / 2};
    };
    astroid->BeginPath(anchors[0]);
    for (int i = 0; i < 4; ++i) {
        const FixedVector2 a = anchors[i], b = anchors[(i + 1) % 4];
        astroid->AppendCubic(halfway(a), halfway(b), b);
    }
    astroid->FinishPath();
    ASSERT_TRUE(astroid->IsClosed());
    auto group = Compound(Paths(std::move(astroid), Rect(17, 17, 23, 23)));
    Outlines out;
    group->BridgeCompoundPaths(&out.list, false);
    ASSERT_EQ(out.list.Count(), 1);
    EXPECT_EQ(out.At(1)->CountSegments(), 4);
}

TEST(CompoundPath, PlainGroupsAndMissingListsAreLeftAlone) {
    auto plain =
        Compound(Paths(Rect(0, 0, 10, 10, false), Rect(2, 2, 8, 8)), TShapeAttributes::kPlainGroup);
    Outlines out;
    plain->BridgeCompoundPaths(&out.list, false);
    EXPECT_EQ(out.list.Count(), 0);
    EXPECT_EQ(Turnings(*plain), (std::vector<int32_t>{-1, 1}));
    auto compound = Compound(Paths(Rect(0, 0, 10, 10, false), Rect(2, 2, 8, 8)));
    compound->BridgeCompoundPaths(nullptr, false);
    EXPECT_EQ(Turnings(*compound), (std::vector<int32_t>{-1, 1}));
}
