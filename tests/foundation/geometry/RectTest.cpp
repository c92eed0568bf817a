#include <gtest/gtest.h>

#include <ostream>

#include "foundation/geometry/LongRect.h"
#include "foundation/geometry/ShortRect.h"

static void PrintTo(const ShortRect& r, std::ostream* os) {
    *os << "(" << r.top << ", " << r.left << ", " << r.bottom << ", " << r.right << ")";
}
static void PrintTo(const LongRect& r, std::ostream* os) {
    *os << "(" << r.top << ", " << r.left << ", " << r.bottom << ", " << r.right << ")";
}
static void PrintTo(const ShortPoint& p, std::ostream* os) {
    *os << "h" << p.h << " v" << p.v;
}
static void PrintTo(const LongPoint& p, std::ostream* os) {
    *os << "v" << p.v << " h" << p.h;
}

TEST(ShortRect, PointTestsAreHalfOpen) {
    ShortRect r{10, 20, 30, 40};
    struct Case {
        ShortPoint point;
        bool inside;
    };
    for (Case c : {Case{{20, 10}, true},
                   {{39, 29}, true},
                   {{40, 10}, false},
                   {{20, 30}, false},
                   {{19, 15}, false},
                   {{25, 9}, false}}) {
        EXPECT_EQ(r.ContainsPoint(c.point), c.inside) << testing::PrintToString(c.point);
    }
    EXPECT_TRUE(r.ContainsRect(r));
    EXPECT_TRUE(r.ContainsRect({15, 25, 30, 40}));
    EXPECT_FALSE(r.ContainsRect({15, 25, 31, 40}));
}

TEST(ShortRect, IntersectionOfRectanglesThatOnlyShareAnEdgeIsAllZero) {
    ShortRect a{0, 0, 10, 10};
    ShortRect result{1, 1, 1, 1};
    EXPECT_EQ(*a.Intersection(&result, {0, 10, 10, 20}), kZeroShortRect);
    EXPECT_EQ(*a.Intersection(&result, {10, 0, 20, 10}), kZeroShortRect);
    EXPECT_EQ(*a.Intersection(&result, {5, 5, 20, 20}), (ShortRect{5, 5, 10, 10}));
    a.Intersection(&a, {-5, 2, 3, 30});  // the result may be an operand
    EXPECT_EQ(a, (ShortRect{0, 2, 3, 10}));
}

TEST(ShortRect, UnionSkipsTheZeroRectangleButUnionAllDoesNot) {
    ShortRect zero;
    ShortRect r{5, 5, 10, 10};
    ShortRect result;
    EXPECT_EQ(*zero.Union(&result, r), r);
    EXPECT_EQ(*r.Union(&result, zero), r);
    EXPECT_EQ(*zero.UnionAll(&result, r), (ShortRect{0, 0, 10, 10}));
    EXPECT_EQ(*r.Union(&result, {-3, 7, 4, 20}), (ShortRect{-3, 5, 10, 20}));
    EXPECT_EQ(*r.UnionPoint(&result, {2, 30}), (ShortRect{5, 2, 30, 10}));
}

TEST(ShortRect, TouchesCountsSharedEdgesAndCorners) {
    ShortRect r{0, 0, 10, 10};
    struct Case {
        ShortRect other;
        bool touches;
    };
    for (Case c : {Case{{10, 10, 20, 20}, true},
                   {{0, 10, 10, 20}, true},
                   {{2, 2, 3, 3}, true},
                   {{-5, -5, 20, 20}, true},
                   {{11, 0, 20, 10}, false},
                   {{0, 11, 10, 20}, false},
                   {{-9, 0, -1, 10}, false}}) {
        EXPECT_EQ(r.Touches(c.other), c.touches) << testing::PrintToString(c.other);
        EXPECT_EQ(c.other.Touches(r), c.touches) << testing::PrintToString(c.other);
    }
}

TEST(ShortRect, OffsetInsetSizeAndNormalize) {
    ShortRect r{10, 20, 30, 40};
    ShortRect result;
    EXPECT_EQ(*r.Offset(&result, {5, -5}), (ShortRect{5, 25, 25, 45}));
    EXPECT_EQ(*r.OffsetNegative(&result, {5, -5}), (ShortRect{15, 15, 35, 35}));
    EXPECT_EQ(*r.OffsetInPlace(&result, 1, 2), (ShortRect{12, 21, 32, 41}));
    EXPECT_EQ(r, result);
    r.Inset({1, 2});
    EXPECT_EQ(r, (ShortRect{14, 22, 30, 40}));
    r.Inset({-2, -4});
    EXPECT_EQ(r, (ShortRect{10, 20, 34, 42}));
    ShortPoint size;
    EXPECT_EQ(*r.GetSize(&size), (ShortPoint{22, 24}));
    ShortRect inverted{30, 40, 10, 20};
    inverted.Normalize();
    EXPECT_EQ(inverted, (ShortRect{10, 20, 30, 40}));

    // Coordinates wrap at 16 bits rather than overflowing.
    ShortRect edge{0, 32760, 10, 32767};
    edge.OffsetInPlace(nullptr, 10, 0);
    EXPECT_EQ(edge, (ShortRect{0, -32766, 10, -32759}));
    ShortPoint p{32767, -32768};
    p.AddInPlace({1, 0});
    p.SubtractInPlace({0, 1});
    EXPECT_EQ(p, (ShortPoint{-32768, 32767}));
}

