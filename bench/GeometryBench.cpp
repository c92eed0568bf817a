/*
 * Times two ways of telling whether two cubics cross, on the same 512 pairs: SegmentsIntersect on
 * fixed-point paths and a local recursion on doubles. Both benchmarks draw their curves from one
 * fixed seed before the timed loop and pair curve 2i with curve 2i + 1. The recursion rejects
 * pairs by their control boxes, halves one curve and calls itself with the two swapped. Both
 * report the crossings of one pass, so the counts can be set side by side.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "drawing2d/shapes/PathGeometry.h"
#include "drawing2d/shapes/T2DPath.h"

// The crossing test of two cubic segments beside the same recursive halving of control
// boxes done in double precision: halve the larger curve until the overlapping boxes
// are at most 4 units (1/16384) wide.

namespace {

constexpr int32_t kPairs = 512;
constexpr double kSmallest = 4.0 / 65536.0;

struct Cubic {
    double x[4], y[4];
};

// Random cubics in a 100-unit square, the same ones for both sides.
std::vector<Cubic> RandomCubics() {
    std::mt19937 random(1234);
    std::uniform_real_distribution<double> coordinate(0, 100);
    std::vector<Cubic> cubics(2 * kPairs);
    for (Cubic& c : cubics)
        for (int i = 0; i < 4; ++i) {
            // Rounding to whole steps of 1/65536 means that At() truncates nothing and both sides
            // test identical curves; 100 becomes 6553600, well within int32_t.
            c.x[i] = std::round(coordinate(random) * 65536.0) / 65536.0;
            c.y[i] = std::round(coordinate(random) * 65536.0) / 65536.0;
        }
    return cubics;
}

FixedVector2 At(const Cubic& c, int i) {
    return {static_cast<int32_t>(c.x[i] * 65536.0), static_cast<int32_t>(c.y[i] * 65536.0)};
}

struct Box {
    double minX, maxX, minY, maxY;
    explicit Box(const Cubic& c)
        : minX(*std::min_element(c.x, c.x + 4)),
          maxX(*std::max_element(c.x, c.x + 4)),
          minY(*std::min_element(c.y, c.y + 4)),
          maxY(*std::max_element(c.y, c.y + 4)) {}
    bool Overlaps(const Box& o) const {
        // A cubic lies inside the box of its control points, so separate boxes prove there is no
        // crossing. Boxes that merely touch count as overlapping.
        return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
    }
    double Larger() const { return std::max(maxX - minX, maxY - minY); }
};

void Halve(const Cubic& c, Cubic& first, Cubic& second) {
    for (int axis = 0; axis < 2; ++axis) {
        const double* p = axis == 0 ? c.x : c.y;
        double* f = axis == 0 ? first.x : first.y;
        double* s = axis == 0 ? second.x : second.y;
        // De Casteljau's split at the midpoint: 0, 0, 8, 8 gives a = 0, b = 4, e = 8, d = 2, g =
        // 6, m = 4, so the halves are 0, 0, 2, 4 and 4, 6, 8, 8. The output first must not be c,
        // since p[3] is read after f[3] is written.
        const double a = (p[0] + p[1]) / 2, b = (p[1] + p[2]) / 2, e = (p[2] + p[3]) / 2;
        const double d = (a + b) / 2, g = (b + e) / 2, m = (d + g) / 2;
        f[0] = p[0], f[1] = a, f[2] = d, f[3] = m;
        s[0] = m, s[1] = g, s[2] = e, s[3] = p[3];
    }
}

bool DoubleCubicsIntersect(const Cubic& a, const Cubic& b) {
    const Box boxA(a), boxB(b);
    if (!boxA.Overlaps(boxB)) return false;
    Cubic first, second;
    if (boxB.Larger() > kSmallest) {
        Halve(b, first, second);
        // Passing a second makes it the next curve to be halved, so the two take turns.
        return DoubleCubicsIntersect(first, a) || DoubleCubicsIntersect(second, a);
    }
    // Two boxes this small that still overlap count as a crossing, without solving for the point.
    if (boxA.Larger() <= kSmallest) return true;
    Halve(a, first, second);
    return DoubleCubicsIntersect(b, first) || DoubleCubicsIntersect(b, second);
}

void BM_SegmentsIntersect(benchmark::State& state) {
    const std::vector<Cubic> cubics = RandomCubics();
    std::vector<std::unique_ptr<T2DPath>> paths;
    for (const Cubic& c : cubics) {
        auto path = std::make_unique<T2DPath>();
        path->BeginPath(At(c, 0));
        path->AppendCubic(At(c, 1), At(c, 2), At(c, 3));
        path->FinishPath();
        paths.push_back(std::move(path));
    }
    int32_t crossing = 0;
    for (auto _ : state) {
        // Restarted each pass, or the counter would grow with the iterations.
        crossing = 0;
        for (int32_t i = 0; i < kPairs; ++i)
            crossing += SegmentsIntersect(paths[2 * i]->SegmentAtIndex(1),
                                          paths[2 * i + 1]->SegmentAtIndex(1), false);
        benchmark::DoNotOptimize(crossing);
    }
    state.counters["crossing"] = crossing;
    state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(BM_SegmentsIntersect);

void BM_SegmentsIntersectDoubleBaseline(benchmark::State& state) {
    const std::vector<Cubic> cubics = RandomCubics();
    int32_t crossing = 0;
    for (auto _ : state) {
        crossing = 0;
        for (int32_t i = 0; i < kPairs; ++i)
            crossing += DoubleCubicsIntersect(cubics[2 * i], cubics[2 * i + 1]);
        benchmark::DoNotOptimize(crossing);
    }
    state.counters["crossing"] = crossing;
    state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(BM_SegmentsIntersectDoubleBaseline);

}  // namespace
