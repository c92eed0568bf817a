/*
 * Tests a set of grid cells kept as a list of rectangles that share no cell, and the cutting that
 * keeps it so. Adding a rectangle first cuts it out of those already listed and then appends it
 * whole; subtracting and intersecting cut the listed ones. List order is part of what is checked,
 * so a different but equal split of the same cells fails. The last test replays random changes on
 * a plain array of cells and compares the two.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "foundation/geometry/RectList.h"

namespace {

// Rectangles written (left, top, right, bottom), as cells are read: column, row.
ShortRect LTRB(int left, int top, int right, int bottom) {
    return {static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
            static_cast<int16_t>(right)};
}

using Quad = std::array<int, 4>;  // (left, top, right, bottom)
using Quads = std::vector<Quad>;

Quad Q(const ShortRect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

Quads ListOf(const CellSet& set) {
    Quads list;
    // RectAt counts from 1 and returns null outside 1 to Count, so the loop must not start at 0.
    for (int32_t i = 1; i <= set.Count(); ++i) list.push_back(Q(*set.RectAt(i)));
    return list;
}

Quads Minus(const ShortRect& a, const ShortRect& b) {
    // Four is the most a cut can leave: one piece for each side of a hole in the middle.
    ShortRect out[4];
    const int32_t count = RectMinus(a, b, out);
    Quads pieces;
    for (int32_t i = 0; i < count; ++i) pieces.push_back(Q(out[i]));
    return pieces;
}

TEST(RectList, RectMinusCutsTopBottomLeftRight) {
    // Pieces come in the order top, bottom, left, right. Top and bottom take the full width, while
    // left and right span only the rows in between, so no corner cell is covered twice.
    struct Case {
        ShortRect a, b;
        Quads pieces;
    };
    const ShortRect a = LTRB(0, 0, 10, 10);
    const Case cases[] = {
        {a, LTRB(-5, -5, 20, 20), {}},                            // covered
        {a, a, {}},                                               // the same
        {a, LTRB(20, 20, 30, 30), {{0, 0, 10, 10}}},              // apart
        {a, LTRB(10, 0, 20, 10), {{0, 0, 10, 10}}},               // touching edge
        {a, LTRB(5, 5, 15, 15), {{0, 0, 10, 5}, {0, 5, 5, 10}}},  // corner
        {a, LTRB(2, 2, 8, 8), {{0, 0, 10, 2}, {0, 8, 10, 10}, {0, 2, 2, 8}, {8, 2, 10, 8}}},
        {a, LTRB(-5, 4, 15, 6), {{0, 0, 10, 4}, {0, 6, 10, 10}}},  // band across
        {a, LTRB(4, -5, 6, 15), {{0, 0, 4, 10}, {6, 0, 10, 10}}},  // column across
        {a, LTRB(-5, -5, 3, 20), {{3, 0, 10, 10}}},                // left part
    };
    for (const Case& c : cases) EXPECT_EQ(Minus(c.a, c.b), c.pieces) << "case " << (&c - cases);
}

TEST(RectList, AddingCutsTheNewRectOutOfTheOldOnes) {
    CellSet set;
    set.AddRect(LTRB(0, 0, 10, 10));
    set.AddRect(LTRB(5, 5, 15, 15));
    // The old rectangle leaves its top band and the left part of rows 5 to 9; the new one stays
    // whole at the end.
    EXPECT_EQ(ListOf(set), (Quads{{0, 0, 10, 5}, {0, 5, 5, 10}, {5, 5, 15, 15}}));
    EXPECT_FALSE(set.IsSingleRect());

    set.SubtractRect(LTRB(15, 0, 20, 20));  // touches along an edge only
    EXPECT_EQ(ListOf(set), (Quads{{0, 0, 10, 5}, {0, 5, 5, 10}, {5, 5, 15, 15}}));
    set.SubtractRect(LTRB(-1, -1, 16, 16));
    EXPECT_TRUE(set.IsEmpty());
}

TEST(RectList, EmptyRectsAreKeptUntilRemoved) {
    CellSet set;
    set.AddRect(LTRB(4, 4, 4, 9));
    EXPECT_TRUE(set.IsSingleRect());
    EXPECT_FALSE(set.Contains({4, 4}));

    set.AddRect(LTRB(0, 0, 10, 5));
    set.AddRect(LTRB(3, 3, 3, 20));  // cuts nothing, holds no cell
    // The first empty rectangle survives the second add because it reaches down to row 9, outside
    // the new rectangle.
    EXPECT_EQ(ListOf(set), (Quads{{4, 4, 4, 9}, {0, 0, 10, 5}, {3, 3, 3, 20}}));
    ShortRect bounds;
    set.GetBounds(&bounds);
    // Rectangles without cells still stretch the bounds: the bottom 20 comes from the one that is
    // zero wide.
    EXPECT_EQ(Q(bounds), (Quad{0, 0, 10, 20}));

    // Subtracting drops an empty rectangle that lies inside and keeps one that sticks out.
    set.SubtractRect(LTRB(-1, -1, 16, 16));
    EXPECT_EQ(ListOf(set), (Quads{{3, 3, 3, 20}}));
    set.RemoveEmpty();
    EXPECT_TRUE(set.IsEmpty());

    // An all-zero rectangle counts as lying inside whatever is subtracted.
    set.AddRect(LTRB(0, 0, 0, 0));
    set.AddRect(LTRB(0, 0, 0, 0));
    // The second add cuts out the first, so one is left rather than two.
    EXPECT_EQ(ListOf(set), (Quads{{0, 0, 0, 0}}));
}

TEST(RectList, ContainsExcludesRightAndBottom) {
    CellSet set;
    set.AddRect(LTRB(2, 3, 5, 7));
    // A point is written column first (h, v), unlike ShortRect, whose first member is top.
    EXPECT_TRUE(set.Contains({2, 3}));
    EXPECT_TRUE(set.Contains({4, 6}));
    EXPECT_FALSE(set.Contains({5, 3}));
    EXPECT_FALSE(set.Contains({2, 7}));
    EXPECT_FALSE(set.Contains({1, 3}));
}

TEST(RectList, BoundsAndCorners) {
    CellSet set;
    // Bounds start out nonzero so that an empty set must actively write zeros.
    ShortRect bounds = LTRB(1, 1, 1, 1);
    set.GetBounds(&bounds);
    EXPECT_EQ(Q(bounds), (Quad{0, 0, 0, 0}));

    set.AddRect(LTRB(2, 3, 5, 7));
    EXPECT_TRUE(set.IsSingleRect());
    set.GetBounds(&bounds);
    EXPECT_EQ(Q(bounds), (Quad{2, 3, 5, 7}));

    set.AddRect(LTRB(10, 1, 12, 2));
    set.GetBounds(&bounds);
    // Each edge is taken separately: top and right come from the new rectangle, left and bottom
    // from the old, so the corner (2, 1) lies in neither.
    EXPECT_EQ(Q(bounds), (Quad{2, 1, 12, 7}));
    ShortPoint corner;
    set.GetTopLeft(&corner);
    EXPECT_EQ(corner.h, 2);
    EXPECT_EQ(corner.v, 1);
    set.GetBottomRight(&corner);
    EXPECT_EQ(corner.h, 12);
    EXPECT_EQ(corner.v, 7);
}

TEST(RectList, IntersectCutsAndDropsEmptyRects) {
    CellSet set;
    set.AddRect(LTRB(0, 0, 4, 4));
    set.AddRect(LTRB(10, 10, 20, 20));
    set.Intersect(LTRB(2, 2, 12, 12));
    EXPECT_EQ(ListOf(set), (Quads{{2, 2, 4, 4}, {10, 10, 12, 12}}));
    set.Intersect(LTRB(30, 30, 40, 40));
    EXPECT_TRUE(set.IsEmpty());
}

TEST(RectList, SetsAddAndSubtractOneAnother) {
    CellSet a, b;
    a.AddRect(LTRB(0, 0, 4, 4));
    b.AddRect(LTRB(2, 0, 6, 4));
    b.AddRect(LTRB(0, 10, 1, 11));
    a.AddSet(b);
    // Each rectangle of b goes through the same cut and append, so the old one shrinks to columns
    // 0 and 1.
    EXPECT_EQ(ListOf(a), (Quads{{0, 0, 2, 4}, {2, 0, 6, 4}, {0, 10, 1, 11}}));

    // With a set as its own argument, the list being read is also the list being changed; nothing
    // may be lost or reordered here, and subtracting must still remove everything.
    a.AddSet(a);  // adding itself changes nothing
    EXPECT_EQ(ListOf(a), (Quads{{0, 0, 2, 4}, {2, 0, 6, 4}, {0, 10, 1, 11}}));

    a.SubtractSet(b);
    EXPECT_EQ(ListOf(a), (Quads{{0, 0, 2, 4}}));
    a.SubtractSet(a);
    EXPECT_TRUE(a.IsEmpty());
}

TEST(RectList, CopiesAreIndependent) {
    CellSet original;
    original.AddRect(LTRB(0, 0, 4, 4));
    CellSet copy(original);
    copy.AddRect(LTRB(10, 10, 12, 12));
    EXPECT_EQ(ListOf(original), (Quads{{0, 0, 4, 4}}));
    EXPECT_EQ(copy.Count(), 2);

    original.CopyFrom(copy);
    EXPECT_EQ(ListOf(original), ListOf(copy));
    original.CopyFrom(original);
    EXPECT_EQ(original.Count(), 2);
    original.Clear();
    EXPECT_TRUE(original.IsEmpty());
    // Positions start at 1: position 0, and any position past the count, gives null instead of a
    // rectangle.
    EXPECT_EQ(original.RectAt(1), nullptr);
    EXPECT_EQ(copy.RectAt(0), nullptr);
    EXPECT_EQ(copy.RectAt(3), nullptr);
}

TEST(RectList, InsetsMoveEachEdgeAndStayInRange) {
    CellSet set;
    set.AddRect(LTRB(0, 0, 10, 10));
    set.AddRect(LTRB(-32760, 32000, -32750, 32760));
    // The horizontal amount comes first, and positive amounts move all edges inwards.
    set.InsetAll(1, 2);
    EXPECT_EQ(ListOf(set), (Quads{{1, 2, 9, 8}, {-32759, 32002, -32751, 32758}}));
    // The four amounts are for left, top, right and bottom, each positive inwards: the right edge
    // 9 moved by -3 becomes 12.
    set.Inset(-1, -2, -3, -4);
    EXPECT_EQ(ListOf(set), (Quads{{0, 0, 12, 12}, {-32760, 32000, -32748, 32762}}));

    set.InsetAll(-100, -100);  // the far edges stop at the ends of the range
    // The second left edge would be -32860 and the bottom 32862; both are held at the 16-bit
    // limits instead of wrapping round.
    EXPECT_EQ(ListOf(set), (Quads{{-100, -100, 112, 112}, {-32768, 31900, -32648, 32767}}));

    // 80 from both sides needs a width over 160: the first has 212 and keeps 52, the second has
    // 120, so its left edge passes its right.
    set.InsetAll(80, 0);  // the narrower rectangle folds over and is dropped
    set.RemoveEmpty();
    EXPECT_EQ(ListOf(set), (Quads{{-20, -100, 32, 112}}));
}

// Random adds, subtractions and clips against a pixel model: the cells must match and
// no two rectangles may share one.
TEST(RectList, RandomChangesMatchThePixelModel) {
    constexpr int kSize = 24;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        // Adds the seed to any failure message, so the failing sequence can be run again.
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // Both ends are included: 24 is a valid right or bottom edge, which is exclusive, so no
        // cell falls outside the model. Equal edges also occur and give empty rectangles.
        std::uniform_int_distribution<int> coordinate(0, kSize);
        auto randomRect = [&] {
            int left = coordinate(random), right = coordinate(random);
            int top = coordinate(random), bottom = coordinate(random);
            if (left > right) std::swap(left, right);
            if (top > bottom) std::swap(top, bottom);
            return LTRB(left, top, right, bottom);
        };
        std::vector<uint8_t> model(kSize * kSize, 0);
        auto inside = [](const ShortRect& r, int h, int v) {
            return r.left <= h && h < r.right && r.top <= v && v < r.bottom;
        };
        CellSet set;
        for (int step = 0; step < 20; ++step) {
            const ShortRect r = randomRect();
            // Of eight values, five add, two subtract and one intersects, so the set tends to grow
            // before it is cut back. Model and set must branch on the same value.
            const uint32_t choice = random() % 8;
            for (int v = 0; v < kSize; ++v) {
                for (int h = 0; h < kSize; ++h) {
                    // Cells hold only 0 or 1, which lets the single-bit results of inside combine
                    // with | and &.
                    uint8_t& cell = model[v * kSize + h];
                    if (choice < 5)
                        cell |= inside(r, h, v);
                    else if (choice < 7)
                        cell &= !inside(r, h, v);
                    else
                        cell &= inside(r, h, v);
                }
            }
            if (choice < 5)
                set.AddRect(r);
            else if (choice < 7)
                set.SubtractRect(r);
            else
                set.Intersect(r);

            std::vector<uint8_t> covered(kSize * kSize, 0);
            // Added empty rectangles stay in the list and cover no cell.
            for (int32_t i = 1; i <= set.Count(); ++i) {
                const ShortRect& piece = *set.RectAt(i);
                for (int v = piece.top; v < piece.bottom; ++v) {
                    for (int h = piece.left; h < piece.right; ++h) {
                        // Comparing the coverage alone would hide an overlap, so each cell is
                        // checked before it is marked.
                        ASSERT_EQ(covered[v * kSize + h], 0) << "cell counted twice";
                        covered[v * kSize + h] = 1;
                    }
                }
            }
            ASSERT_EQ(covered, model) << "step " << step;
            // This holds even for an empty rectangle, because AddRect appends it as it is.
            if (choice < 5) {
                EXPECT_EQ(Q(*set.RectAt(set.Count())), Q(r)) << "an added rectangle goes last";
            }
        }
    }
}

}  // namespace
