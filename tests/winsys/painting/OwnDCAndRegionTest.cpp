/*
 * Holds that a CS_OWNDC window hands out one lasting device context, and that update areas pass in
 * and out as region handles. The first test changes the context's state, releases it and fetches
 * it again; the second feeds a region to InvalidateRgn and reads it back through GetUpdateRgn.
 */
#include "tests/support/winsys/WinsysFixture.h"
#include "winsys/api/WinGDI.h"

namespace {

using OwnDCAndRegionTest = WinsysTest;

TEST_F(OwnDCAndRegionTest, AnOwnDCClassKeepsOneContextWithItsState) {
    WNDCLASSA own{CS_OWNDC, DefWindowProcA, 0,       0,       nullptr,
                  nullptr,  nullptr,        nullptr, nullptr, "Own"};
    ASSERT_NE(RegisterClassA(&own), 0);
    HWND window = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, 0, "Own");
    HDC dc = GetDC(window);
    SetViewportOrgEx(dc, 5, 6, nullptr);
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    // The release answers 1 yet neither frees nor resets the context, so the same handle comes
    // back with origin 5, 6 intact.
    EXPECT_EQ(GetDC(window), dc);
    POINT origin{};
    GetViewportOrgEx(dc, &origin);
    EXPECT_EQ(origin.x, 5);
    EXPECT_EQ(origin.y, 6);
    // Other windows get contexts of their own.
    HWND plain = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 40, 40);
    HDC other = GetDC(plain);
    EXPECT_NE(other, dc);
    ReleaseDC(plain, other);
    DestroyWindow(window);
    // The context goes with its window, so the old handle must fail here.
    EXPECT_EQ(GetViewportOrgEx(dc, &origin), FALSE);
}

TEST_F(OwnDCAndRegionTest, UpdateRegionsGoInAndOutAsRegions) {
    HWND window = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 60, 60);
    UpdateWindow(window);
    // GetUpdateRgn fills an existing region, so an empty one is made to receive the answer.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetUpdateRgn(window, region, FALSE), NULLREGION);
    HRGN area = CreateRectRgn(10, 20, 30, 25);
    EXPECT_TRUE(InvalidateRgn(window, area, FALSE));
    EXPECT_EQ(GetUpdateRgn(window, region, FALSE), SIMPLEREGION);
    RECT box{};
    GetRgnBox(region, &box);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 20);
    EXPECT_EQ(box.right, 30);
    EXPECT_EQ(box.bottom, 25);
    EXPECT_EQ(GetUpdateRgn(nullptr, region, FALSE), ERROR);
    DeleteObject(area);
    DeleteObject(region);
}

}  // namespace
