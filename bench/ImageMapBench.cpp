// Interpolated colour lookups over a 1024 x 1024 32-bit image map, a point stepping across
// an eighth of the surface row by row, beside a plain bilinear lookup of
// the same points in a flat buffer of the same pixels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "images/ImagePools.h"
#include "images/TileCache.h"
#include "platform/PlatformHooks.h"
#include "platform/palette/ScreenPalette.h"
#include "scene/maps/ImageMap.h"

namespace {

constexpr int32_t kSide = 1024;
constexpr int32_t kTileBytes = 0x10000;  // 128 x 128 pixels
constexpr int16_t kBuffers = 80;
// Points per row and rows of one pass: each step moves half a pixel on.
constexpr int32_t kSteps = 256;

uint32_t PixelAt(int32_t x, int32_t y) {
    return static_cast<uint32_t>((x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x ^ y) & 0xFF));
}

struct Setup {
    Setup() {
        RegisterImagePools();
        InstallPlatformHooks();
        InitScreenGraphics();
        cache = new TileCache(nullptr, "", kBuffers, kBuffers, kTileBytes);
        map = new TImageMap;
        map->Setup(cache, kSide, kSide, RGB16{0xFFFF, 0xFFFF, 0xFFFF}, 32, 1);
        flat.resize(size_t{kSide} * kSide);
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x) {
                map->MoveCursor(x, y);
                map->WritePixel32(PixelAt(x, y));
                flat[size_t(y) * kSide + size_t(x)] = PixelAt(x, y);
            }
        placement.min.Set(kFixedZero, kFixedZero);
        placement.max.Set(kFixedOne, kFixedOne);
    }
    TileCache* cache;
    TImageMap* map;
    std::vector<uint32_t> flat;
    FixedBBox2 placement;
};

Setup& Shared() {
    static Setup setup;
    return setup;
}

// The point of step (i, j), over an eighth of the surface.
FixedVector2 PointOf(int32_t i, int32_t j) {
    FixedVector2 p;
    p.Set(FixedNumber{i * 0x2000 / kSteps}, FixedNumber{j * 0x2000 / kSteps});
    return p;
}

void BM_ImageMapGetColor(benchmark::State& state) {
    Setup& s = Shared();
    uint32_t sum = 0;
    for (auto _ : state) {
        for (int32_t j = 0; j < kSteps; ++j)
            for (int32_t i = 0; i < kSteps; ++i) {
                RGB16 color;
                s.map->GetColor(s.placement, s.placement, PointOf(i, j), &color);
                sum += color.red + color.green + color.blue;
            }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kSteps * kSteps);
}
BENCHMARK(BM_ImageMapGetColor);

// The baseline: the same points, scale and mix on the flat buffer, 8 bits a component.
void BM_FlatBufferBilinear(benchmark::State& state) {
    Setup& s = Shared();
    uint32_t sum = 0;
    for (auto _ : state) {
        for (int32_t j = 0; j < kSteps; ++j)
            for (int32_t i = 0; i < kSteps; ++i) {
                const FixedVector2 p = PointOf(i, j);
                const int64_t u = int64_t{p.x.raw} * kSide;
                const int64_t v = int64_t{p.y.raw} * kSide;
                const int32_t x = static_cast<int32_t>(u >> 16);
                const int32_t y = static_cast<int32_t>(v >> 16);
                const int64_t fx = u & 0xFFFF;
                const int64_t fy = v & 0xFFFF;
                const int32_t x1 = x + 1 < kSide ? x + 1 : x;
                const int32_t y1 = y + 1 < kSide ? y + 1 : y;
                const uint32_t c00 = s.flat[size_t(y) * kSide + size_t(x)];
                const uint32_t c10 = s.flat[size_t(y) * kSide + size_t(x1)];
                const uint32_t c01 = s.flat[size_t(y1) * kSide + size_t(x)];
                const uint32_t c11 = s.flat[size_t(y1) * kSide + size_t(x1)];
                for (int shift = 16; shift >= 0; shift -= 8) {
                    const int64_t a = (c00 >> shift) & 0xFF;
                    const int64_t b = (c10 >> shift) & 0xFF;
                    const int64_t c = (c01 >> shift) & 0xFF;
                    const int64_t d = (c11 >> shift) & 0xFF;
                    const int64_t top = a * (0x10000 - fx) + b * fx;
                    const int64_t bottom = c * (0x10000 - fx) + d * fx;
                    sum += static_cast<uint32_t>((top * (0x10000 - fy) + bottom * fy) >> 32) << 8;
                }
            }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kSteps * kSteps);
}
BENCHMARK(BM_FlatBufferBilinear);

}  // namespace
