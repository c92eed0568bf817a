/*
 * Builds patches of 4 by 4 control points and measures the triangles their tessellation yields. A
 * Frame turns plane coordinates into fixed-point positions; the square and random builders lay
 * twelve of them around an outline, and PatchFromBoundary derives the four interior ones.
 * Tessellate gathers the facets in a vector, and TwiceSignedArea gives each a size and an
 * orientation against a normal such as the frame's.
 */
#include "tests/scene/mesh/PatchTessellationTestSupport.h"

#include <cmath>

#include "scene/mesh/PatchTessellation.h"

namespace tessellation_test {

namespace {

// Corners sit at every third entry (0, 12, 15, 3); the interior indexes 5, 6, 9 and 10 are absent.
constexpr int32_t kBoundary[12] = {0, 4, 8, 12, 13, 14, 15, 11, 7, 3, 2, 1};

std::array<double, 3> Cross(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

std::array<double, 3> Minus(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

}  // namespace

FixedVector3 Frame::At(double s, double t) const {
    auto part = [&](int i) { return FixedFromDoubleUnchecked(origin[i] + s * u[i] + t * v[i]); };
    return {part(0), part(1), part(2)};
}

std::array<double, 3> Frame::Normal() const {
    // u and v must not be parallel or zero: the length would be 0 and the division meaningless.
    const std::array<double, 3> n = Cross(u, v);
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    return {n[0] / length, n[1] / length, n[2] / length};
}

PatchRecord PatchFromBoundary(const std::array<FixedVector3, 12>& boundary, int16_t uvSpace) {
    PatchRecord patch{};
    for (int32_t k = 0; k < 12; ++k) patch.points[kBoundary[k]] = boundary[k];
    const FixedVector3* p = patch.points;
    for (int32_t i = 1; i <= 2; ++i) {
        for (int32_t j = 1; j <= 2; ++j) {
            // The corners must already be stored. For i = 1, j = 2 the weights of points 0, 3, 12
            // and 15 are 2/9, 4/9, 1/9 and 2/9.
            const double a = i / 3.0, b = j / 3.0;
            auto blend = [&](FixedNumber FixedVector3::*axis) {
                return FixedFromDoubleUnchecked(((1 - a) * (1 - b) * p[0].*axis +
                                                 (1 - a) * b * p[3].*axis +
                                                 a * (1 - b) * p[12].*axis + a * b * p[15].*axis) /
                                                65536.0);
            };
            patch.points[4 * i + j] = {blend(&FixedVector3::x), blend(&FixedVector3::y),
                                       blend(&FixedVector3::z)};
        }
    }
    patch.uvSpace = uvSpace;
    return patch;
}

PatchRecord StraightSquare(const Frame& frame) {
    const FixedVector3 a = frame.At(0, 0), b = frame.At(2, 0), c = frame.At(2, 2),
                       d = frame.At(0, 2);
    // Each edge reads start, start, end, end, so its first and last control legs have zero length.
    return PatchFromBoundary({a, a, b, b, b, c, c, c, d, d, d, a});
}

PatchRecord RandomPlanarPatch(std::mt19937& random, const Frame& frame) {
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    std::uniform_real_distribution<double> bend(-4.0 / 6, 4.0 / 6);
    std::uniform_real_distribution<double> deepBend(-2.2, -1.2);
    const double corners[4][2] = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
    double s[4], t[4];
    for (int32_t k = 0; k < 4; ++k) {
        s[k] = corners[k][0] + jitter(random);
        t[k] = corners[k][1] + jitter(random);
    }
    // Half of the patches get one edge bent deep inwards, its neighbours straight.
    const int32_t deep = std::uniform_int_distribution<int32_t>(-4, 3)(random);
    std::array<FixedVector3, 12> boundary;
    for (int32_t k = 0; k < 4; ++k) {
        const int32_t next = (k + 1) % 4;
        const double ds = s[next] - s[k], dt = t[next] - t[k];
        // Jitter leaves neighbouring corners at least 3.4 apart, so the length is never 0.
        const double length = std::hypot(ds, dt);
        // Left of the edge is inside: a positive bend bulges out.
        const double outS = dt / length, outT = -ds / length;
        // Without the test for deep >= 0, a deep of -1 would straighten edges 0 and 2.
        const bool straight = deep >= 0 && (k == (deep + 1) % 4 || k == (deep + 3) % 4);
        // Each edge stores its start corner and two inner controls; its end is the next edge's
        // start.
        boundary[3 * k] = frame.At(s[k], t[k]);
        for (int32_t c = 1; c <= 2; ++c) {
            const double along = c / 3.0;
            // A straight edge draws no number, so later draws depend on which edge is deep.
            const double out = k == deep ? deepBend(random) : straight ? 0 : bend(random);
            boundary[3 * k + c] =
                frame.At(s[k] + along * ds + out * outS, t[k] + along * dt + out * outT);
        }
    }
    return PatchFromBoundary(boundary);
}

std::vector<FacetRecord> Tessellate(const PatchRecord& patch, FixedNumber tolerance,
                                    TInstanciableBase& primitive) {
    std::vector<FacetRecord> triangles;
    // The callback captures nothing; the vector reaches it through the data pointer, and each
    // facet is copied.
    TessellatePatch(
        patch,
        [](const FacetRecord* facet, void* data) {
            static_cast<std::vector<FacetRecord>*>(data)->push_back(*facet);
        },
        &triangles, tolerance, primitive);
    return triangles;
}

std::array<double, 3> ToDoubles(const FixedVector3& p) {
    return {p.x / 65536.0, p.y / 65536.0, p.z / 65536.0};
}

double TwiceSignedArea(const FacetRecord& triangle, const std::array<double, 3>& n) {
    const std::array<double, 3> a = ToDoubles(triangle.vertices[0].position);
    // Corners (0,0,0), (2,0,0), (0,2,0) with n = (0,0,1) give 4; swapping two vertices gives -4,
    // and a collapsed triangle 0.
    const std::array<double, 3> c = Cross(Minus(ToDoubles(triangle.vertices[1].position), a),
                                          Minus(ToDoubles(triangle.vertices[2].position), a));
    return c[0] * n[0] + c[1] * n[1] + c[2] * n[2];
}

}  // namespace tessellation_test
