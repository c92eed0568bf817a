/*
 * Draws stock icons and an icon built from two bitmaps onto a white canvas and checks single
 * pixels and handle lifetimes. Stock icons are shared and outlive DestroyIcon, while a created one
 * is gone after the first call.
 */
#include <gtest/gtest.h>

#include "tests/support/winsys/WinsysFixture.h"
#include "winsys/api/WinGDI.h"
#include "winsys/api/Windows.h"

namespace {

// A 64 x 64 white 32-bit bitmap in a memory context.
struct Canvas {
    Canvas() {
        dc = CreateCompatibleDC(nullptr);
        // The bitmap is created without pixel data, so it is painted white below before a test
        // reads it.
        bitmap = CreateBitmap(64, 64, 1, 32, nullptr);
        previous = SelectObject(dc, bitmap);
        RECT all{0, 0, 64, 64};
        FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~Canvas() {
        // The bitmap has to leave the context before either can be deleted cleanly.
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }

    HDC dc;
    HBITMAP bitmap;
    HBITMAP previous;
};

using IconsTest = WinsysTest;

TEST_F(IconsTest, StandardIconsAreSharedDiscsOnAClearGround) {
    HICON hand = LoadIconA(nullptr, IDI_HAND);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(LoadIconA(nullptr, IDI_ERROR), hand);
    EXPECT_NE(LoadIconA(nullptr, IDI_QUESTION), hand);
    EXPECT_NE(LoadIconA(nullptr, IDI_ASTERISK), nullptr);
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(100)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    Canvas canvas;
    EXPECT_TRUE(DrawIcon(canvas.dc, 10, 10, hand));
    EXPECT_EQ(canvas.At(10, 10), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(10 + 4, 10 + 16), RGB(192, 0, 0));
    EXPECT_EQ(canvas.At(10 + 15, 10 + 10), RGB(255, 255, 255));
    // Shared icons survive a destroy.
    EXPECT_TRUE(DestroyIcon(hand));
    EXPECT_TRUE(DrawIcon(canvas.dc, 0, 0, hand));
}

TEST_F(IconsTest, MadeIconsKeepTheDestinationWhereTheMaskIsSet) {
    HDC screen = GetDC(nullptr);
    HBITMAP mask = CreateBitmap(4, 1, 1, 32, nullptr);
    HBITMAP color = CreateBitmap(4, 1, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP previous = SelectObject(dc, mask);
    // White in the mask keeps the destination and black clears it; the colour bitmap is then xored
    // on top.
    const COLORREF maskPixels[] = {RGB(255, 255, 255), RGB(255, 255, 255), 0, 0};
    for (int x = 0; x < 4; ++x) SetPixel(dc, x, 0, maskPixels[x]);
    SelectObject(dc, color);
    const COLORREF colorPixels[] = {0, RGB(0, 255, 0), RGB(0, 0, 255), 0};
    for (int x = 0; x < 4; ++x) SetPixel(dc, x, 0, colorPixels[x]);
    // A bitmap can be in only one context at a time, so both are released before the icon is made
    // from them.
    SelectObject(dc, previous);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);

    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    ASSERT_NE(icon, nullptr);
    Canvas canvas;
    EXPECT_TRUE(DrawIcon(canvas.dc, 1, 1, icon));
    EXPECT_EQ(canvas.At(1, 1), RGB(255, 255, 255));
    // White is kept and xored with green, which gives magenta. In the next pixel the mask clears
    // the white first, so plain blue remains.
    EXPECT_EQ(canvas.At(2, 1), RGB(255, 0, 255));
    EXPECT_EQ(canvas.At(3, 1), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(4, 1), RGB(0, 0, 0));
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_FALSE(DrawIcon(canvas.dc, 1, 1, icon));
    ICONINFO missing{TRUE, 0, 0, nullptr, color};
    EXPECT_EQ(CreateIconIndirect(&missing), nullptr);
    // The bitmaps still belong to the caller after the icon has been made and destroyed.
    DeleteObject(mask);
    DeleteObject(color);
}

}  // namespace
