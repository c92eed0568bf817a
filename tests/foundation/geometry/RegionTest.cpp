#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "foundation/geometry/RectRegion.h"
#include "foundation/geometry/RegionData.h"

namespace {

// Rectangles as (top, left, bottom, right), for comparing and printing.
using Quad = std::array<int, 4>;
using Rects = std::vector<Quad>;

constexpr Quad kZero = {0, 0, 0, 0};

Quad Q(const ShortRect& r) {
    return {r.top, r.left, r.bottom, r.right};
}

Rects RectsOf(const RegionData* region) {
    Rects rects;
    for (int32_t i = 0; i < region->count; ++i) rects.push_back(Q(region->rects[i]));
    return rects;
}

Rects RectsOf(const RectRegion& region) {
    return RectsOf(region.Data());
}

RectRegion* RegionOf(const std::vector<ShortRect>& rects) {
    auto* region = new RectRegion;
    for (const ShortRect& rect : rects) region->AddRect(rect);
    return region;
}

Quad BoundsOf(const RectRegion& region) {
    ShortRect bounds;
    region.GetBounds(&bounds);
    return Q(bounds);
}

TEST(Region, TouchingSpansAndIdenticalBandsJoin) {
    struct Case {
        ShortRect a, b;
        Quad joined;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {0, 10, 10, 20}, {0, 0, 10, 20}},  // side by side
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 20, 10}},  // one above the other
        {{0, 0, 10, 10}, {2, 2, 8, 8}, {0, 0, 10, 10}},     // one inside the other
        {{2, 2, 8, 8}, {0, 0, 10, 10}, {0, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        RectRegion region;
        region.AddRect(c.a);
        region.AddRect(c.b);
        EXPECT_EQ(RectsOf(region), Rects{c.joined}) << "case " << (&c - cases);
        EXPECT_EQ(BoundsOf(region), c.joined);
    }
}

TEST(Region, SubtractingAHoleLeavesFourRectsInThreeBands) {
    RectRegion region, hole;
    region.SetRect({0, 0, 10, 10});
    hole.SetRect({2, 2, 8, 8});
    region.Subtract(hole);
    EXPECT_EQ(RectsOf(region), (Rects{{0, 0, 2, 10}, {2, 0, 8, 2}, {2, 8, 8, 10}, {8, 0, 10, 10}}));
    EXPECT_EQ(BoundsOf(region), (Quad{0, 0, 10, 10}));

    // Filling the hole again gives back the single rectangle.
    region.Union(hole);
    EXPECT_EQ(RectsOf(region), (Rects{{0, 0, 10, 10}}));
}

TEST(Region, TestRectAnswersOutsideInsideOrPartly) {
    RectRegion region;
    region.AddRect({0, 0, 10, 10});
    region.AddRect({10, 0, 20, 5});
    struct Case {
        int32_t x, y, width, height, answer;
    };
    const Case cases[] = {
        {0, 5, 10, 10, 2},
        {0, 0, 5, 5, 1},
        {30, 30, 10, 10, 0},
        {0, 0, 5, 20, 1},
        {0, 0, 6, 20, 2},
        {10, 0, 5, 5, 0},
        {9, 9, 1, 1, 1},
        {5, 10, 1, 1, 0},
        {-5, -5, 6, 6, 2},
        {0, 20, 10, 5, 0},
        {0, 0, 0, 5, 0},
        {0, 0, 5, -1, 0},
        // Empty rectangles within the bounds are walked like any other.
        {5, 5, 0, 0, 1},
        {7, 5, 0, 10, 2},
        {3, 2, 4, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RegionDataTestRect(region.Data(), c.x, c.y, c.width, c.height), c.answer)
            << c.x << ", " << c.y << ", " << c.width << " x " << c.height;
    }
    EXPECT_EQ(region.TestRect({2, 2, 4, 4}), 1);
    EXPECT_EQ(region.TestRect({2, 2, 2, 4}), 1);  // empty rectangle
}

TEST(Region, IntersectingWithARectThatOnlyTouchesGivesEmptyZeroBounds) {
    RectRegion region;
    region.SetRect({0, 0, 10, 10});
    region.IntersectRect({0, 10, 10, 20});
    EXPECT_TRUE(region.IsEmpty());
    EXPECT_EQ(BoundsOf(region), kZero);

    region.SetRect({0, 0, 10, 10});
    region.IntersectRect({5, 5, 20, 20});
    EXPECT_EQ(RectsOf(region), (Rects{{5, 5, 10, 10}}));
}

