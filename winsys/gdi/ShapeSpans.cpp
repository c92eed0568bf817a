/*
 * Turns ellipses, round rectangles and polygons into horizontal pixel runs, one device row at a
 * time, and adds them to the caller's PixelSet without clearing it first. A row y is sampled at
 * its centre, y + 0.5, and runs are half-open, so x1 is the first pixel not covered. Round
 * rectangles borrow the ellipse row solver for their corners, while polygons sort their edge
 * crossings on each row and let the fill mode choose the gaps to fill.
 */
#include "winsys/gdi/ShapeSpans.h"

#include <algorithm>
#include <cmath>

namespace {

// Slack for rounding error, so that a pixel centre lying exactly on the ellipse still counts as
// inside.
constexpr double kEpsilon = 1e-9;

// The span of an ellipse inscribed in box on row y; false when the row misses it.
bool EllipseRow(const RECT& box, int32_t y, int32_t* x0, int32_t* x1) {
    double a = (double(box.right) - box.left) / 2, b = (double(box.bottom) - box.top) / 2;
    double cx = (double(box.left) + box.right) / 2, cy = (double(box.top) + box.bottom) / 2;
    if (a <= 0 || b <= 0) return false;
    // For box [0, 4) x [0, 4) and y = 0, dy is -0.75 and half about 1.32, which gives the run [1,
    // 3).
    double dy = (y + 0.5 - cy) / b;
    double t = 1 - dy * dy;
    if (t < -kEpsilon) return false;
    double half = a * std::sqrt(std::max(0.0, t));
    *x0 = std::max<int32_t>(box.left, static_cast<int32_t>(std::ceil(cx - half - 0.5 - kEpsilon)));
    *x1 = std::min<int32_t>(box.right,
                            static_cast<int32_t>(std::floor(cx + half - 0.5 + kEpsilon)) + 1);
    return *x0 < *x1;
}

struct Crossing {
    double x;
    int direction;
    bool operator<(const Crossing& other) const { return x < other.x; }
};

}  // namespace

void AddEllipse(const RECT& box, PixelSet* set) {
    for (int32_t y = box.top; y < box.bottom; y++) {
        int32_t x0, x1;
        if (EllipseRow(box, y, &x0, &x1)) set->Add(y, x0, x1);
    }
}

void AddRoundRect(const RECT& box, int32_t cornerWidth, int32_t cornerHeight, PixelSet* set) {
    int32_t width = box.right - box.left, height = box.bottom - box.top;
    if (width <= 0 || height <= 0) return;
    cornerWidth = std::clamp(cornerWidth, 0, width);
    cornerHeight = std::clamp(cornerHeight, 0, height);
    RECT corner{box.left, box.top, box.left + cornerWidth, box.top + cornerHeight};
    for (int32_t y = box.top; y < box.bottom; y++) {
        int32_t fromTop = y - box.top, fromBottom = box.bottom - 1 - y;
        int32_t row = std::min(fromTop, fromBottom);
        int32_t x0 = box.left;
        if (cornerWidth > 1 && cornerHeight > 1 && row < cornerHeight / 2) {
            int32_t e0, e1;
            if (!EllipseRow(corner, box.top + row, &e0, &e1)) continue;
            x0 = e0;
        }
        // The right end mirrors the left inset: an inset of 1 in a box [0, 10) gives [1, 9).
        set->Add(y, x0, box.right - (x0 - box.left));
    }
}

void AddPolygons(const POINT* points, const INT* counts, int polygons, int fillMode,
                 PixelSet* set) {
    struct Edge {
        double x0, y0, x1, y1;
        int direction;
    };
    std::vector<Edge> edges;
    double top = INFINITY, bottom = -INFINITY;
    for (int p = 0; p < polygons; p++) {
        int n = counts[p];
        for (int i = 0; i < n; i++) {
            POINT a = points[i], b = points[(i + 1) % n];
            top = std::min(top, double(a.y));
            bottom = std::max(bottom, double(a.y));
            if (a.y == b.y) continue;
            // Taken before the swap below, which orders the ends top to bottom and would lose the
            // sense in which the edge was drawn.
            int direction = b.y > a.y ? 1 : -1;
            if (a.y > b.y) std::swap(a, b);
            edges.push_back({double(a.x), double(a.y), double(b.x), double(b.y), direction});
        }
        points += n;
    }
    if (edges.empty()) return;
    std::vector<Crossing> crossings;
    for (int32_t y = static_cast<int32_t>(std::floor(top)); y < bottom; y++) {
        double centre = y + 0.5;
        crossings.clear();
        for (const Edge& e : edges) {
            if (centre < e.y0 || centre >= e.y1) continue;
            double x = e.x0 + (centre - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
            crossings.push_back({x, e.direction});
        }
        std::sort(crossings.begin(), crossings.end());
        int winding = 0;
        for (size_t i = 0; i + 1 < crossings.size(); i++) {
            winding += fillMode == WINDING ? crossings[i].direction : 1;
            bool inside = fillMode == WINDING ? winding != 0 : (winding & 1) != 0;
            if (!inside) continue;
            // Rounding both ends alike gives a centre on a shared edge to one side only: a
            // crossing at 2.5 yields 2, so pixel 2 belongs to the run starting there.
            int32_t x0 = static_cast<int32_t>(std::ceil(crossings[i].x - 0.5));
            int32_t x1 = static_cast<int32_t>(std::ceil(crossings[i + 1].x - 0.5));
            set->Add(y, x0, x1);
        }
    }
}
