/*
 * Draws lines, rectangles, round rectangles, ovals, arcs and polygons into the current context.
 * Methods that need other GDI state set it up through three scope helpers: one for a selected
 * object, one for the context's colours, one for a brush with a single use. C++ destroys them in
 * reverse order of declaration, so a temporary brush is declared before the scope that selects it
 * and has left the context by the time it is deleted. The colour fills bring their own brush,
 * while the Paint methods use the one already selected.
 */
#include "foundation/failure/Failure.h"
#include "platform/ports/PolygonBuffer.h"
#include "platform/ports/RWinGDPort.h"
#include "platform/ports/WinColors.h"
#include "winsys/api/WinUser.h"

// The shapes of the Win32 port. Rectangles go to GDI as (left, top, right, bottom); a
// shape is framed with the stock null brush and filled with the stock null pen, and the
// port's own pen and brush are put back after.

namespace {

constexpr int32_t kDotPen = 2;

RECT ToRECT(const ShortRect& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

HGDIOBJ Stock(int index) {
    return GetStockObject(index);
}

// Selects an object for the life of the scope and puts back what it replaced.
class SelectionScope {
public:
    SelectionScope(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~SelectionScope() {
        // SelectObject answers null when it fails, and then there is nothing to put back.
        if (previous_ != nullptr) SelectObject(dc_, previous_);
    }
    SelectionScope(const SelectionScope&) = delete;
    SelectionScope& operator=(const SelectionScope&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// Keeps the context's text and background colours, which pattern brushes draw with.
class ColorsScope {
public:
    // MakeColorBrush can change these colours, so the scope has to be opened before that call.
    explicit ColorsScope(HDC dc) : dc_(dc), text_(GetTextColor(dc)), back_(GetBkColor(dc)) {}
    ~ColorsScope() {
        SetTextColor(dc_, text_);
        SetBkColor(dc_, back_);
    }
    ColorsScope(const ColorsScope&) = delete;
    ColorsScope& operator=(const ColorsScope&) = delete;

private:
    HDC dc_;
    COLORREF text_;
    COLORREF back_;
};

// A brush made for one drawing, deleted after it (a no-op for stock brushes).
class TemporaryBrush {
public:
    explicit TemporaryBrush(HBRUSH brush) : brush_(brush) {}
    ~TemporaryBrush() {
        if (brush_ != nullptr) DeleteObject(brush_);
    }
    TemporaryBrush(const TemporaryBrush&) = delete;
    TemporaryBrush& operator=(const TemporaryBrush&) = delete;
    HBRUSH get() const { return brush_; }

private:
    HBRUSH brush_;
};

const POINT* PolygonPoints(const PolygonBuffer& polygon) {
    // The points go to GDI in place, without conversion, so the buffer has to hold pairs of 32-bit
    // coordinates, horizontal first; the assertion checks only the size.
    static_assert(sizeof(POINT) == 2 * sizeof(int32_t));
    return reinterpret_cast<const POINT*>(polygon.GetPoints());
}

}  // namespace

void RWinGDPort::DrawLine(int16_t h1, int16_t v1, int16_t h2, int16_t v2) {
    // GDI leaves out the end pixel: a line from (0, 0) to (5, 0) sets pixels 0 to 4. The current
    // position ends at the second point, so a following LineTo continues from there.
    MoveToEx(currentDC_, h1, v1, nullptr);
    ::LineTo(currentDC_, h2, v2);
}

void RWinGDPort::MoveTo(int16_t h, int16_t v) {
    MoveToEx(currentDC_, h, v, nullptr);
}

void RWinGDPort::LineTo(int16_t h, int16_t v) {
    ::LineTo(currentDC_, h, v);
}

void RWinGDPort::EraseRect(const ShortRect& rect) {
    if (currentDC_ == nullptr) return;
    const RECT area = ToRECT(rect);
    TemporaryBrush brush(CreateSolidBrush(GetSysColor(COLOR_WINDOW)));
    FillRect(currentDC_, &area, brush.get());
}

void RWinGDPort::InvertRect(const ShortRect& rect) {
    // Inverting the same rectangle a second time brings the old pixels back.
    PatBlt(currentDC_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
           DSTINVERT);
}

void RWinGDPort::FrameRect(const ShortRect& rect) {
    const RECT area = ToRECT(rect);
    if (penKind_ == kDotPen && penWidth_ == 1) {
        // The focus frame is drawn by XOR, so drawing it again in the same place removes it.
        DrawFocusRect(currentDC_, &area);
        return;
    }
    if (!RequireContext()) return;
    SelectionScope brush(currentDC_, Stock(NULL_BRUSH));
    Rectangle(currentDC_, area.left, area.top, area.right, area.bottom);
}

void RWinGDPort::FillRectWithColor(const ShortRect& rect, uint16_t red, uint16_t green,
                                   uint16_t blue) {
    if (currentDC_ == nullptr) return;
    ColorsScope colors(currentDC_);
    const RGB16 color{red, green, blue};
    HBRUSH made = nullptr;
    // Pure black and white take stock brushes, so they are not dithered on palette screens.
    if (color == kBlackRGB16) {
        made = reinterpret_cast<HBRUSH>(Stock(BLACK_BRUSH));
    } else if (color == kWhiteRGB16) {
        made = reinterpret_cast<HBRUSH>(Stock(WHITE_BRUSH));
    } else {
        made = MakeColorBrush(color, false);
    }
    TemporaryBrush brush(made);
    const RECT area = ToRECT(rect);
    FillRect(currentDC_, &area, brush.get());
}

void RWinGDPort::PaintRect(const ShortRect& rect) {
    if (currentDC_ == nullptr) return;
    SelectionScope pen(currentDC_, Stock(NULL_PEN));
    // Without a pen, Rectangle falls one pixel short at the right and bottom, which the added 1
    // makes up for. A rectangle from 0 to 10 is passed as 0 to 11 and paints pixels 0 to 9.
    Rectangle(currentDC_, rect.left, rect.top, rect.right + 1, rect.bottom + 1);
}

void RWinGDPort::DimRect(const ShortRect& rect) {
    if (currentDC_ == nullptr) return;
    constexpr DWORD kDestinationOrPattern = 0x00FA0089;
    // The gray is ORed into the pixels: black turns light gray and white stays white, so the
    // contents fade but keep their shapes.
    SelectionScope brush(currentDC_, Stock(LTGRAY_BRUSH));
    PatBlt(currentDC_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
           kDestinationOrPattern);
}

void RWinGDPort::FrameRoundRect(const ShortRect& rect, int16_t radius) {
    if (!RequireContext()) return;
    SelectionScope brush(currentDC_, Stock(NULL_BRUSH));
    // GDI takes the full width and height of the corner ellipse, so a radius of 4 is passed as 8
    // by 8.
    RoundRect(currentDC_, rect.left, rect.top, rect.right, rect.bottom, 2 * radius, 2 * radius);
}

void RWinGDPort::FillRoundRectWithColor(const ShortRect& rect, uint16_t red, uint16_t green,
                                        uint16_t blue, int16_t radius) {
    if (!RequireContext()) return;
    TemporaryBrush fill(CreateSolidBrush(ColorToCOLORREF(red, green, blue)));
    SelectionScope brush(currentDC_, ToGdiObject(fill.get()));
    SelectionScope pen(currentDC_, Stock(NULL_PEN));
    RoundRect(currentDC_, rect.left, rect.top, rect.right, rect.bottom, 2 * radius, 2 * radius);
}

void RWinGDPort::PaintRoundRect(const ShortRect& rect, int16_t radius) {
    if (currentDC_ == nullptr) return;
    SelectionScope pen(currentDC_, Stock(NULL_PEN));
    RoundRect(currentDC_, rect.left, rect.top, rect.right, rect.bottom, 2 * radius, 2 * radius);
}

void RWinGDPort::FrameOval(const ShortRect& rect) {
    if (currentDC_ == nullptr) return;
    SelectionScope brush(currentDC_, Stock(NULL_BRUSH));
    Ellipse(currentDC_, rect.left, rect.top, rect.right, rect.bottom);
}

void RWinGDPort::FillOvalWithColor(const ShortRect& rect, uint16_t red, uint16_t green,
                                   uint16_t blue) {
    if (!RequireContext()) return;
    TemporaryBrush fill(CreateSolidBrush(ColorToCOLORREF(red, green, blue)));
    SelectionScope brush(currentDC_, ToGdiObject(fill.get()));
    SelectionScope pen(currentDC_, Stock(NULL_PEN));
    Ellipse(currentDC_, rect.left, rect.top, rect.right, rect.bottom);
}

void RWinGDPort::DrawOval(const ShortRect& rect) {
    if (!RequireContext()) return;
    // A corner ellipse as large as the rectangle itself turns the round rectangle into an oval.
    // The selected pen draws the outline and the selected brush fills it.
    RoundRect(currentDC_, rect.left, rect.top, rect.right, rect.bottom, rect.right - rect.left,
              rect.bottom - rect.top);
}

// Angles run counter-clockwise from the positive h axis with v pointing down; the radial
// points lie 16384 units out from the centre, far enough to fix each direction.
void RWinGDPort::FrameArc(const ShortRect& rect, FixedNumber startAngle, FixedNumber arcAngle) {
    if (currentDC_ == nullptr) return;
    // Adding as unsigned lets the angle wrap around; signed overflow would be undefined.
    const FixedNumber sum{static_cast<int32_t>(static_cast<uint32_t>(startAngle.raw) +
                                               static_cast<uint32_t>(arcAngle.raw))};
    // Arc runs counter-clockwise from its first radial to its second, so a negative sweep is given
    // from its far end. A start of 90 with a sweep of -30 is drawn from 60 to 90.
    const FixedNumber from = arcAngle.raw > 0 ? startAngle : sum;
    const FixedNumber to = arcAngle.raw > 0 ? sum : startAngle;
    const int32_t centreH = (rect.left + rect.right) / 2;
    const int32_t centreV = (rect.top + rect.bottom) / 2;
    auto radial = [&](FixedNumber angle) {
        FixedNumber sine, cosine;
        FixedSinCos(angle, &sine, &cosine);
        // A cosine of 1 is 65536 raw, and the shift makes it 16384. For a rectangle from 0 to 100
        // both ways, angle 0 gives the point (16434, 50).
        return POINT{centreH + (cosine.raw >> 2), centreV - (sine.raw >> 2)};
    };
    const POINT start = radial(from), end = radial(to);
    Arc(currentDC_, rect.left, rect.top, rect.right, rect.bottom, start.x, start.y, end.x, end.y);
}

void RWinGDPort::FramePolygon(const PolygonBuffer& polygon) {
    if (currentDC_ == nullptr || polygon.GetPoints() == nullptr) return;
    // Polyline does not join the last point to the first, so a closed outline needs its first
    // point repeated at the end. Polygon, used by the fills, closes the shape itself.
    Polyline(currentDC_, PolygonPoints(polygon), polygon.GetPointCount());
}

void RWinGDPort::FillPolygonWithColor(const PolygonBuffer& polygon, uint16_t red, uint16_t green,
                                      uint16_t blue) {
    if (currentDC_ == nullptr || polygon.GetPoints() == nullptr) return;
    SelectionScope pen(currentDC_, Stock(NULL_PEN));
    ColorsScope colors(currentDC_);
    // The colours are saved before this because making the brush can set them, and they must stay
    // set until Polygon has drawn.
    TemporaryBrush fill(MakeColorBrush({red, green, blue}, false));
    SelectionScope brush(currentDC_, ToGdiObject(fill.get()));
    Polygon(currentDC_, PolygonPoints(polygon), polygon.GetPointCount());
}

void RWinGDPort::PaintPolygon(const PolygonBuffer& polygon) {
    if (currentDC_ == nullptr || polygon.GetPoints() == nullptr) return;
    SelectionScope pen(currentDC_, Stock(NULL_PEN));
    Polygon(currentDC_, PolygonPoints(polygon), polygon.GetPointCount());
}
