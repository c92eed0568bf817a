// Region operations on 1,000 random rectangles, each beside pixman's 32-bit regions
// doing the same work on the same input.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "foundation/geometry/RectRegion.h"
#include "foundation/geometry/RegionData.h"

#ifdef VELMORA_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

// Two fixed sets of random rectangles feed the benchmarks here, and the pixman versions take the
// same sets. The union benchmarks build a region from the first set one rectangle at a time.
// Intersect and subtract build both regions before timing and then repeat only the operation. The
// last kind starts from one large rectangle and cuts the first set out of it piece by piece.
constexpr int kRects = 1000;

// Rectangles of 1 to 200 pixels a side scattered over 2,000 x 2,000 pixels.
std::vector<ShortRect> RandomRects(uint32_t seed) {
    // A fixed seed gives the same rectangles on each call within a build, so timings can be
    // compared from run to run.
    std::mt19937 random(seed);
    // The largest origin plus the largest size is 1800 + 200 = 2000, which keeps the rectangles
    // inside the square and well within int16_t. The smallest size of 1 means that none is empty.
    std::uniform_int_distribution<int> origin(0, 1800), size(1, 200);
    std::vector<ShortRect> rects;
    for (int i = 0; i < kRects; ++i) {
        const int left = origin(random), top = origin(random);
        // ShortRect is ordered top, left, bottom, right. Braced initialisers are evaluated left to
        // right, so the height is drawn before the width.
        rects.push_back({static_cast<int16_t>(top), static_cast<int16_t>(left),
                         static_cast<int16_t>(top + size(random)),
                         static_cast<int16_t>(left + size(random))});
    }
    return rects;
}

// Built on the first call and then shared, so later callers pay nothing for generating it.
const std::vector<ShortRect>& InputA() {
    static const std::vector<ShortRect> rects = RandomRects(1);
    return rects;
}

const std::vector<ShortRect>& InputB() {
    static const std::vector<ShortRect> rects = RandomRects(2);
    return rects;
}

// Rectangles go in one by one in input order, so the cost includes merging into a region that
// keeps growing.
void UniteAll(const std::vector<ShortRect>& rects, RectRegion* region) {
    for (const ShortRect& rect : rects) region->AddRect(rect);
}

void BM_RegionUnionRects(benchmark::State& state) {
    for (auto _ : state) {
        RectRegion region;
        UniteAll(InputA(), &region);
        benchmark::DoNotOptimize(region.Data()->count);
    }
}
BENCHMARK(BM_RegionUnionRects);

using RegionOperation = void (*)(const RegionData*, const RegionData*, RegionData*);

// The operands are built outside the loop and only read inside it. The same out is passed to each
// iteration, so an operation has to replace the previous result, not add to it.
void RunRegionOperation(benchmark::State& state, RegionOperation operation) {
    RectRegion a, b;
    UniteAll(InputA(), &a);
    UniteAll(InputB(), &b);
    RegionData out;
    for (auto _ : state) {
        operation(a.Data(), b.Data(), &out);
        benchmark::DoNotOptimize(out.count);
    }
    // Shows the size of the result, to set beside the count the pixman run reports under the same
    // name. It has to be read before out is emptied.
    state.counters["rects"] = out.count;
    RegionDataSetEmpty(&out);
}

void BM_RegionIntersect(benchmark::State& state) {
    RunRegionOperation(state, RegionDataIntersect);
}
BENCHMARK(BM_RegionIntersect);

void BM_RegionSubtract(benchmark::State& state) {
    RunRegionOperation(state, RegionDataSubtract);
}
BENCHMARK(BM_RegionSubtract);

// What an update region goes through as parts of a window are redrawn.
void BM_RegionSubtractRects(benchmark::State& state) {
    for (auto _ : state) {
        RectRegion region, one;
        // This covers the whole range the input can reach, so no rectangle of the set falls even
        // partly outside the starting area.
        region.SetRect({0, 0, 2000, 2000});
        for (const ShortRect& rect : InputA()) {
            one.SetRect(rect);
            region.Subtract(one);
        }
        benchmark::DoNotOptimize(region.Data()->count);
    }
}
BENCHMARK(BM_RegionSubtractRects);

#ifdef VELMORA_HAVE_PIXMAN

// The region is both source and destination, which pixman allows. Pixman takes a width and height,
// so a rectangle from left 10 to right 60 is passed as x 10, width 50.
void PixmanUniteAll(const std::vector<ShortRect>& rects, pixman_region32_t* region) {
    for (const ShortRect& r : rects) {
        pixman_region32_union_rect(region, region, r.left, r.top, r.right - r.left,
                                   r.bottom - r.top);
    }
}

void BM_PixmanUnionRects(benchmark::State& state) {
    for (auto _ : state) {
        pixman_region32_t region;
        pixman_region32_init(&region);
        PixmanUniteAll(InputA(), &region);
        benchmark::DoNotOptimize(pixman_region32_n_rects(&region));
        pixman_region32_fini(&region);
    }
}
BENCHMARK(BM_PixmanUnionRects);

// A template: pixman's operand types gained const in later versions.
template <typename PixmanOperation>
void RunPixmanOperation(benchmark::State& state, PixmanOperation operation) {
    // Pixman regions are plain C structs: they need an init before first use and a fini at the
    // end, which frees any rectangle storage they hold.
    pixman_region32_t a, b, out;
    pixman_region32_init(&a);
    pixman_region32_init(&b);
    pixman_region32_init(&out);
    PixmanUniteAll(InputA(), &a);
    PixmanUniteAll(InputB(), &b);
    for (auto _ : state) {
        operation(&out, &a, &b);
        benchmark::DoNotOptimize(pixman_region32_n_rects(&out));
    }
    state.counters["rects"] = pixman_region32_n_rects(&out);
    pixman_region32_fini(&a);
    pixman_region32_fini(&b);
    pixman_region32_fini(&out);
}

void BM_PixmanIntersect(benchmark::State& state) {
    RunPixmanOperation(state, pixman_region32_intersect);
}
BENCHMARK(BM_PixmanIntersect);

void BM_PixmanSubtract(benchmark::State& state) {
    RunPixmanOperation(state, pixman_region32_subtract);
}
BENCHMARK(BM_PixmanSubtract);

void BM_PixmanSubtractRects(benchmark::State& state) {
    for (auto _ : state) {
        pixman_region32_t region, one;
        pixman_region32_init_rect(&region, 0, 0, 2000, 2000);
        pixman_region32_init(&one);
        for (const ShortRect& r : InputA()) {
            // Initialising overwrites the struct without freeing what it held, so the old value is
            // finished first. The plain init before the loop makes this valid on the first pass
            // too.
            pixman_region32_fini(&one);
            pixman_region32_init_rect(&one, r.left, r.top, r.right - r.left, r.bottom - r.top);
            pixman_region32_subtract(&region, &region, &one);
        }
        benchmark::DoNotOptimize(pixman_region32_n_rects(&region));
        pixman_region32_fini(&one);
        pixman_region32_fini(&region);
    }
}
BENCHMARK(BM_PixmanSubtractRects);

#endif

}  // namespace
