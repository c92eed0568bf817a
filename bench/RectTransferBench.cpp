// Reading a rectangle of many tiles into one buffer, beside a plain copy of the same rows
// from one contiguous block.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "images/PixelBuffer.h"
#include "images/TileCache.h"
#include "images/TiledImage.h"

namespace {

// Both benchmarks build the same Fixture, which fills a contiguous block with a pattern and writes
// it into a tiled image. One then reads the whole image back into a second buffer, and the other
// copies the block there row by row. Both report megabytes per second from the same byte count, so
// the figures compare directly.
constexpr int32_t kSide = 1024;
constexpr int32_t kRowBytes = 4 * kSide;

struct Fixture {
    Fixture() : pixels(size_t(kRowBytes) * kSide), buffer(pixels.size()) {
        // A row is 4096 bytes and 4096 * 13 is a multiple of 256, so i * 13 alone would make all
        // rows alike. Adding i >> 12, the row number, makes row 1 start with 1 instead of 0.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 13 + (i >> 12));
        // 256 tiles of 64 x 64, every one resident.
        cache = new TileCache(nullptr, "", 300, 300, 16384);
        image = new TTiledImage;
        image->AllocateTilesFromCache(cache, kSide, kSide, 0, 32, 1);
        desc.bitsPerChannel = 32;
        desc.channelCount = 1;
        desc.rowBytes = kRowBytes;
        desc.layoutKind = kLayoutPlanar;
        SetIdentityChannelOrder(desc.channelOrder);
        desc.base = pixels.data();
        image->WriteRect(kAll, desc, {0, 0, 1}, false);
        // The one descriptor serves both directions: it described the source for WriteRect, and
        // from here on reads land in buffer.
        desc.base = buffer.data();
    }
    ~Fixture() { delete cache; }

    static constexpr ShortRect kAll = {0, 0, kSide, kSide};
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> buffer;
    TileCache* cache;
    TTiledImage* image;
    PixelBufferDesc desc;
};

void SetByteRate(benchmark::State& state) {
    // One iteration moves 4,194,304 bytes, about 4.19 MB; kIsRate divides the total by the
    // measured time.
    state.counters["MB/s"] = benchmark::Counter(
        double(kRowBytes) * kSide * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}

void BM_ReadRectOverTiles(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        f.image->ReadRect(Fixture::kAll, f.desc, {0, 0, 1}, false);
        benchmark::DoNotOptimize(f.buffer.data());
    }
    SetByteRate(state);
}
BENCHMARK(BM_ReadRectOverTiles);

void BM_MemcpyOfTheSameRows(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        for (int32_t y = 0; y < kSide; ++y) {
            std::memcpy(f.buffer.data() + size_t(y) * kRowBytes,
                        f.pixels.data() + size_t(y) * kRowBytes, kRowBytes);
        }
        benchmark::DoNotOptimize(f.buffer.data());
    }
    SetByteRate(state);
}
BENCHMARK(BM_MemcpyOfTheSameRows);

}  // namespace
