/*
 * Measures and draws text through GDI and checks that the two agree. The fixture selects a 20
 * pixel DejaVu Sans into a 200 x 80 canvas before each test, and its Width helper is the yardstick
 * for extents, DrawText rectangles and ink positions. Several calls are made twice, first without
 * a buffer to learn the size and then with one to get the data. A test that selects another font
 * has to select the fixture's again before deleting its own, or later measurements would use the
 * wrong one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/winsys/GdiTestSupport.h"
#include "winsys/typemanager/Kernel16.h"

namespace {

class Text : public ::testing::Test {
protected:
    void SetUp() override {
        font =
            CreateFontA(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "DejaVu Sans");
        old = SelectObject(canvas.dc(), font);
    }
    void TearDown() override {
        // The context must let go of the font first, since a selected object cannot be deleted.
        SelectObject(canvas.dc(), old);
        DeleteObject(font);
    }
    // Measures with whichever font the canvas has selected at that moment, so a result holds only
    // until another font is selected.
    int Width(const char* text) {
        SIZE size{};
        GetTextExtentPoint32A(canvas.dc(), text, static_cast<int>(std::strlen(text)), &size);
        return size.cx;
    }
    Canvas canvas{200, 80};
    HFONT font = nullptr;
    HFONT old = nullptr;
};

TEST_F(Text, MetricsFollowTheRequestedHeight) {
    TEXTMETRICA m;
    ASSERT_TRUE(GetTextMetricsA(canvas.dc(), &m));
    EXPECT_EQ(m.tmHeight, m.tmAscent + m.tmDescent);
    EXPECT_EQ(m.tmHeight - m.tmInternalLeading, 20);  // negative height: the em height
    HFONT cell =
        CreateFontA(20, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "DejaVu Sans");
    SelectObject(canvas.dc(), cell);
    TEXTMETRICA c;
    GetTextMetricsA(canvas.dc(), &c);
    EXPECT_EQ(c.tmHeight, 20);  // positive height: the cell height
    EXPECT_GE(c.tmWeight, 600);
    SelectObject(canvas.dc(), font);
    DeleteObject(cell);

    OUTLINETEXTMETRICA* outline = nullptr;
    // With no buffer the call answers the bytes needed, which include the name strings stored
    // behind the structure. The structure's own size would therefore be too small.
    UINT size = GetOutlineTextMetricsA(canvas.dc(), 0, nullptr);
    std::vector<uint8_t> buffer(size);
    outline = reinterpret_cast<OUTLINETEXTMETRICA*>(buffer.data());
    ASSERT_EQ(GetOutlineTextMetricsA(canvas.dc(), size, outline), size);
    EXPECT_EQ(outline->otmEMSquare, 2048u);
    // The name member is typed as a pointer but holds an offset from the start of the buffer, so
    // it is added to the buffer's address.
    EXPECT_STREQ(reinterpret_cast<const char*>(buffer.data()) +
                     reinterpret_cast<uintptr_t>(outline->otmpFamilyName),
                 "DejaVu Sans");
}

TEST_F(Text, ExtentsAgreeWithWidthsAndDrawing) {
    const char* text = "Hello, world";
    INT widths[256];
    ASSERT_TRUE(GetCharWidth32A(canvas.dc(), 0, 255, widths));
    int sum = 0;
    // The table is indexed by byte. A plain char may be signed, and codes from 0x80 up would then
    // give a negative index without the cast.
    for (const char* p = text; *p; p++) sum += widths[static_cast<uint8_t>(*p)];
    EXPECT_EQ(Width(text), sum);
    ABC abc[1];
    GetCharABCWidthsA(canvas.dc(), 'W', 'W', abc);
    // A and C are the blank space before and after the glyph and may be negative; B is unsigned,
    // hence the cast. Together they make up the full advance.
    EXPECT_EQ(abc[0].abcA + int(abc[0].abcB) + abc[0].abcC, widths[static_cast<uint8_t>('W')]);
    EXPECT_GT(Width("WWW"), Width("iii"));
    // One character at a time, as glyph outlines ask for advances.
    INT one = 0;
    ASSERT_TRUE(GetCharWidthA(canvas.dc(), 'W', 'W', &one));
    EXPECT_EQ(one, widths[static_cast<uint8_t>('W')]);
    // A range that runs backwards is refused, and so is one that goes beyond a single byte.
    EXPECT_FALSE(GetCharWidthA(canvas.dc(), 'b', 'a', &one));
    EXPECT_FALSE(GetCharWidthA(canvas.dc(), 0xFF, 0x100, &one));

    SetBkMode(canvas.dc(), TRANSPARENT);
    TextOutA(canvas.dc(), 10, 10, text, static_cast<int>(std::strlen(text)));
    // The bounds start at the opposite ends and close in on the ink, so that the first inked pixel
    // sets both.
    int left = 200, right = 0;
    for (int y = 0; y < 80; y++) {
        for (int x = 0; x < 200; x++) {
            if (canvas.At(x, y) != RGB(255, 255, 255))
                left = std::min(left, x), right = std::max(right, x);
        }
    }
    EXPECT_GE(left, 10);
    EXPECT_LE(right, 10 + Width(text));
    // The euro sign is byte 0x80 of the code page: it has a glyph of its own.
    EXPECT_NE(widths[0x80], 0);
}

TEST_F(Text, AlignmentAndOpaqueBackground) {
    // The point (100, 40) now names the right end of the text and its baseline instead of the top
    // left corner.
    SetTextAlign(canvas.dc(), TA_RIGHT | TA_BASELINE);
    SetBkMode(canvas.dc(), OPAQUE);
    SetBkColor(canvas.dc(), RGB(0, 0, 0));
    // Text and background are both black, so the whole background box reads as black whether or
    // not a glyph covers the sampled pixel.
    SetTextColor(canvas.dc(), RGB(0, 0, 0));
    TextOutA(canvas.dc(), 100, 40, "ab", 2);
    TEXTMETRICA m;
    GetTextMetricsA(canvas.dc(), &m);
    int w = Width("ab");
    // The box runs from x = 100 - w to 99, and from the ascent above the baseline to the last row
    // of the descent. The pixels just outside, at 100 and 100 - w - 1, stay white.
    EXPECT_EQ(canvas.At(100 - w, 40 - m.tmAscent), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(99, 40 + m.tmDescent - 1), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(100, 40), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(100 - w - 1, 40), RGB(255, 255, 255));
}

TEST_F(Text, DrawTextBreaksWordsAndMeasures) {
    TEXTMETRICA m;
    GetTextMetricsA(canvas.dc(), &m);
    const char* text = "one two three four";
    // There is room for "one two" and two spare pixels, too little for a third word.
    RECT r{0, 0, Width("one two") + 2, 0};
    int height = DrawTextA(canvas.dc(), text, -1, &r, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(height, 3 * m.tmHeight);  // "one two", "three", "four"
    EXPECT_EQ(r.bottom, height);
    // Measuring pulls the right edge in to the widest line, so the two spare pixels are gone.
    EXPECT_EQ(r.right, Width("one two"));
    EXPECT_EQ(canvas.CountInk(), 0);  // measuring draws nothing

    RECT single{0, 0, 500, 0};
    DrawTextA(canvas.dc(), text, -1, &single, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(single.right, Width(text));
    EXPECT_EQ(single.bottom, m.tmHeight);

    RECT lines{0, 0, 500, 0};
    // "\r\n" counts as one break and a lone "\n" as another, which makes three lines.
    EXPECT_EQ(DrawTextA(canvas.dc(), "a\r\nb\nc", -1, &lines, DT_CALCRECT), 3 * m.tmHeight);
}

TEST_F(Text, PrefixesUnderlineAndDoubleAmpersandsShowOne) {
    RECT r{0, 0, 500, 0};
    DrawTextA(canvas.dc(), "&&", -1, &r, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(r.right, Width("&"));
    // Measuring has overwritten the rectangle, so it is set afresh before each call.
    r = RECT{0, 0, 500, 0};
    DrawTextA(canvas.dc(), "&File", -1, &r, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(r.right, Width("File"));
    r = RECT{0, 0, 500, 0};
    DrawTextA(canvas.dc(), "&File", -1, &r, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    EXPECT_EQ(r.right, Width("&File"));

    // The underline under "F" lies below the baseline; without the prefix there is none.
    TEXTMETRICA m;
    GetTextMetricsA(canvas.dc(), &m);
    SetBkMode(canvas.dc(), TRANSPARENT);
    RECT area{0, 0, 200, 40};
    DrawTextA(canvas.dc(), "&File", -1, &area, DT_SINGLELINE);
    int underline = 0;
    // Looks for the row below the baseline with the most black pixels within the width of "F". No
    // letter of "File" goes below the baseline, so a nearly full row there can only be the
    // underline.
    for (int y = m.tmAscent + 1; y < m.tmHeight; y++)
        underline = std::max(underline, [&] {
            int n = 0;
            for (int x = 0; x < Width("F"); x++) n += canvas.At(x, y) == RGB(0, 0, 0);
            return n;
        }());
    EXPECT_GE(underline, Width("F") - 1);
}

TEST_F(Text, DrawTextAlignsAndClips) {
    SetBkMode(canvas.dc(), TRANSPARENT);
    RECT area{20, 10, 180, 70};
    DrawTextA(canvas.dc(), "Mid", -1, &area, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    int left = 200, right = 0, top = 80, bottom = 0;
    for (int y = 0; y < 80; y++) {
        for (int x = 0; x < 200; x++) {
            if (canvas.At(x, y) == RGB(255, 255, 255)) continue;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
            bottom = std::max(bottom, y);
        }
    }
    // The area's centre is x = (20 + 180) / 2 = 100 and y = (10 + 70) / 2 = 40. The ink is allowed
    // to be a little off, because centring goes by advance widths and line height, not by the
    // inked pixels.
    EXPECT_NEAR((left + right) / 2.0, 100, Width("M") / 2.0);
    EXPECT_NEAR((top + bottom) / 2.0, 40, 6);
    canvas.Clear();
    RECT narrow{0, 0, 5, 40};
    // Without DT_NOCLIP the drawing is cut at the rectangle, so nothing may appear from x = 5 on.
    DrawTextA(canvas.dc(), "WWWW", -1, &narrow, DT_SINGLELINE);
    for (int y = 0; y < 40; y++) {
        for (int x = 5; x < 200; x++) ASSERT_EQ(canvas.At(x, y), RGB(255, 255, 255));
    }
    // Eight letters do not fit, so the text is cut until it fits with its dots. The width is
    // chosen to hold exactly three letters and the dots.
    RECT ellipsis{0, 0, Width("WWW..."), 0};
    char text[] = "WWWWWWWW";
    DrawTextA(canvas.dc(), text, -1, &ellipsis, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
    EXPECT_EQ(ellipsis.right, Width("WWW..."));
}

TEST_F(Text, GlyphOutlineOfLowercaseL) {
    // DejaVu's "l" is one rectangle: one closed polygon of straight lines.
    HFONT big =
        CreateFontA(-2048, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, OUT_TT_PRECIS, 0, 0, 0, "DejaVu Sans");
    SelectObject(canvas.dc(), big);
    // Each entry is a fixed-point number with the fraction first, so {0, 1} means 1.0 and the
    // matrix leaves the glyph as it is.
    MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS metrics;
    DWORD size = GetGlyphOutlineA(canvas.dc(), 'l', GGO_NATIVE, &metrics, 0, nullptr, &identity);
    ASSERT_NE(size, GDI_ERROR);
    ASSERT_GT(size, sizeof(TTPOLYGONHEADER));
    std::vector<uint8_t> buffer(size);
    ASSERT_EQ(
        GetGlyphOutlineA(canvas.dc(), 'l', GGO_NATIVE, &metrics, size, buffer.data(), &identity),
        size);
    auto header = reinterpret_cast<const TTPOLYGONHEADER*>(buffer.data());
    EXPECT_EQ(header->dwType, TT_POLYGON_TYPE);
    EXPECT_EQ(header->cb, size);  // a single contour
    // The header holds the contour's first point; the curve records behind it add the others.
    std::vector<POINTFX> points{header->pfxStart};
    size_t at = sizeof(TTPOLYGONHEADER);
    while (at < header->cb) {
        auto curve = reinterpret_cast<const TTPOLYCURVE*>(buffer.data() + at);
        EXPECT_EQ(curve->wType, TT_PRIM_LINE);
        for (int i = 0; i < curve->cpfx; i++) points.push_back(curve->apfx[i]);
        // A record is two WORDs followed by as many points as it counts. The structure declares
        // just one point, so its sizeof would not give the right step.
        at += sizeof(WORD) * 2 + sizeof(POINTFX) * curve->cpfx;
    }
    // Four points are the four corners; the edge back to the start is implied and not stored.
    EXPECT_EQ(points.size(), 4u);
    int minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
    for (const POINTFX& p : points) {
        EXPECT_EQ(p.x.fract, 0);
        minX = std::min<int>(minX, p.x.value), maxX = std::max<int>(maxX, p.x.value);
        minY = std::min<int>(minY, p.y.value), maxY = std::max<int>(maxY, p.y.value);
    }
    // At 2048 pixels per em the outline is in the font's own units: the stem sits on the
    // baseline and reaches the ascender.
    EXPECT_EQ(minY, 0);
    EXPECT_EQ(maxY, 1556);
    EXPECT_GT(maxX - minX, 100);
    EXPECT_LT(maxX - minX, 400);

    EXPECT_NE(GetGlyphOutlineA(canvas.dc(), 'l', GGO_METRICS, &metrics, 0, nullptr, &identity),
              GDI_ERROR);
    EXPECT_GT(metrics.gmCellIncX, metrics.gmptGlyphOrigin.x);
    // The bitmap below is wanted at the fixture's size, so its font comes back before the large
    // one is deleted.
    SelectObject(canvas.dc(), font);
    DeleteObject(big);

    DWORD bitmapSize =
        GetGlyphOutlineA(canvas.dc(), 'l', GGO_BITMAP, &metrics, 0, nullptr, &identity);
    std::vector<uint8_t> bits(bitmapSize);
    GetGlyphOutlineA(canvas.dc(), 'l', GGO_BITMAP, &metrics, bitmapSize, bits.data(), &identity);
    // Each row is padded to a multiple of four bytes: a box 2 pixels wide takes (2 + 31) / 32 * 4
    // = 4 bytes per row.
    EXPECT_EQ(bitmapSize, (metrics.gmBlackBoxX + 31) / 32 * 4 * metrics.gmBlackBoxY);
    EXPECT_NE(bits[0], 0);
}

TEST_F(Text, FamiliesAreEnumerated) {
    std::vector<std::string> families;
    EnumFontFamiliesA(
        canvas.dc(), nullptr,
        [](const LOGFONTA* lf, const TEXTMETRICA*, DWORD type, LPARAM data) {
            // TrueType faces, and the Type Manager's Type 1 faces as device fonts.
            const char* tag = type == TRUETYPE_FONTTYPE ? "" : type == DEVICE_FONTTYPE ? "*" : "?";
            // The tag goes in front of the name, so a Type 1 family is found below as "*" plus its
            // name, and a leading "?" reveals a face of some other type.
            reinterpret_cast<std::vector<std::string>*>(data)->push_back(tag +
                                                                         std::string(lf->lfFaceName));
            // Enumeration goes on only while the callback returns a value other than zero.
            return 1;
        },
        reinterpret_cast<LPARAM>(&families));
    EXPECT_NE(std::find(families.begin(), families.end(), "DejaVu Sans"), families.end());
    for (const std::string& family : families) EXPECT_NE(family[0], '?') << family;
    for (const std::string& family : Type1Families())
        EXPECT_NE(std::find(families.begin(), families.end(), "*" + family), families.end());
    int styles = 0;
    // With a family named, the callback runs once for each of its styles rather than once per
    // family.
    EnumFontFamiliesA(
        canvas.dc(), "DejaVu Sans",
        [](const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM data) {
            ++*reinterpret_cast<int*>(data);
            return 1;
        },
        reinterpret_cast<LPARAM>(&styles));
    EXPECT_GE(styles, 2);
}

}  // namespace
