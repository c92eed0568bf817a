/*
 * Checks that GDI links and hands out a stock pen.
 */
#include <gtest/gtest.h>

#include "winsys/WinGDI.h"
TEST(Smoke, Builds) {
    EXPECT_NE(GetStockObject(BLACK_PEN), nullptr);
}
