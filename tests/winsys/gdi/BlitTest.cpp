/*
 * Checks raster operations, stretched and monochrome blits, scrolling and device-independent
 * bitmaps by drawing a few pixels and reading them back. Each test builds its own small canvases
 * or device contexts, so none depends on another. In the row strings '#' is a black pixel and '.'
 * a white one. The raster tests give each pixel a different combination of inputs, so one blit or
 * pair of lines yields a whole truth table.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/winsys/GdiTestSupport.h"

namespace {

// Every raster operation by its truth table: pattern 0xF0, source 0xCC and destination
// 0xAA as per-pixel bits give back the operation's index.
TEST(RasterOps, NamedCodesMatchTheirTruthTables) {
    // A raster code carries its truth table index in bits 16 to 23, so 0x00B8074A has index 0xB8.
    struct Case {
        DWORD rop;
        uint8_t index;
    } cases[] = {{SRCCOPY, 0xCC},    {SRCPAINT, 0xEE},   {SRCAND, 0x88},      {SRCINVERT, 0x66},
                 {SRCERASE, 0x44},   {NOTSRCCOPY, 0x33}, {NOTSRCERASE, 0x11}, {MERGECOPY, 0xC0},
                 {MERGEPAINT, 0xBB}, {PATCOPY, 0xF0},    {PATPAINT, 0xFB},    {PATINVERT, 0x5A},
                 {DSTINVERT, 0x55},  {BLACKNESS, 0x00},  {WHITENESS, 0xFF},   {0x00B8074A, 0xB8}};
    // Eight pixels, one per combination; a monochrome destination shows the result bits.
    for (const Case& c : cases) {
        // The blit overwrites the destination, so each operation starts from new canvases.
        Canvas dst(8, 1), src(8, 1);
        for (int k = 0; k < 8; k++) {
            // Pixel number k holds its own inputs: bit 2 is the pattern, bit 1 the source and bit
            // 0 the destination. For SRCAND source and destination are both white only at pixels 3
            // and 7, which gives 0x88.
            SetPixel(src.dc(), k, 0, (k & 2) ? RGB(255, 255, 255) : RGB(0, 0, 0));
            SetPixel(dst.dc(), k, 0, (k & 1) ? RGB(255, 255, 255) : RGB(0, 0, 0));
        }
        // Pattern: white on pixels 4..7, a tile of 8 x 1.
        struct {
            BITMAPINFOHEADER header;
            uint32_t pixels[8];
        } dib{};
        dib.header = {sizeof(BITMAPINFOHEADER), 8, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        for (int k = 0; k < 8; k++) dib.pixels[k] = (k & 4) ? 0xFFFFFF : 0;
        HBRUSH pattern = CreateDIBPatternBrushPt(&dib, DIB_RGB_COLORS);
        SelectObject(dst.dc(), pattern);
        BitBlt(dst.dc(), 0, 0, 8, 1, src.dc(), 0, 0, c.rop);
        uint8_t result = 0;
        for (int k = 0; k < 8; k++) {
            if (dst.At(k, 0) == RGB(255, 255, 255))
                result = static_cast<uint8_t>(result | (1 << k));
        }
        EXPECT_EQ(result, c.index) << std::hex << c.rop;
        // A brush cannot be deleted while it is selected, so a stock brush takes its place first.
        SelectObject(dst.dc(), GetStockObject(WHITE_BRUSH));
        DeleteObject(pattern);
    }
}

TEST(RasterOps, AllSixteenBinaryModes) {
    for (int mode = R2_BLACK; mode <= R2_WHITE; mode++) {
        // The canvas starts white, so blackening pixels 0 and 2 gives black, white, black, white.
        Canvas canvas(4, 1);
        // Pen bit from the pen colour, destination bit from the pixel: four combinations.
        SetPixel(canvas.dc(), 0, 0, RGB(0, 0, 0));
        SetPixel(canvas.dc(), 2, 0, RGB(0, 0, 0));
        SetROP2(canvas.dc(), mode);
        MoveToEx(canvas.dc(), 0, 0, nullptr);
        // LineTo leaves out its end point, so this draws pixels 0 and 1 only and the white line
        // can begin at 2. The black pen is the one a new context holds.
        LineTo(canvas.dc(), 2, 0);  // black pen over (black, white)
        HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
        SelectObject(canvas.dc(), white);
        MoveToEx(canvas.dc(), 2, 0, nullptr);
        LineTo(canvas.dc(), 4, 0);  // white pen over (black, white)
        SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
        DeleteObject(white);
        int table = 0;
        int bitOf[4] = {0, 1, 2, 3};  // (pen, dest) = (0,0) (0,1) (1,0) (1,1)
        for (int k = 0; k < 4; k++) {
            if (canvas.At(k, 0) == RGB(255, 255, 255)) table |= 1 << bitOf[k];
        }
        // The modes count from 1 and the tables from 0. R2_COPYPEN is 13: only pixels 2 and 3 turn
        // white, giving binary 1100, or 12.
        EXPECT_EQ(table, mode - 1) << mode;
    }
}

TEST(Blits, StretchReplicatesAndShrinks) {
    Canvas src(2, 2), dst(8, 8);
    SetPixel(src.dc(), 0, 0, RGB(0, 0, 0));
    SetPixel(src.dc(), 1, 1, RGB(0, 0, 0));
    StretchBlt(dst.dc(), 0, 0, 8, 8, src.dc(), 0, 0, 2, 2, SRCCOPY);
    // Each source pixel becomes a 4 by 4 block, and the two black ones lie on the diagonal.
    EXPECT_EQ(dst.Row(0), "####....");
    EXPECT_EQ(dst.Row(3), "####....");
    EXPECT_EQ(dst.Row(4), "....####");
    // Mirrored by a negative width.
    StretchBlt(dst.dc(), 8, 0, -8, 8, src.dc(), 0, 0, 2, 2, SRCCOPY);
    // From x 8 with width -8 the same columns are filled right to left, so the source's black left
    // pixel lands on columns 4 to 7.
    EXPECT_EQ(dst.Row(0), "....####");

    // Shrinking in the default mode keeps black pixels (and of the pixels merged).
    Canvas big(4, 1), small(2, 1);
    SetPixel(big.dc(), 1, 0, RGB(0, 0, 0));
    StretchBlt(small.dc(), 0, 0, 2, 1, big.dc(), 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(small.Row(0), "#.");
    // This mode combines merged pixels with OR, so the white pixel 0 wins over the black pixel 1
    // and the result is white.
    SetStretchBltMode(small.dc(), WHITEONBLACK);
    StretchBlt(small.dc(), 0, 0, 2, 1, big.dc(), 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(small.Row(0), "..");
}

TEST(Blits, MonochromeSourceTakesTextAndBackgroundColours) {
    HDC mono = CreateCompatibleDC(nullptr);
    HBITMAP bits = CreateCompatibleBitmap(mono, 2, 1);  // monochrome, as the DC holds
    BITMAP info;
    GetObjectA(bits, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 1);
    SelectObject(mono, bits);
    // A new bitmap's contents are undefined, so it is filled before the single black pixel is set.
    PatBlt(mono, 0, 0, 2, 1, WHITENESS);
    SetPixel(mono, 0, 0, RGB(0, 0, 0));
    Canvas dst(2, 1);
    SetTextColor(dst.dc(), RGB(255, 0, 0));
    SetBkColor(dst.dc(), RGB(0, 255, 0));
    // Black source bits take the destination's text colour and white ones its background colour.
    BitBlt(dst.dc(), 0, 0, 2, 1, mono, 0, 0, SRCCOPY);
    EXPECT_EQ(dst.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(dst.At(1, 0), RGB(0, 255, 0));
    // Colour into monochrome: the source's background colour becomes white.
    SetBkColor(dst.dc(), RGB(255, 0, 0));
    BitBlt(mono, 0, 0, 2, 1, dst.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(mono, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(mono, 1, 0), RGB(0, 0, 0));
    // The context goes first, because a bitmap still selected into one cannot be deleted.
    DeleteDC(mono);
    DeleteObject(bits);
}

TEST(Blits, ScrollMovesPixelsAndReportsTheUncoveredStrip) {
    Canvas canvas(6, 3);
    SetPixel(canvas.dc(), 4, 1, RGB(0, 0, 0));
    RECT update;
    // ScrollDC fills in an existing region, so an empty one has to be made beforehand.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ScrollDC(canvas.dc(), -2, 0, nullptr, nullptr, region, &update);
    // The black pixel moves from column 4 to 2, while its old copy stays in the uncovered columns
    // 4 and 5.
    EXPECT_EQ(canvas.Row(1), "..#.#.");  // the uncovered strip is left for repainting
    EXPECT_EQ(update.left, 4);
    EXPECT_EQ(update.right, 6);
    EXPECT_TRUE(PtInRegion(region, 5, 0));
    EXPECT_FALSE(PtInRegion(region, 3, 0));
    DeleteObject(region);
}

TEST(Dibs, SectionsOfEveryDepthRoundTrip) {
    for (int depth : {1, 4, 8, 24, 32}) {
        struct {
            BITMAPINFOHEADER header;
            RGBQUAD colors[256];
        } info{};
        info.header = {sizeof(BITMAPINFOHEADER), 5, 3, 1, WORD(depth), BI_RGB, 0, 0, 0, 0, 0};
        // Depths up to 8 need a colour table of 2, 16 or 256 entries; 24 and 32 store colours
        // directly and skip the loop, so its division never meets zero.
        int colors = depth <= 8 ? 1 << depth : 0;
        for (int i = 0; i < colors; i++) {
            // An even grey ramp from black to white: at depth 4 the step is 17, and entry 15 is
            // 255. White therefore has all its index bits set.
            BYTE v = static_cast<BYTE>(i * 255 / (colors - 1));
            info.colors[i] = RGBQUAD{v, v, v, 0};
        }
        void* bits = nullptr;
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP section = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                           &bits, nullptr, 0);
        ASSERT_NE(section, nullptr) << depth;
        SelectObject(dc, section);
        SetPixel(dc, 1, 0, RGB(255, 255, 255));
        SetPixel(dc, 3, 2, RGB(255, 255, 255));
        EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 255, 255)) << depth;
        EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0)) << depth;
        // Bottom-up: row 0 of the picture is the last stored row.
        int rowBytes = ((5 * depth + 31) & ~31) / 8;
        const uint8_t* top = static_cast<uint8_t*>(bits) + 2 * rowBytes;
        // The byte where pixel 1 begins: 0 for depths 1 and 4, then 1, 3 and 4. At the shallow
        // depths it also holds pixel 0, which is black and adds no bits.
        EXPECT_NE(top[depth * 1 / 8], 0) << depth;
        DIBSECTION ds;
        EXPECT_EQ(GetObjectA(section, sizeof ds, &ds), int(sizeof ds));
        EXPECT_EQ(ds.dsBm.bmBitsPixel, depth);
        EXPECT_EQ(ds.dsBm.bmBits, bits);

        // Read back as 32-bit top-down rows.
        struct {
            BITMAPINFOHEADER header;
            RGBQUAD colors[1];
        } out{};
        // The negative height asks for top-down rows, so pixel (x, y) is at y * 5 + x.
        out.header = {sizeof(BITMAPINFOHEADER), 5, -3, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        uint32_t pixels[15] = {};
        // GetDIBits needs the bitmap not to be selected into a context, so a one-pixel bitmap
        // replaces it.
        SelectObject(dc, ToGdiObject(CreateBitmap(1, 1, 1, 1, nullptr)));
        EXPECT_EQ(GetDIBits(dc, section, 0, 3, pixels, reinterpret_cast<BITMAPINFO*>(&out),
                            DIB_RGB_COLORS),
                  3);
        EXPECT_EQ(pixels[1], 0xFFFFFFu & 0xFFFFFF) << depth;
        EXPECT_EQ(pixels[2 * 5 + 3], 0xFFFFFFu) << depth;
        EXPECT_EQ(pixels[0], 0u) << depth;
        DeleteDC(dc);
        DeleteObject(section);
    }
}

TEST(Dibs, StretchDIBitsCountsSourceRowsFromTheBottom) {
    struct {
        BITMAPINFOHEADER header;
        uint32_t pixels[4];
    } dib{};
    dib.header = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    dib.pixels[0] = 0x000000;  // bottom row, left
    dib.pixels[1] = 0xFFFFFF;
    dib.pixels[2] = 0xFFFFFF;  // top row
    dib.pixels[3] = 0xFFFFFF;
    Canvas canvas(4, 4);
    StretchDIBits(canvas.dc(), 0, 0, 4, 4, 0, 0, 2, 2, dib.pixels,
                  reinterpret_cast<BITMAPINFO*>(&dib), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(canvas.Row(0), "....");
    // The height is positive, so the first stored row is the bottom one; its black left pixel
    // doubles into the lower left corner.
    EXPECT_EQ(canvas.Row(3), "##..");
    canvas.Clear();
    SetDIBitsToDevice(canvas.dc(), 1, 1, 2, 2, 0, 0, 0, 2, dib.pixels,
                      reinterpret_cast<BITMAPINFO*>(&dib), DIB_RGB_COLORS);
    // No scaling here: the 2 by 2 image sits at (1, 1), so its bottom left pixel falls on column 1
    // of row 2.
    EXPECT_EQ(canvas.Row(2), ".#..");
}

TEST(Dibs, TheDibDriverDrawsIntoAPackedBitmap) {
    // A 4 x 2, 8-bit packed bitmap: header, 256 colours, rows.
    std::vector<uint8_t> packed(sizeof(BITMAPINFOHEADER) + 256 * 4 + 2 * 4, 0);
    BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 4, 2, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
    std::memcpy(packed.data(), &header, sizeof header);
    RGBQUAD* table = reinterpret_cast<RGBQUAD*>(packed.data() + sizeof header);
    // The rows are zero-filled, so entry 0 makes the whole picture white at the start.
    table[0] = RGBQUAD{255, 255, 255, 0};
    // RGBQUAD runs blue, green, red, so this entry is pure red.
    table[7] = RGBQUAD{0, 0, 255, 0};
    // The context draws straight into the vector's memory, which must not be resized while the
    // context lives.
    HDC dc = CreateDCA("DIB", nullptr, nullptr, reinterpret_cast<const DEVMODEA*>(packed.data()));
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 8);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 4);
    // This shade is not in the table, so the fill has to settle on the nearest entry, 7.
    HBRUSH red = CreateSolidBrush(RGB(250, 0, 0));
    // Right and bottom are exclusive: the fill covers pixels 1 and 2 of the top row.
    RECT r{1, 0, 3, 1};
    FillRect(dc, &r, red);
    const uint8_t* rows = packed.data() + sizeof header + 1024;
    EXPECT_EQ(rows[4 + 1], 7);  // the top row is stored last
    EXPECT_EQ(rows[1], 0);
    DeleteDC(dc);
    DeleteObject(red);
    // Three bits per pixel is no valid depth, so creating the context has to fail.
    header.biBitCount = 3;
    std::memcpy(packed.data(), &header, sizeof header);
    EXPECT_EQ(CreateDCA("DIB", nullptr, nullptr, reinterpret_cast<const DEVMODEA*>(packed.data())),
              nullptr);
}

}  // namespace
