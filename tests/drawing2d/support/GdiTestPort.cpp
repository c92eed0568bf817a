/*
 * Paints each finished path onto a GDI canvas while the base port records the calls. BeginPath
 * keeps the style and the position in the call list, and EndPath turns the calls from there on
 * into device points, fills them and then strokes over the fill.
 */
#include "drawing2d/support/GdiTestPort.h"

#include <cmath>

namespace test_support {

namespace {

COLORREF ColourRef(const ColorValue& colour) {
    uint16_t r, g, b;
    colour.GetRGB16(&r, &g, &b);
    return RGB(r >> 8, g >> 8, b >> 8);
}

}  // namespace

void GdiTestPort::BeginPath(const FixedVector2& start, const TPaintStyle& style) {
    style_ = style;
    // Noted before the base call, so that whatever it records belongs to this path's slice.
    pathStart_ = calls.size();
    DeviceTestPort::BeginPath(start, style);
}

void GdiTestPort::EndPath() {
    std::vector<PortCall> path(calls.begin() + static_cast<std::ptrdiff_t>(pathStart_), calls.end());
    DeviceTestPort::EndPath();
    std::vector<POINT> points;
    for (const auto& [x, y] : DeviceOutline(path))
        points.push_back({static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))});
    HDC dc = canvas_.dc();
    if (style_.hasFill && points.size() > 2) {
        HBRUSH brush = CreateSolidBrush(ColourRef(style_.fillColour));
        HGDIOBJ oldBrush = SelectObject(dc, ToGdiObject(brush));
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
        SetPolyFillMode(dc, ALTERNATE);
        Polygon(dc, points.data(), static_cast<int>(points.size()));
        // GDI does not delete a brush or pen properly while it is selected, so the old objects go
        // back first.
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(ToGdiObject(brush));
    }
    if (style_.hasStroke && points.size() > 1) {
        HPEN pen = CreatePen(PS_SOLID, 1, ColourRef(style_.strokeColour));
        HGDIOBJ oldPen = SelectObject(dc, ToGdiObject(pen));
        Polyline(dc, points.data(), static_cast<int>(points.size()));
        SelectObject(dc, oldPen);
        DeleteObject(ToGdiObject(pen));
    }
}

}  // namespace test_support