TEST(ShortRect, MapBetweenRoundsLeadingEdgesDownAndTrailingEdgesUp) {
    struct Case {
        ShortRect source, from, to, expected;
    };
    for (const Case& c : {
             Case{{0, 0, 1, 1}, {0, 0, 3, 3}, {0, 0, 10, 10}, {0, 0, 4, 4}},
             Case{{1, 1, 2, 2}, {0, 0, 3, 3}, {0, 0, 10, 10}, {3, 3, 7, 7}},
             Case{{10, 20, 30, 40}, {0, 0, 100, 100}, {100, 200, 200, 300}, {110, 220, 130, 240}},
             Case{{0, 0, 10, 10}, {0, 0, 10, 10}, {0, 0, 3, 3}, {0, 0, 3, 3}},
             // Products beyond 32 bits still map exactly.
             Case{{-30000, -30000, 30000, 30000},
                  {-32000, -32000, 32000, 32000},
                  {-32000, -32000, 32000, 32000},
                  {-30000, -30000, 30000, 30000}},
             // A frame of no extent collapses onto the target's leading edge.
             Case{{0, 0, 5, 5}, {0, 0, 0, 10}, {10, 10, 20, 20}, {10, 10, 10, 15}},
         }) {
        ShortRect result;
        EXPECT_EQ(*c.source.MapBetween(&result, c.from, c.to), c.expected)
            << testing::PrintToString(c.source);
    }
}

TEST(ShortRect, SnapToEdgesMovesFlushAgainstTheOtherRectangle) {
    ShortRect other{100, 100, 200, 200};
    struct Case {
        const char* what;
        ShortRect start;
        int16_t tolerance;
        bool snaps;
        ShortRect expected;
    };
    for (const Case& c : {
             Case{"left beside right, tops", {103, 205, 150, 300}, 8, true, {100, 200, 147, 295}},
             Case{
                 "left beside right, bottoms", {160, 204, 197, 300}, 8, true, {163, 200, 200, 296}},
             Case{"left beside right, too far down", {150, 204, 170, 300}, 8, false, {}},
             Case{"distance equal to tolerance", {108, 208, 150, 300}, 8, false, {}},
             Case{"lefts, stacked below", {204, 103, 250, 150}, 8, true, {200, 100, 246, 147}},
             Case{"lefts, stacked above", {50, 96, 103, 150}, 8, true, {47, 100, 100, 154}},
             Case{"lefts, aligned inside", {105, 104, 150, 150}, -8, true, {100, 100, 145, 146}},
             Case{"right beside left", {96, 50, 150, 95}, 8, true, {100, 55, 154, 100}},
             Case{"rights, stacked below", {201, 150, 250, 197}, 8, true, {200, 153, 249, 200}},
             Case{"rights, aligned inside", {150, 150, 196, 206}, -8, true, {154, 144, 200, 200}},
             Case{"nothing near", {300, 300, 400, 400}, 8, false, {}},
         }) {
        ShortRect r = c.start;
        EXPECT_EQ(r.SnapToEdges(other, c.tolerance), c.snaps) << c.what;
        EXPECT_EQ(r, c.snaps ? c.expected : c.start) << c.what;
    }
}

TEST(RectNumbers, AbsShortAndClampToShortStayInSixteenBits) {
    EXPECT_EQ(AbsShort(-5), 5);
    EXPECT_EQ(AbsShort(5), 5);
    EXPECT_EQ(AbsShort(-32768), 32767);
    struct Case {
        int32_t value;
        int16_t clamped;
    };
    for (Case c : {Case{40000, 32767},
                   {-40000, -32767},
                   {-32768, -32767},
                   {32767, 32767},
                   {-32767, -32767},
                   {12, 12}}) {
        EXPECT_EQ(ClampToShort(c.value), c.clamped) << c.value;
    }
}

TEST(LongRect, PointTestsIncludeEveryEdge) {
    LongRect r{10, 20, 30, 40};
    struct Case {
        LongPoint point;
        bool inside;
    };
    for (Case c : {Case{{10, 40}, true},
                   {{30, 20}, true},
                   {{30, 40}, true},
                   {{9, 25}, false},
                   {{15, 41}, false}}) {
        EXPECT_EQ(r.ContainsPoint(c.point), c.inside) << testing::PrintToString(c.point);
    }
    EXPECT_TRUE(r.ContainsRect({10, 20, 30, 40}));
    EXPECT_FALSE(r.ContainsRect({10, 20, 31, 40}));
    EXPECT_TRUE(r.Touches({30, 40, 50, 50}));
    EXPECT_FALSE(r.Touches({31, 40, 50, 50}));
}

