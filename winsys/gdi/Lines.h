#pragma once
#include "winsys/gdi/Raster.h"

// Lines with the DC's pen. A line of a one-pixel pen runs from its first point to its
// last and leaves the last pixel out, so that the segments of a polyline meet without
// drawing any pixel twice. Dashed and dotted styles apply to one-pixel pens; their gaps
// take the background colour in opaque mode. Wider pens paint a disc at every point of
// the line, ends included, and each pixel once.

struct PenPaint {
    bool visible = false;
    int style = PS_SOLID;
    int width = 1;
    uint32_t value = 0;
    uint32_t gap = 0;
    bool gapOpaque = false;
    uint8_t rop = 0xF0;
};

PenPaint RealizePen(const DrawTarget& target);

// Walks the pixels of a line in device coordinates, the last one left out.
template <typename F>
void WalkLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, F visit) {
    int64_t dx = x1 > x0 ? int64_t{x1} - x0 : int64_t{x0} - x1;
    int64_t dy = -(y1 > y0 ? int64_t{y1} - y0 : int64_t{y0} - y1);
    int32_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int64_t error = dx + dy;
    while (x0 != x1 || y0 != y1) {
        visit(x0, y0);
        int64_t twice = 2 * error;
        if (twice >= dy) error += dy, x0 += sx;
        if (twice <= dx) error += dx, y0 += sy;
    }
}

class LinePainter {
public:
    LinePainter(DrawTarget& target, const PenPaint& pen) : target_(target), pen_(pen) {}
    ~LinePainter() { Flush(); }
    void Segment(POINT from, POINT to);
    // Wide pens: paints what the segments so far cover.
    void Flush();
    // The pixels a pen of this width covers around a point.
    static void AddStamp(PixelSet* set, int32_t x, int32_t y, int width);

private:
    DrawTarget& target_;
    PenPaint pen_;
    PixelSet wide_;
    int phase_ = 0;
};
