// Tessellated patches drawn flat-shaded into a memory DC and written as a PNG, for a
// person to look at: a straight square, a patch with every edge bulging, random concave
// patches and a curved saddle seen from above. Every triangle gets its own tint of the
// patch's shade, so the cuts show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "scene/mesh/PatchTessellation.h"
#include "tests/scene/mesh/PatchTessellationTestSupport.h"
#include "tests/support/winsys/GdiTestSupport.h"
#include "winsys/gdi/PngWriter.h"

namespace {

using namespace tessellation_test;

constexpr int kCell = 200;
constexpr int kColumns = 4;
constexpr int kRows = 2;
constexpr double kPixelsPerUnit = kCell / 6.0;

const Frame kFlat{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

FixedVector3 P(double x, double y, double z) {
    return {FixedFromDoubleUnchecked(x), FixedFromDoubleUnchecked(y), FixedFromDoubleUnchecked(z)};
}

// The corners run counterclockwise, so (dy, -dx) points outward. For the edge from (-2, -2) to (2,
// -2) the offset is (0, -1), which puts its two inner control points at y = -3.
PatchRecord Bulging() {
    std::array<FixedVector3, 12> boundary;
    const double corners[4][2] = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
    for (int32_t k = 0; k < 4; ++k) {
        const double* a = corners[k];
        const double* b = corners[(k + 1) % 4];
        const double outX = (b[1] - a[1]) / 4, outY = -(b[0] - a[0]) / 4;
        boundary[3 * k] = P(a[0], a[1], 0);
        // Each edge fills three slots: its starting corner and two inner points at one and two
        // thirds. Its end is the next edge's corner.
        for (int32_t c = 1; c <= 2; ++c)
            boundary[3 * k + c] =
                P(a[0] + c * (b[0] - a[0]) / 3 + outX, a[1] + c * (b[1] - a[1]) / 3 + outY, 0);
    }
    return PatchFromBoundary(boundary);
}

// z = xy / 4 over the square, its edges along x bent in y.
PatchRecord Saddle() {
    PatchRecord patch{};
    for (int32_t i = 0; i < 4; ++i) {
        for (int32_t j = 0; j < 4; ++j) {
            const double x = -2 + 4.0 * i / 3, y = -2 + 4.0 * j / 3;
            // The shift in y is +0.3 at x = -2 and 2 but about -0.23 at the two inner columns,
            // which bends the edges along x.
            patch.points[4 * i + j] = P(x, y + 0.15 * x * x - 0.3, x * y / 4);
        }
    }
    return patch;
}

// Draws around the middle of the cell, with cells numbered row by row. Screen y grows downward, so
// y is subtracted from the middle while x is added.
void Draw(Canvas& canvas, int cell, const std::vector<FacetRecord>& triangles) {
    const int left = (cell % kColumns) * kCell + kCell / 2;
    const int top = (cell / kColumns) * kCell + kCell / 2;
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(40, 40, 40));
    HPEN oldPen = SelectObject(canvas.dc(), pen);
    for (size_t t = 0; t < triangles.size(); ++t) {
        // One vertex normal shades the whole triangle.
        const std::array<double, 3> n = ToDoubles(triangles[t].vertices[0].normal);
        // Lit from the viewer's upper left.
        const double light =
            std::clamp(0.3 + 0.7 * std::abs(-0.3 * n[0] + 0.3 * n[1] + 0.9 * n[2]), 0.0, 1.0);
        // The tint steps through 0, 12, 24, 36 and 48 and is added to red and green only, so
        // triangles that follow one another differ even under equal light.
        const int tint = static_cast<int>(t % 5) * 12;
        HBRUSH brush = CreateSolidBrush(RGB(static_cast<BYTE>(std::min(255.0, 90 * light + tint)),
                                            static_cast<BYTE>(std::min(255.0, 150 * light + tint)),
                                            static_cast<BYTE>(std::min(255.0, 230 * light))));
        HBRUSH oldBrush = SelectObject(canvas.dc(), brush);
        POINT corners[3];
        for (int32_t k = 0; k < 3; ++k) {
            const std::array<double, 3> p = ToDoubles(triangles[t].vertices[k].position);
            corners[k] = {left + static_cast<LONG>(std::lround(p[0] * kPixelsPerUnit)),
                          top - static_cast<LONG>(std::lround(p[1] * kPixelsPerUnit))};
        }
        Polygon(canvas.dc(), corners, 3);
        // The old brush goes back first, because a GDI object must not be deleted while it is
        // selected into a DC. The pen is handled the same way after the loop.
        SelectObject(canvas.dc(), oldBrush);
        DeleteObject(brush);
    }
    SelectObject(canvas.dc(), oldPen);
    DeleteObject(pen);
}

TEST(PatchTessellationPicture, TessellatedPatchesAreWrittenAsAPicture) {
    std::vector<PatchRecord> patches = {StraightSquare({{-1, -1, 0}, {1, 0, 0}, {0, 1, 0}}),
                                        Bulging(), Saddle()};
    // The fixed seed gives the same control points on each run with the same library. Random
    // patches fill the cells left after the three chosen ones.
    std::mt19937 random(11);
    while (patches.size() < kColumns * kRows) patches.push_back(RandomPlanarPatch(random, kFlat));

    Canvas canvas(kCell * kColumns, kCell * kRows);
    TUVSpaceMaster master;
    for (size_t cell = 0; cell < patches.size(); ++cell) {
        // The tolerance 0x800 is 1/32 of a unit, about one pixel at this scale.
        const std::vector<FacetRecord> triangles =
            Tessellate(patches[cell], FixedNumber(0x800), master);
        // Stops here on an empty result, which would otherwise leave a blank cell.
        ASSERT_FALSE(triangles.empty()) << cell;
        Draw(canvas, static_cast<int>(cell), triangles);
        // Every patch covers its middle.
        const int x = static_cast<int>(cell % kColumns) * kCell + kCell / 2;
        const int y = static_cast<int>(cell / kColumns) * kCell + kCell / 2;
        EXPECT_NE(canvas.At(x, y), RGB(255, 255, 255)) << cell;
    }
    const std::string path = testing::TempDir() + "velmora-tessellated-patches.png";
    EXPECT_TRUE(WriteDCPng(path.c_str(), canvas.dc())) << path;
}

}  // namespace