TEST(LongRect, IntersectionOfRectanglesThatShareAnEdgeHasZeroWidth) {
    LongRect a{0, 0, 10, 10};
    LongRect result;
    EXPECT_EQ(*a.Intersection(&result, {0, 10, 10, 20}), (LongRect{0, 10, 10, 10}));
    EXPECT_TRUE(result.IsValid());
    EXPECT_TRUE(result.IsEmpty());
    EXPECT_EQ(*a.Intersection(&result, {0, 11, 10, 20}), kZeroLongRect);
    EXPECT_EQ(*a.Union(&result, {-5, 3, 2, 20}), (LongRect{-5, 0, 10, 20}));
    EXPECT_EQ(*kZeroLongRect.Union(&result, {5, 5, 10, 10}), (LongRect{0, 0, 10, 10}));
}

TEST(LongRect, MovesInsetsAndMeasures) {
    LongRect r{10, 20, 30, 40};
    LongRect result;
    EXPECT_EQ(*r.Offset(&result, {1, 2}), (LongRect{11, 22, 31, 42}));
    EXPECT_EQ(*r.OffsetNegative(&result, {1, 2}), (LongRect{9, 18, 29, 38}));
    r.OffsetInPlace({100, 0});
    r.OffsetNegativeInPlace({100, 0});
    EXPECT_EQ(r, (LongRect{10, 20, 30, 40}));
    r.InsetInPlace({2, 3});
    EXPECT_EQ(r, (LongRect{12, 23, 28, 37}));
    EXPECT_EQ(r.GetLength(true), 14);
    EXPECT_EQ(r.GetLength(false), 16);
    LongPoint size;
    EXPECT_EQ(*r.GetSize(&size), (LongPoint{16, 14}));
    EXPECT_TRUE(r.NotEqual({12, 23, 28, 38}));
    EXPECT_FALSE(r.NotEqual(r));

    LongRect inverted{30, 40, 10, 20};
    EXPECT_FALSE(inverted.IsValid());
    inverted.Normalize();
    EXPECT_EQ(inverted, (LongRect{10, 20, 30, 40}));

    LongRect far{0, INT32_MAX - 1, 1, INT32_MAX};
    far.OffsetInPlace({0, 2});  // wraps instead of overflowing
    EXPECT_EQ(far.left, INT32_MIN);
}

TEST(LongRect, CornersReferToTheRectangle) {
    LongRect r{1, 2, 3, 4};
    EXPECT_EQ(r.CornerConst(false), (LongPoint{1, 2}));
    EXPECT_EQ(r.CornerConst(true), (LongPoint{3, 4}));
    r.Corner(true).SetCoordinate(true, 9);
    r.Corner(false) = LongPoint{-1, -2};
    EXPECT_EQ(r, (LongRect{-1, -2, 3, 9}));
    LongPoint bottomRight = r.Corner(true);
    EXPECT_EQ(bottomRight, (LongPoint{3, 9}));
}

TEST(LongRect, ConversionsToSixteenBitsClampEachCoordinate) {
    LongRect r;
    r.SetFromShortRect({-32768, -5, 5, 32767});
    EXPECT_EQ(r, (LongRect{-32768, -5, 5, 32767}));
    r = {-100000, 3, 40000, -32768};
    ShortRect narrow;
    EXPECT_EQ(*r.ToShortRect(&narrow), (ShortRect{-32767, 3, 32767, -32767}));
    ShortPoint point;
    EXPECT_EQ(*(LongPoint{70000, -70000}.ToShortPoint(&point)), (ShortPoint{-32767, 32767}));
}

TEST(LongPoint, ArithmeticPinningAndCoordinates) {
    LongPoint a{10, 20};
    LongPoint result;
    EXPECT_EQ(*a.Plus(&result, {1, 2}), (LongPoint{11, 22}));
    EXPECT_EQ(*a.Minus(&result, {1, 2}), (LongPoint{9, 18}));
    EXPECT_EQ(*a.Negated(&result), (LongPoint{-10, -20}));
    a.AddInPlace({5, 5});
    a.SubtractInPlace({1, 1});
    EXPECT_TRUE(a.Equal({14, 24}));
    EXPECT_TRUE(a.NotEqual({14, 25}));
    a.SetCoordinate(true, 7);
    a.SetCoordinate(false, 8);
    EXPECT_EQ(a, (LongPoint{8, 7}));

    LongRect bounds{0, 0, 10, 20};
    struct Case {
        LongPoint point, pinned;
    };
    for (Case c :
         {Case{{-5, 25}, {0, 20}}, {{15, -1}, {10, 0}}, {{10, 20}, {10, 20}}, {{3, 4}, {3, 4}}}) {
        LongPoint p = c.point;
        p.PinToRect(bounds);
        EXPECT_EQ(p, c.pinned) << testing::PrintToString(c.point);
    }
    LongPoint extreme{INT32_MIN, 0};
    EXPECT_EQ(extreme.Negated(&result)->v, INT32_MIN);
}
