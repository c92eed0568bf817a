/*
 * Checks GDI behaviour from the outside: region arithmetic, DC clips, origins, DCs on window
 * surfaces, and palette realization on screens with few colours. Drawing tests paint on a small
 * canvas or into a window's surface and then read back rows, pixels or the damage rectangle;
 * palette tests ask which colour the screen gives for a requested one. Many tests work in stages
 * on one DC, so a clip, origin or palette set early still acts on later lines and the order of
 * steps matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/winsys/GdiTestSupport.h"
#include "tests/support/winsys/WinsysFixture.h"
#include "winsys/gdi/SystemPalette.h"
#include "winsys/gdi/WindowDC.h"

namespace {

HBRUSH Black() {
    return reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
}

// Squares a (0 to 10) and b (5 to 15) overlap in 5 to 10, so a point tells which squares the
// result took: (2, 2) lies in a alone, (7, 7) in both, (12, 12) in b alone, (12, 2) in neither.
TEST(Regions, CombineModesAndQueries) {
    HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15),
         out = CreateRectRgn(0, 0, 0, 0);
    // The result must hold in and must not hold out. RGN_DIFF is a minus b, an L-shape and so
    // COMPLEXREGION; RGN_COPY takes a and ignores b, which puts (12, 12) outside.
    struct Case {
        int mode, type;
        POINT in, out;
    } cases[] = {{RGN_AND, SIMPLEREGION, {7, 7}, {2, 2}},
                 {RGN_OR, COMPLEXREGION, {12, 12}, {12, 2}},
                 {RGN_XOR, COMPLEXREGION, {2, 2}, {7, 7}},
                 {RGN_DIFF, COMPLEXREGION, {2, 2}, {7, 7}},
                 {RGN_COPY, SIMPLEREGION, {7, 7}, {12, 12}}};
    for (const Case& c : cases) {
        EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.type) << c.mode;
        EXPECT_TRUE(PtInRegion(out, c.in.x, c.in.y)) << c.mode;
        EXPECT_FALSE(PtInRegion(out, c.out.x, c.out.y)) << c.mode;
    }
    RECT box;
    CombineRgn(out, a, b, RGN_OR);
    EXPECT_EQ(GetRgnBox(out, &box), COMPLEXREGION);
    EXPECT_EQ(box.right, 15);
    // Moves the corner (0, 0) of the union to (-5, 0): regions may reach into negative
    // coordinates, and they include their left and top edges.
    EXPECT_EQ(OffsetRgn(out, -5, 0), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(out, -5, 0));
    RECT inside{0, 0, 3, 3}, outside{20, 20, 30, 30};
    EXPECT_TRUE(RectInRegion(a, &inside));
    EXPECT_FALSE(RectInRegion(a, &outside));
    EXPECT_EQ(CombineRgn(out, a, nullptr, RGN_AND), ERROR);
    for (HRGN r : {a, b, out}) DeleteObject(r);
    // Coordinates beyond the 16-bit plane are clipped, not wrapped.
    HRGN wide = CreateRectRgn(-100000, 0, 100000, 1);
    EXPECT_TRUE(PtInRegion(wide, 30000, 0));
    DeleteObject(wide);
}

// Narrows one clip step by step: columns 2 to 7, then the same without 4 and 5, then column 2
// alone. What each fill or clear changes shows where drawing could land.
TEST(Clipping, RegionsRectsAndClipBox) {
    Canvas canvas(10, 4);
    HRGN clip = CreateRectRgn(2, 0, 8, 4);
    SelectClipRgn(canvas.dc(), clip);
    ExcludeClipRect(canvas.dc(), 4, 0, 6, 4);
    RECT all{0, 0, 10, 4};
    FillRect(canvas.dc(), &all, Black());
    EXPECT_EQ(canvas.Row(0), "..##..##..");
    RECT box;
    EXPECT_EQ(GetClipBox(canvas.dc(), &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.right, 8);
    IntersectClipRect(canvas.dc(), 0, 0, 3, 4);
    canvas.Clear();
    EXPECT_EQ(canvas.Row(0), "...#..##..");  // clearing is clipped too
    // The clip is device column 2 now. Visible means any part inside it; rectangles are
    // logical.
    SetViewportOrgEx(canvas.dc(), 1, 0, nullptr);
    const struct {
        RECT rect;
        BOOL visible;
    } cases[] = {{{1, 0, 2, 1}, TRUE},    // device column 2
                 {{-5, 0, 2, 1}, TRUE},   // partly inside
                 {{2, 0, 5, 4}, FALSE},   // device 3..6: where the clear stopped
                 {{5, 0, 7, 4}, FALSE},   // device 6..8: drawn on, but outside
                 {{1, 4, 2, 5}, FALSE}};  // below
    for (const auto& c : cases) {
        EXPECT_EQ(RectVisible(canvas.dc(), &c.rect), c.visible) << c.rect.left << "," << c.rect.top;
    }
    SetViewportOrgEx(canvas.dc(), 0, 0, nullptr);
    // A null region removes the clip, so Clear now reaches the columns it could not touch above.
    // GetClipRgn returns 0 when a DC has no clip region.
    SelectClipRgn(canvas.dc(), nullptr);
    canvas.Clear();
    EXPECT_EQ(canvas.CountInk(), 0);
    EXPECT_EQ(GetClipRgn(canvas.dc(), clip), 0);
    DeleteObject(clip);
}

// The frame lies inside the region: row 1 is its top edge, while row 2 has just the side columns 1
// and 6. Inverting swaps black and white in columns 1 to 6 and leaves 0 and 7 alone.
TEST(Clipping, RegionsPaintAndFrame) {
    Canvas canvas(8, 6);
    HRGN region = CreateRectRgn(1, 1, 7, 5);
    FrameRgn(canvas.dc(), region, Black(), 1, 1);
    EXPECT_EQ(canvas.Row(1), ".######.");
    EXPECT_EQ(canvas.Row(2), ".#....#.");
    InvertRgn(canvas.dc(), region);
    EXPECT_EQ(canvas.Row(2), "..####..");
    DeleteObject(region);
}

// Compares two routes to one shape, PolyPolygon and PtInRegion, pixel by pixel. The star crosses
// itself, so ALTERNATE leaves its middle empty and WINDING fills it.
TEST(Regions, APolygonRegionHoldsThePixelsPolygonFills) {
    const std::vector<POINT> triangle{{2, 1}, {18, 4}, {6, 19}};
    const std::vector<POINT> star{{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
    for (const auto& points : {triangle, star}) {
        for (int mode : {ALTERNATE, WINDING}) {
            Canvas canvas(21, 21);
            // A pen would add outline pixels that the region does not have.
            SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
            SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
            SetPolyFillMode(canvas.dc(), mode);
            const INT counts[1] = {static_cast<INT>(points.size())};
            PolyPolygon(canvas.dc(), points.data(), counts, 1);
            HRGN region = CreatePolygonRgn(points.data(), counts[0], mode);
            // Runs one pixel beyond the canvas on each side, where filled is false, so a region
            // that is too large is caught as well.
            for (int y = -1; y <= 21; y++) {
                for (int x = -1; x <= 21; x++) {
                    const bool filled =
                        x >= 0 && y >= 0 && x < 21 && y < 21 && canvas.At(x, y) == RGB(0, 0, 0);
                    EXPECT_EQ(PtInRegion(region, x, y) != FALSE, filled)
                        << points.size() << " " << mode << " " << x << "," << y;
                }
            }
            DeleteObject(region);
        }
    }
    const POINT line[3] = {{0, 0}, {5, 5}, {10, 10}};
    // No points, one point and three points on a line enclose no area; the result is still a
    // region, but an empty one.
    for (int count : {0, 1, 3}) {
        HRGN region = CreatePolygonRgn(line, count, ALTERNATE);
        RECT box;
        EXPECT_EQ(GetRgnBox(region, &box), NULLREGION) << count;
        DeleteObject(region);
    }
}

// Device = logical - window origin + viewport origin, so logical 1 becomes 1 - 1 + 3 = 3, and
// DPtoLP takes 3 back to 1.
TEST(Origins, ViewportAndWindowOriginsShiftDrawing) {
    Canvas canvas(10, 4);
    SetViewportOrgEx(canvas.dc(), 3, 0, nullptr);
    SetWindowOrgEx(canvas.dc(), 1, 0, nullptr);
    SetPixel(canvas.dc(), 1, 1, RGB(0, 0, 0));
    EXPECT_EQ(canvas.Row(1), "...#......");
    POINT p{1, 1};
    LPtoDP(canvas.dc(), &p, 1);
    EXPECT_EQ(p.x, 3);
    DPtoLP(canvas.dc(), &p, 1);
    EXPECT_EQ(p.x, 1);
    // The viewport origin becomes 4, so the pixel drawn at device 3 is now logical 3 - 4 + 1 = 0.
    OffsetViewportOrgEx(canvas.dc(), 1, 0, nullptr);
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 1), RGB(0, 0, 0));
    POINT origin{};
    ASSERT_TRUE(GetViewportOrgEx(canvas.dc(), &origin));
    EXPECT_EQ(origin.x, 4);
    EXPECT_EQ(origin.y, 0);
    EXPECT_FALSE(GetViewportOrgEx(canvas.dc(), nullptr));
    // Clip regions stay in device coordinates; clip rectangles are logical.
    IntersectClipRect(canvas.dc(), 0, 0, 2, 4);
    RECT box;
    // GetClipBox answers in logical units too: the clip covers device columns 3 and 4, yet the box
    // reads 0 to 2.
    GetClipBox(canvas.dc(), &box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 2);
}

using WindowDCs = WinsysTest;

TEST_F(WindowDCs, DrawIntoTheClientAreaOfTheSurface) {
    // A bordered pop-up of 20 x 10: its client area lies one pixel inside the surface.
    HWND window = MakeWindow(WS_POPUP | WS_BORDER | WS_VISIBLE, 0, 0, 20, 10);
    WindowSurface* surface = GetWindowSurface(window);
    ASSERT_NE(surface, nullptr);
    std::fill(surface->pixels.begin(), surface->pixels.end(), 0xFFFFFFu);
    SetRectEmpty(&surface->damage);
    HDC dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    // Larger than the client area on all sides; the DC has to cut it to surface columns 1 to 18
    // and rows 1 to 8.
    RECT big{-5, -5, 50, 50};
    FillRect(dc, &big, Black());
    // Takes surface coordinates, not client ones; 20 is the row length.
    auto at = [&](int x, int y) { return surface->pixels[static_cast<size_t>(y) * 20 + x]; };
    EXPECT_EQ(at(1, 1), 0u);
    EXPECT_EQ(at(0, 1), 0xFFFFFFu);
    EXPECT_EQ(at(19, 8), 0xFFFFFFu);
    EXPECT_EQ(surface->damage.left, 1);
    EXPECT_EQ(surface->damage.right, 19);
    ReleaseDC(window, dc);

    // The rectangle is in client coordinates and covers surface columns 1 to 4 and rows 1 and 2:
    // (4, 2) is its last pixel, and (5, 2) keeps the black of the first fill.
    HDC paint = CreatePaintDC(window, RECT{0, 0, 4, 2});
    HBRUSH white = reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    FillRect(paint, &big, white);
    EXPECT_EQ(at(4, 2), 0xFFFFFFu);
    EXPECT_EQ(at(5, 2), 0u);
    ReleaseDC(window, paint);

    HDC whole = GetWindowDC(window);
    SetPixel(whole, 0, 0, RGB(0, 0, 0));
    EXPECT_EQ(at(0, 0), 0u);
    // The DC handle outlives its window: drawing on it then fails with CLR_INVALID, and it is
    // still handed to ReleaseDC.
    DestroyWindow(window);
    EXPECT_EQ(SetPixel(whole, 0, 0, RGB(0, 0, 0)), CLR_INVALID);
    ReleaseDC(window, whole);
}

TEST_F(WindowDCs, BeginPaintHandsOutADcClippedToTheUpdateArea) {
    HWND window = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 20, 10);
    Pump();
    WindowSurface* surface = GetWindowSurface(window);
    std::fill(surface->pixels.begin(), surface->pixels.end(), 0xFFFFFFu);
    // Without a border, client and surface coordinates agree. Right and bottom are exclusive, so
    // (5, 4) is the last pixel inside and (6, 4) the first one past it.
    RECT dirty{2, 2, 6, 5};
    InvalidateRect(window, &dirty, FALSE);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    ASSERT_NE(dc, nullptr);
    RECT all{0, 0, 20, 10};
    FillRect(dc, &all, Black());
    EndPaint(window, &paint);
    auto at = [&](int x, int y) { return surface->pixels[static_cast<size_t>(y) * 20 + x]; };
    EXPECT_EQ(at(2, 2), 0u);
    EXPECT_EQ(at(5, 4), 0u);
    EXPECT_EQ(at(6, 4), 0xFFFFFFu);
    EXPECT_EQ(at(1, 2), 0xFFFFFFu);
}

// Gives each test an 8-bit screen. The mode outlasts the fixture, so TearDown sets 32 bits again,
// whatever mode the test itself chose.
class PaletteScreen : public ::testing::Test {
protected:
    void SetUp() override { SetScreenMode(8); }
    void TearDown() override { SetScreenMode(32); }
};

TEST_F(PaletteScreen, CapabilitiesAndRealization) {
    HDC screen = GetDC(nullptr);
    EXPECT_TRUE(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 8);
    EXPECT_EQ(GetDeviceCaps(screen, SIZEPALETTE), 256);
    EXPECT_EQ(GetDeviceCaps(screen, NUMRESERVED), 20);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    PALETTEENTRY first[2];
    EXPECT_EQ(GetSystemPaletteEntries(screen, 254, 2, first), 2u);
    EXPECT_EQ(first[1].peRed, 255);

    std::vector<uint8_t> record(sizeof(LOGPALETTE) + 3 * sizeof(PALETTEENTRY));
    auto* logical = reinterpret_cast<LOGPALETTE*>(record.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = 3;
    logical->palPalEntry[0] = {0, 0, 0, 0};
    logical->palPalEntry[1] = {51, 102, 153, 0};
    logical->palPalEntry[2] = {255, 255, 255, 0};
    HPALETTE palette = CreatePalette(logical);
    EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(60, 100, 150)), 1u);
    // Before realization a plain colour snaps to a static colour.
    EXPECT_EQ(GetNearestColor(screen, RGB(51, 102, 153)), RGB(0, 128, 128));
    HPALETTE old = SelectPalette(screen, palette, FALSE);
    // Counts 3 entries, black and white included, although the screen already has these as static
    // colours.
    EXPECT_EQ(RealizePalette(screen), 3u);
    // PALETTERGB takes the nearest entry of the selected palette, here entry 1, which is off by 1,
    // 2 and 3; PALETTEINDEX names the entry itself.
    EXPECT_EQ(GetNearestColor(screen, PALETTERGB(50, 100, 150)), RGB(51, 102, 153));
    EXPECT_EQ(GetNearestColor(screen, PALETTEINDEX(1)), RGB(51, 102, 153));
    SetPixel(screen, 0, 0, PALETTEINDEX(1));
    EXPECT_EQ(GetPixel(screen, 0, 0), RGB(51, 102, 153));
    // Inverting works on palette indices: white (255) and black (0) swap.
    SetPixel(screen, 1, 0, RGB(255, 255, 255));
    PatBlt(screen, 1, 0, 1, 1, DSTINVERT);
    EXPECT_EQ(GetPixel(screen, 1, 0), RGB(0, 0, 0));
    SelectPalette(screen, old, FALSE);
    ReleaseDC(nullptr, screen);
    DeleteObject(palette);
}

// A logical palette of count colours (red = index, the given green and blue), none of
// them a static colour.
HPALETTE MakePalette(int count, BYTE green, BYTE blue) {
    std::vector<uint8_t> record(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
    auto* logical = reinterpret_cast<LOGPALETTE*>(record.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = static_cast<WORD>(count);
    // Red is i cut to a byte, so the colours differ for counts up to 256. The caller has to delete
    // the palette.
    for (int i = 0; i < count; i++) logical->palPalEntry[i] = {BYTE(i), green, blue, 0};
    return CreatePalette(logical);
}

std::vector<COLORREF> SystemColors(HDC dc) {
    PALETTEENTRY entries[256];
    GetSystemPaletteEntries(dc, 0, 256, entries);
    std::vector<COLORREF> colors;
    for (const PALETTEENTRY& e : entries) colors.push_back(RGB(e.peRed, e.peGreen, e.peBlue));
    return colors;
}

// Of 256 entries 20 are static, which leaves 236. The foreground palette takes 200 of them, at 10
// to 209 behind the first ten static colours, and 236 - 200 = 36 stay free at 210 to 245.
TEST_F(PaletteScreen, BackgroundRealizationTakesOnlyFreeEntries) {
    HDC front = GetDC(nullptr), back = GetDC(nullptr);
    HPALETTE foreground = MakePalette(200, 7, 9), background = MakePalette(50, 200, 11);
    HPALETTE oldFront = SelectPalette(front, foreground, FALSE);
    RealizePalette(front);
    std::vector<COLORREF> before = SystemColors(front);
    HPALETTE oldBack = SelectPalette(back, background, TRUE);
    RealizePalette(back);
    std::vector<COLORREF> after = SystemColors(front);
    // The foreground colours stay; the 36 free entries take the first background colours.
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 210, after.begin()));
    for (int i = 0; i < 36; i++) EXPECT_EQ(after[210 + i], RGB(i, 200, 11)) << i;
    for (int i : {0, 199}) EXPECT_EQ(GetNearestColor(front, PALETTEINDEX(i)), RGB(i, 7, 9)) << i;
    EXPECT_EQ(GetNearestColor(back, PALETTEINDEX(35)), RGB(35, 200, 11));
    // Background entries from 36 on found no free place and fall back to a colour already on the
    // screen.
    EXPECT_NE(GetNearestColor(back, PALETTEINDEX(49)), RGB(49, 200, 11));
    // Realized in the foreground, the second palette takes the entries over.
    SelectPalette(back, background, FALSE);
    RealizePalette(back);
    EXPECT_EQ(GetNearestColor(back, PALETTEINDEX(49)), RGB(49, 200, 11));
    EXPECT_NE(GetNearestColor(front, PALETTEINDEX(0)), RGB(0, 7, 9));
    SelectPalette(front, oldFront, FALSE);
    SelectPalette(back, oldBack, FALSE);
    ReleaseDC(nullptr, front);
    ReleaseDC(nullptr, back);
    DeleteObject(foreground);
    DeleteObject(background);
}

// A screen without RC_PALETTE still reports its 16 colours through GetSystemPaletteEntries.
TEST_F(PaletteScreen, SixteenColourMode) {
    SetScreenMode(4);
    HDC screen = GetDC(nullptr);
    EXPECT_FALSE(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 4);
    PALETTEENTRY entries[16];
    EXPECT_EQ(GetSystemPaletteEntries(screen, 0, 16, entries), 16u);
    EXPECT_EQ(GetNearestColor(screen, RGB(250, 10, 10)), RGB(255, 0, 0));
    ReleaseDC(nullptr, screen);
}

}  // namespace
