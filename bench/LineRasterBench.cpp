// Lines per second drawn by the run-slice rasteriser beside a plain Bresenham loop that
// decides every pixel, both over the same random segments into the same 32-bit buffer.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "platform/raster/LineRaster.h"

namespace {

// 120 rows of 128 pixels: every row offset stays below 65536 bytes.
constexpr int kWidth = 128;
// Rows take 512 bytes, so the last one starts at 119 * 512 = 60928. Widening the rows leaves room
// for fewer of them.
constexpr int kHeight = 120;
constexpr int kSegments = 1000;

struct Segment {
    ShortPoint from;
    ShortPoint to;
};

// Built once, on the first call, from a fixed seed, so both benchmarks draw the same list. The
// distributions include their upper bounds, hence the - 1: PlainBresenham does not clip and relies
// on every point lying inside the buffer.
const std::vector<Segment>& Segments() {
    static const std::vector<Segment> segments = [] {
        std::mt19937 random(3);
        std::uniform_int_distribution<int> h(0, kWidth - 1), v(0, kHeight - 1);
        std::vector<Segment> list;
        for (int i = 0; i < kSegments; ++i)
            list.push_back({{static_cast<int16_t>(h(random)), static_cast<int16_t>(v(random))},
                            {static_cast<int16_t>(h(random)), static_cast<int16_t>(v(random))}});
        return list;
    }();
    return segments;
}

// One pixel decision per step, the textbook integer loop.
void PlainBresenham(uint32_t* pixels, const Segment& segment, uint32_t value) {
    int h = segment.from.h, v = segment.from.v;
    const int dh = std::abs(segment.to.h - h), dv = -std::abs(segment.to.v - v);
    const int stepH = h < segment.to.h ? 1 : -1, stepV = v < segment.to.v ? 1 : -1;
    // dv is zero or negative, so error holds the balance between both axes. From (0,0) to (3,1) it
    // starts at 2 and the loop draws (0,0), (1,0) and (2,1). The end point is not drawn, and a
    // segment of zero length draws nothing.
    int error = dh + dv;
    while (h != segment.to.h || v != segment.to.v) {
        pixels[v * kWidth + h] = value;
        // Kept from before either update, so that both tests judge the same error and one pass can
        // step diagonally.
        const int twice = 2 * error;
        if (twice >= dv) {
            error += dv;
            h += stepH;
        }
        if (twice <= dh) {
            error += dh;
            v += stepV;
        }
    }
}

void BM_RasterizePolyline(benchmark::State& state) {
    std::vector<uint32_t> pixels(kWidth * kHeight);
    const LineBufferDesc buffer{kWidth, kHeight, kWidth * 4, 32,
                                reinterpret_cast<uint8_t*>(pixels.data())};
    // Covers the whole buffer; here the height comes before the width, unlike in the buffer
    // description.
    const ShortRect clip{0, 0, kHeight, kWidth};
    for (auto _ : state) {
        for (const Segment& segment : Segments()) {
            const ShortPoint points[2] = {segment.from, segment.to};
            RasterizePolyline(buffer, 2, points, 0xFF00FF, 0, &clip);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSegments);
}
BENCHMARK(BM_RasterizePolyline);

void BM_PlainBresenhamBaseline(benchmark::State& state) {
    std::vector<uint32_t> pixels(kWidth * kHeight);
    for (auto _ : state) {
        for (const Segment& segment : Segments()) PlainBresenham(pixels.data(), segment, 0xFF00FF);
        benchmark::ClobberMemory();
    }
    // Counts segments, not pixels, as the other benchmark does, so the two rates compare directly.
    state.SetItemsProcessed(state.iterations() * kSegments);
}
BENCHMARK(BM_PlainBresenhamBaseline);

}  // namespace
