/*
 * Checks UnionRect and OffsetRect as plain arithmetic on RECT values, with no windows and no
 * fixture. Null targets must be refused with FALSE.
 */
#include <gtest/gtest.h>

#include "winsys/api/WinUser.h"

namespace {

bool Same(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b) != FALSE;
}

}  // namespace

// Empty rectangles, whatever their corners, add nothing to a union.
TEST(Rectangles, UnionsSkipEmptyRectangles) {
    struct Case {
        RECT a, b, expected;
        BOOL answer;
    };
    // Empty means no width or height: 30 to 30 in the second row, 50 back to 40 in the third. When
    // both are empty the answer is FALSE and the result all zeros.
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 15}, {0, 0, 20, 15}, TRUE},
        {{30, 30, 30, 40}, {5, 5, 20, 15}, {5, 5, 20, 15}, TRUE},
        {{0, 0, 10, 10}, {50, 50, 40, 60}, {0, 0, 10, 10}, TRUE},
        {{-5, -5, 0, 0}, {100, 100, 200, 200}, {-5, -5, 200, 200}, TRUE},
        {{1, 1, 1, 1}, {9, 9, 3, 3}, {0, 0, 0, 0}, FALSE},
    };
    for (const Case& c : cases) {
        // Filled with sevens so that a result left unwritten shows up.
        RECT result{7, 7, 7, 7};
        EXPECT_EQ(UnionRect(&result, &c.a, &c.b), c.answer);
        EXPECT_TRUE(Same(result, c.expected))
            << result.left << "," << result.top << "," << result.right << "," << result.bottom;
    }
    RECT a{0, 0, 10, 10};
    EXPECT_TRUE(UnionRect(&a, &a, &cases[0].b));  // the result may be an operand
    EXPECT_TRUE(Same(a, cases[0].expected));
    EXPECT_FALSE(UnionRect(nullptr, &a, &a));
}

TEST(Rectangles, OffsettingMovesEveryEdge) {
    RECT rect{1, 2, 11, 22};
    EXPECT_TRUE(OffsetRect(&rect, -3, 5));
    // 1 - 3 = -2, 2 + 5 = 7, 11 - 3 = 8 and 22 + 5 = 27; the size stays 10 by 20.
    EXPECT_TRUE(Same(rect, RECT{-2, 7, 8, 27}));
    EXPECT_FALSE(OffsetRect(nullptr, 1, 1));
}