TEST(Region, PopRectEmptiesTheRegionAndKeepsBandsMerged) {
    RectRegion region;
    ShortRect popped = {1, 2, 3, 4};
    EXPECT_FALSE(region.PopRect(&popped));
    EXPECT_EQ(Q(popped), kZero);

    // Taking the right span off the lower band leaves it equal to the upper one.
    region.AddRect({0, 0, 10, 5});
    region.AddRect({10, 0, 20, 5});
    region.AddRect({10, 8, 20, 10});
    ASSERT_EQ(RectsOf(region), (Rects{{0, 0, 10, 5}, {10, 0, 20, 5}, {10, 8, 20, 10}}));
    EXPECT_TRUE(region.PopRect(&popped));
    EXPECT_EQ(Q(popped), (Quad{10, 8, 20, 10}));
    EXPECT_EQ(RectsOf(region), (Rects{{0, 0, 20, 5}}));
    EXPECT_EQ(BoundsOf(region), (Quad{0, 0, 20, 5}));

    EXPECT_TRUE(region.PopRect(&popped));
    EXPECT_TRUE(region.IsEmpty());
    EXPECT_EQ(BoundsOf(region), kZero);
}

TEST(Region, EmptyAndSingleRectRegionsUseNoArrayBlock) {
    RectRegion region;
    EXPECT_EQ(region.Data()->rects, &region.Data()->slot);
    region.SetRect({0, 0, 10, 10});
    EXPECT_EQ(region.Data()->rects, &region.Data()->slot);

    region.AddRect({20, 20, 30, 30});
    region.AddRect({40, 40, 50, 50});
    EXPECT_NE(region.Data()->rects, &region.Data()->slot);

    region.IntersectRect({0, 0, 10, 10});
    EXPECT_EQ(RectsOf(region), (Rects{{0, 0, 10, 10}}));
    EXPECT_EQ(region.Data()->rects, &region.Data()->slot);
    EXPECT_FALSE(region.IsBroken());
}

TEST(Region, EmptyRectanglesAddNothing) {
    const ShortRect empties[] = {{0, 0, 0, 10}, {0, 0, 10, 0}, {10, 10, 0, 20}, {5, 20, 10, 10}};
    for (const ShortRect& empty : empties) {
        SCOPED_TRACE(testing::PrintToString(Q(empty)));
        RectRegion region;
        region.SetRect(empty);
        EXPECT_TRUE(region.IsEmpty());
        region.SetRect({0, 0, 4, 4});
        region.AddRect(empty);
        EXPECT_EQ(RectsOf(region), (Rects{{0, 0, 4, 4}}));

        RegionData data;
        RegionDataSetRect(&data, {0, 0, 4, 4});
        RegionDataUnionRect(empty, &data, &data);
        EXPECT_EQ(RectsOf(&data), (Rects{{0, 0, 4, 4}}));
        RegionData* fromEmpty = NewRegionDataFromRect(empty);
        EXPECT_TRUE(RegionDataIsEmpty(fromEmpty));
        DisposeRegionData(fromEmpty);
    }
}

TEST(Region, RegionDataRecordsAndCopies) {
    RegionData* empty = NewRegionData();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->capacity, 1);
    EXPECT_EQ(empty->count, 0);
    EXPECT_EQ(Q(empty->bounds), kZero);
    EXPECT_TRUE(RegionDataIsEmpty(empty));

    RegionData* one = NewRegionDataFromRect({1, 2, 3, 4});
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(RectsOf(one), (Rects{{1, 2, 3, 4}}));
    EXPECT_EQ(Q(one->bounds), (Quad{1, 2, 3, 4}));

    RegionData* many = NewRegionData();
    for (int16_t i = 0; i < 5; ++i) {
        const int16_t at = static_cast<int16_t>(i * 10);
        RegionDataUnionRect({at, at, static_cast<int16_t>(at + 5), static_cast<int16_t>(at + 5)},
                            many, many);
    }
    ASSERT_EQ(many->count, 5);

    RegionDataCopy(empty, many);  // grows the one-slot record
    EXPECT_EQ(RectsOf(empty), RectsOf(many));
    EXPECT_EQ(Q(empty->bounds), (Quad{0, 0, 45, 45}));
    RegionDataCopy(empty, empty);
    EXPECT_EQ(RectsOf(empty), RectsOf(many));
    RegionDataCopy(empty, one);
    EXPECT_EQ(RectsOf(empty), (Rects{{1, 2, 3, 4}}));
    EXPECT_EQ(Q(empty->bounds), Q(one->bounds));

    DisposeRegionData(empty);
    DisposeRegionData(one);
    DisposeRegionData(many);
    DisposeRegionData(nullptr);
}

