/*
 * Draws lines, shapes and fills through GDI on small memory canvases and checks the pixels that
 * come out. Most checks read a canvas back as text, one character per pixel, with '#' for ink and
 * '.' for white, so an expected row can be compared by eye; others sample one colour or count the
 * ink. Tests that select a pen of their own put a stock or earlier pen back before deleting it,
 * because a selected object is refused by DeleteObject. The last tests leave pixels aside and
 * check that rule, along with the saving and restoring of context state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/winsys/GdiTestSupport.h"

namespace {

TEST(Lines, LeaveOutTheLastPixel) {
    Canvas canvas(8, 3);
    MoveToEx(canvas.dc(), 1, 1, nullptr);
    // The line covers x = 1 to 5 and leaves pixel 6 blank, yet the current position still moves to
    // 6. That is what lets a following LineTo start there without a gap.
    LineTo(canvas.dc(), 6, 1);
    EXPECT_EQ(canvas.Row(1), ".#####..");
    POINT at;
    GetCurrentPositionEx(canvas.dc(), &at);
    EXPECT_EQ(at.x, 6);
}

TEST(Lines, PolylineSegmentsMeetWithoutOverlap) {
    // An xor pen would erase any pixel drawn twice.
    Canvas canvas(6, 6);
    SetROP2(canvas.dc(), R2_XORPEN);
    // White xor white gives black, so a pixel drawn once on the white canvas reads as ink and one
    // drawn twice would read as white again.
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    SelectObject(canvas.dc(), pen);
    // The first point is repeated to close the square. Each segment leaves its end pixel to the
    // next one, and the last segment stops short of (1, 1), which the first has already drawn.
    POINT square[5] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}, {1, 1}};
    Polyline(canvas.dc(), square, 5);
    EXPECT_EQ(canvas.Row(1), ".####.");
    EXPECT_EQ(canvas.Row(2), ".#..#.");
    EXPECT_EQ(canvas.Row(4), ".####.");
    SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST(Lines, DiagonalsAndLineDDA) {
    Canvas canvas(5, 5);
    MoveToEx(canvas.dc(), 0, 0, nullptr);
    LineTo(canvas.dc(), 4, 4);
    // The loop stops at 3 because (4, 4) is the end point, which stays white.
    for (int i = 0; i < 4; i++) EXPECT_EQ(canvas.At(i, i), RGB(0, 0, 0)) << i;
    EXPECT_EQ(canvas.At(4, 4), RGB(255, 255, 255));
    std::vector<POINT> visited;
    // The callback captures nothing, so that it converts to a plain function pointer; the vector
    // reaches it through the LPARAM instead. From 0 to 3 it is called for x = 0, 1 and 2, the end
    // point being left out here too.
    LineDDA(
        0, 0, 3, 0,
        [](int x, int y, LPARAM data) {
            reinterpret_cast<std::vector<POINT>*>(data)->push_back({x, y});
        },
        reinterpret_cast<LPARAM>(&visited));
    ASSERT_EQ(visited.size(), 3u);
    EXPECT_EQ(visited[2].x, 2);
}

TEST(Lines, NotXorPenDrawnTwiceRestores) {
    Canvas canvas(10, 10);
    Rectangle(canvas.dc(), 2, 2, 8, 8);
    // This mode stores not (pen xor destination). Applied twice with the same pen it gives back
    // the destination, whatever the colours, so the line may cross both the outline and the inside
    // of the rectangle.
    SetROP2(canvas.dc(), R2_NOTXORPEN);
    for (int i = 0; i < 2; i++) {
        MoveToEx(canvas.dc(), 0, 5, nullptr);
        LineTo(canvas.dc(), 10, 5);
    }
    SetROP2(canvas.dc(), R2_COPYPEN);
    // The reference is drawn afresh without the line, so the comparison covers the whole picture
    // and not just row 5.
    Canvas expected(10, 10);
    Rectangle(expected.dc(), 2, 2, 8, 8);
    for (int y = 0; y < 10; y++) EXPECT_EQ(canvas.Row(y), expected.Row(y));
}

TEST(Lines, DashedPenLeavesGaps) {
    Canvas canvas(40, 1);
    HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    SelectObject(canvas.dc(), pen);
    // In opaque mode the gaps would be painted in the background colour; transparent mode leaves
    // them untouched.
    SetBkMode(canvas.dc(), TRANSPARENT);
    MoveToEx(canvas.dc(), 0, 0, nullptr);
    LineTo(canvas.dc(), 12, 0);
    // A dot is three pixels on and three off, so twelve pixels hold exactly two periods.
    EXPECT_EQ(canvas.Row(0).substr(0, 12), "###...###...");
    SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

// Lines that run far beyond the bitmap, both ways along each axis, keep the dash they
// would have had from their first point.
TEST(Lines, LongLevelAndUprightLinesKeepTheirDashPastTheEdge) {
    Canvas canvas(12, 1);
    Canvas upright(1, 12);
    HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    for (HDC dc : {canvas.dc(), upright.dc()}) {
        SelectObject(dc, pen);
        SetBkMode(dc, TRANSPARENT);
    }
    MoveToEx(canvas.dc(), -1000, 0, nullptr);
    LineTo(canvas.dc(), 40000, 0);
    // Pixel x is the walk's pixel x + 1000 of a dot pattern of period 6.
    std::string level;
    // For x = 0 the walk is at pixel 1000, and 1000 % 6 = 4 falls in a gap. The next dash starts
    // at x = 2, where 1002 % 6 = 0, giving "..###...###.".
    for (int x = 0; x < 12; ++x) level += (x + 1000) % 6 < 3 ? '#' : '.';
    EXPECT_EQ(canvas.Row(0), level);
    MoveToEx(upright.dc(), 0, 40000, nullptr);
    LineTo(upright.dc(), 0, -7);
    std::string column;
    // The canvas is one pixel wide, so each row adds a single character and the column can be
    // compared as one string.
    for (int y = 0; y < 12; ++y) column += upright.Row(y);
    // Walking up from 40000, pixel y is the walk's pixel 40000 - y.
    std::string expected;
    // At y = 0 the remainder is 40000 % 6 = 4, a gap; at y = 2 it is 2, which is the last pixel of
    // a dash met from below.
    for (int y = 0; y < 12; ++y) expected += (40000 - y) % 6 < 3 ? '#' : '.';
    EXPECT_EQ(column, expected);
    // One pen is selected into two contexts, and both have to let go of it before it can be
    // deleted.
    for (HDC dc : {canvas.dc(), upright.dc()}) SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST(Shapes, RectangleOutlineAndNullPenFill) {
    Canvas canvas(12, 12);
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
    Rectangle(canvas.dc(), 0, 0, 10, 10);
    EXPECT_EQ(canvas.CountInk(), 81);  // one pixel less each way without a pen
    canvas.Clear();
    // The right and bottom edges are exclusive and the missing pen takes one more pixel, so 11
    // becomes 10 each way and the area 100.
    Rectangle(canvas.dc(), 0, 0, 11, 11);
    EXPECT_EQ(canvas.CountInk(), 100);

    canvas.Clear();
    SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
    SelectObject(canvas.dc(), GetStockObject(NULL_BRUSH));
    // The box covers x = 1 to 4 and y = 1 to 3, so row 4 must stay empty.
    Rectangle(canvas.dc(), 1, 1, 5, 4);
    EXPECT_EQ(canvas.Row(1), ".####.......");
    EXPECT_EQ(canvas.Row(2), ".#..#.......");
    EXPECT_EQ(canvas.Row(3), ".####.......");
    EXPECT_EQ(canvas.Row(4), "............");
}

TEST(Shapes, InsideFramePenStaysInsideTheBox) {
    Canvas canvas(12, 12);
    HPEN pen = CreatePen(PS_INSIDEFRAME, 3, RGB(0, 0, 0));
    SelectObject(canvas.dc(), pen);
    SelectObject(canvas.dc(), GetStockObject(NULL_BRUSH));
    // The box covers pixels 2 to 9. Three pixels of frame on each side leave only columns 5 and 6
    // open. A solid pen of this width would be centred on the edge and spill into row 1.
    Rectangle(canvas.dc(), 2, 2, 10, 10);
    EXPECT_EQ(canvas.Row(1), "............");
    EXPECT_EQ(canvas.Row(2), "..########..");
    EXPECT_EQ(canvas.Row(5), "..###..###..");
    EXPECT_EQ(canvas.Row(9), "..########..");
    EXPECT_EQ(canvas.Row(10), "............");
    SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST(Shapes, EllipseIsSymmetricAndInsideItsBox) {
    Canvas canvas(20, 14);
    SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
    Ellipse(canvas.dc(), 2, 2, 18, 12);
    for (int y = 0; y < 14; y++) {
        std::string row = canvas.Row(y);
        // A row that equals its own reverse is symmetric about the middle of the canvas, which is
        // also the middle of the box.
        EXPECT_EQ(row, std::string(row.rbegin(), row.rend())) << y;
        if (y < 2 || y >= 12) {
            EXPECT_EQ(row, std::string(20, '.'));
        }
    }
    // The middle row spans the full box, x = 2 to 17, while the top row must begin further in
    // because of the curve.
    EXPECT_EQ(canvas.Row(7), "..################..");
    EXPECT_EQ(canvas.Row(2).find('#') > 2, true);
}

TEST(Shapes, RoundRectWithNullPenIsOnePixelSmaller) {
    Canvas canvas(12, 12);
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
    // Without a pen the shape covers 0 to 8 each way, so column 8 is inked while column 9 and row
    // 9 are not.
    RoundRect(canvas.dc(), 0, 0, 10, 10, 4, 4);
    EXPECT_EQ(canvas.Row(9), "............");
    EXPECT_EQ(canvas.At(8, 4), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(9, 4), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(0, 0), RGB(255, 255, 255));  // rounded corner
}

TEST(Shapes, PolygonFillModes) {
    // A five-pointed star: its centre is a hole in alternate mode only.
    POINT star[5] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
    Canvas canvas(21, 21);
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
    // The edges wind twice around the centre. Alternate mode, the default, leaves an area with an
    // even count empty; winding mode fills any count other than zero. The tip at (10, 3) is
    // enclosed once and is filled either way.
    Polygon(canvas.dc(), star, 5);
    EXPECT_EQ(canvas.At(10, 11), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(10, 3), RGB(0, 0, 0));
    SetPolyFillMode(canvas.dc(), WINDING);
    Polygon(canvas.dc(), star, 5);
    EXPECT_EQ(canvas.At(10, 11), RGB(0, 0, 0));

    Canvas square(12, 12);
    SelectObject(square.dc(), GetStockObject(NULL_PEN));
    SelectObject(square.dc(), GetStockObject(BLACK_BRUSH));
    POINT box[4] = {{1, 1}, {9, 1}, {9, 9}, {1, 9}};
    // From 1 to 9 the fill is 8 pixels each way, 64 in all. A Rectangle with the same corners and
    // no pen would lose one more.
    Polygon(square.dc(), box, 4);
    EXPECT_EQ(square.CountInk(), 64);
}

TEST(Shapes, PieAndChordStayInTheirHalf) {
    Canvas canvas(20, 20);
    SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
    // Upper half: counter-clockwise from the right to the left.
    Pie(canvas.dc(), 0, 0, 20, 20, 20, 10, 0, 10);
    EXPECT_EQ(canvas.At(10, 4), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(10, 16), RGB(255, 255, 255));
    canvas.Clear();
    Chord(canvas.dc(), 0, 0, 20, 20, 20, 10, 0, 10);
    EXPECT_EQ(canvas.At(10, 4), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(10, 16), RGB(255, 255, 255));
    canvas.Clear();
    // An arc is only a curve: its top pixel is inked, but (10, 5) inside it stays white although a
    // black brush is selected.
    Arc(canvas.dc(), 0, 0, 20, 20, 20, 10, 0, 10);
    EXPECT_EQ(canvas.At(10, 0), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(10, 19), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(10, 5), RGB(255, 255, 255));
}

TEST(Fills, FrameInvertFocusAndFlood) {
    Canvas canvas(10, 10);
    RECT r{1, 1, 6, 5};
    // The frame is one pixel wide, lies inside the rectangle (x = 1 to 5, y = 1 to 4) and uses the
    // brush passed in, not the selected one.
    FrameRect(canvas.dc(), &r, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(canvas.Row(1), ".#####....");
    EXPECT_EQ(canvas.Row(2), ".#...#....");
    EXPECT_EQ(canvas.Row(4), ".#####....");
    ExtFloodFill(canvas.dc(), 3, 3, RGB(255, 255, 255),
                 FLOODFILLSURFACE);  // white brush: no change
    SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
    // A surface fill spreads as long as it meets the given colour, here white, so the black frame
    // holds it in and row 5 stays empty.
    ExtFloodFill(canvas.dc(), 3, 3, RGB(255, 255, 255), FLOODFILLSURFACE);
    EXPECT_EQ(canvas.Row(2), ".#####....");
    EXPECT_EQ(canvas.Row(5), "..........");
    // Frame and inside are now both black, so inverting the rectangle turns it wholly white.
    InvertRect(canvas.dc(), &r);
    EXPECT_EQ(canvas.Row(3), "..........");

    canvas.Clear();
    RECT focus{0, 0, 6, 4};
    // The dots sit where x + y is even: 0, 2 and 4 in row 0, then x = 5 in row 1. They are xored
    // in, so the same call again removes them.
    DrawFocusRect(canvas.dc(), &focus);
    EXPECT_EQ(canvas.Row(0), "#.#.#.....");
    EXPECT_EQ(canvas.Row(1), ".....#....");
    DrawFocusRect(canvas.dc(), &focus);
    EXPECT_EQ(canvas.CountInk(), 0);
}

TEST(Fills, HatchAndPatternBrushes) {
    Canvas canvas(16, 8);
    HBRUSH hatch = CreateHatchBrush(HS_HORIZONTAL, RGB(0, 0, 0));
    SetBkMode(canvas.dc(), TRANSPARENT);
    RECT all{0, 0, 16, 8};
    FillRect(canvas.dc(), &all, hatch);
    EXPECT_EQ(canvas.Row(0), std::string(16, '#'));
    EXPECT_EQ(canvas.Row(1), std::string(16, '.'));
    DeleteObject(hatch);

    // A monochrome pattern: 0 bits take the text colour, 1 bits the background colour.
    const WORD rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    HBITMAP bits = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH pattern = CreatePatternBrush(bits);
    // The bitmap goes before the brush is first used, so the fill below also needs a brush that
    // does not depend on it.
    DeleteObject(bits);
    SetTextColor(canvas.dc(), RGB(255, 0, 0));
    SetBkColor(canvas.dc(), RGB(0, 0, 255));
    FillRect(canvas.dc(), &all, pattern);
    // The highest bit is the leftmost pixel. 0xAA begins 1, 0, giving background then text colour;
    // 0x55 in the next row begins with 0, the text colour.
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(1, 0), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(0, 1), RGB(255, 0, 0));
    DeleteObject(pattern);
}

TEST(Objects, SelectedObjectsCannotBeDeleted) {
    Canvas canvas(4, 4);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HPEN old = SelectObject(canvas.dc(), pen);
    EXPECT_FALSE(DeleteObject(pen));
    SelectObject(canvas.dc(), old);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen));  // stale handle
    // Deleting a stock object reports success but leaves it usable, as the next line checks.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
    EXPECT_NE(GetObjectType(GetStockObject(BLACK_BRUSH)), 0u);
    LOGPEN record;
    EXPECT_EQ(GetObjectA(GetStockObject(WHITE_PEN), sizeof record, &record), int(sizeof record));
    EXPECT_EQ(record.lopnColor, RGB(255, 255, 255));
}

TEST(Objects, SaveAndRestoreState) {
    Canvas canvas(4, 4);
    SetTextColor(canvas.dc(), RGB(1, 1, 1));
    int level = SaveDC(canvas.dc());
    SetTextColor(canvas.dc(), RGB(2, 2, 2));
    SetWindowOrgEx(canvas.dc(), 5, 5, nullptr);
    SaveDC(canvas.dc());
    // Going back to the first level also drops the state saved after it, so nothing is left for
    // the last RestoreDC.
    EXPECT_TRUE(RestoreDC(canvas.dc(), level));
    EXPECT_EQ(GetTextColor(canvas.dc()), RGB(1, 1, 1));
    POINT origin;
    GetWindowOrgEx(canvas.dc(), &origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_FALSE(RestoreDC(canvas.dc(), -1));
}

}  // namespace