TEST(Region, SetOperationsAcceptTheSameRecordAsOperandAndResult) {
    RectRegion region;
    region.AddRect({0, 0, 10, 10});
    region.AddRect({5, 5, 15, 15});
    const Rects before = RectsOf(region);

    region.Union(region);
    EXPECT_EQ(RectsOf(region), before);
    region.Intersect(region);
    EXPECT_EQ(RectsOf(region), before);
    region.Subtract(region);
    EXPECT_TRUE(region.IsEmpty());
    EXPECT_EQ(BoundsOf(region), kZero);
}

// Sixteen-bit coordinates: extents of more than 32767 must neither wrap nor stall a walk.
TEST(Region, RectanglesSpanningTheWholeCoordinateRange) {
    RectRegion tall;
    tall.SetRect({-32000, 0, 32000, 10});  // 64,000 rows
    EXPECT_EQ(tall.TestRect({-32000, 0, 32000, 10}), 1);
    EXPECT_EQ(tall.TestRect({-32768, 0, 32767, 10}), 2);
    EXPECT_EQ(RegionDataTestRect(tall.Data(), 0, -32000, 10, 64000), 1);
    EXPECT_EQ(RegionDataTestRect(tall.Data(), 0, -32000, 10, 64001), 2);
    EXPECT_EQ(RegionDataTestRect(tall.Data(), 0, 2147483000, 10, 2147483000), 0);

    const ShortRect whole = {-32768, -32768, 32767, 32767};
    RectRegion plane, cross;
    plane.SetRect(whole);
    cross.AddRect({-32768, -1, 32767, 1});
    cross.AddRect({-1, -32768, 1, 32767});
    plane.Subtract(cross);
    EXPECT_EQ(RectsOf(plane), (Rects{{-32768, -32768, -1, -1},
                                     {-32768, 1, -1, 32767},
                                     {1, -32768, 32767, -1},
                                     {1, 1, 32767, 32767}}));
    EXPECT_EQ(plane.TestRect(whole), 2);
    plane.Union(cross);
    EXPECT_EQ(RectsOf(plane), Rects{Q(whole)});
    EXPECT_EQ(plane.TestRect(whole), 1);

    RectRegionIterator iterator(&plane);
    int32_t seen = 0;
    while (iterator.Next() != nullptr) ++seen;
    EXPECT_EQ(seen, 1);
}

TEST(Region, IteratorWalksTheRectsInOrder) {
    std::unique_ptr<RectRegion> region(
        RegionOf({{0, 0, 10, 10}, {20, 0, 30, 10}, {20, 20, 30, 30}}));
    RectRegionIterator iterator(region.get());
    Rects walked;
    EXPECT_TRUE(iterator.More());
    EXPECT_EQ(iterator.Current(), region->Data()->rects);
    while (const ShortRect* rect = iterator.Next()) walked.push_back(Q(*rect));
    EXPECT_EQ(walked, RectsOf(*region));
    EXPECT_FALSE(iterator.More());
    EXPECT_EQ(iterator.Current(), nullptr);
    EXPECT_EQ(iterator.Next(), nullptr);

    iterator.Reset();
    EXPECT_EQ(Q(*iterator.Current()), (Quad{0, 0, 10, 10}));

    RectRegionIterator none(nullptr);
    EXPECT_FALSE(none.More());
    EXPECT_EQ(none.Current(), nullptr);
    EXPECT_EQ(none.Next(), nullptr);

    RectRegion empty;
    RectRegionIterator overEmpty(&empty);
    EXPECT_FALSE(overEmpty.More());
    EXPECT_EQ(overEmpty.Next(), nullptr);
}

}  // namespace
