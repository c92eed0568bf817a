// Pixel-map conversion for the screen: 32-bit pixels reduced to dithered palette indices
// and 8-bit indices expanded to 24-bit pixels, each beside a plain copy of the same bytes.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/bitmaps/PixelMapConversion.h"

namespace {

constexpr int16_t kWidth = 256;
constexpr int16_t kHeight = 256;

// The description points into the two vectors beside it. A copied fixture would still point at the
// first one's bytes, and resizing a vector could leave the pointer dangling.
struct Fixture {
    // 1024 bytes are 256 colours of four bytes each, matching the count given below.
    Fixture(uint16_t depth) : table(1024) {
        int bytesPerPixel = depth == 32 ? 4 : 1;
        pixels.resize(size_t(kWidth) * kHeight * bytesPerPixel);
        // i * 7 repeats every 256 bytes, so the second term adds 13 for each further 256: byte 0
        // is 0 and byte 256 is 13. In the 8-bit map, where a row is 256 bytes, no row equals the
        // one above it.
        for (size_t i = 0; i < pixels.size(); i++) pixels[i] = uint8_t(i * 7 + (i >> 8) * 13);
        for (size_t i = 0; i < table.size(); i++) table[i] = uint8_t(i * 5);
        desc.baseAddress = pixels.data();
        desc.width = kWidth;
        desc.height = kHeight;
        desc.depth = depth;
        desc.pixelStep = 1;
        desc.rowBytes = uint16_t(kWidth * bytesPerPixel);
        desc.colorTable = table.data();
        desc.colorCount = 256;
    }
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> table;
    PixelMapDesc desc;
};

void SetPixelRate(benchmark::State& state) {
    // The benchmark library divides by the elapsed time. Counting pixels and not bytes lets
    // conversions and copies of different depths be compared directly.
    state.counters["Mpixels/s"] = benchmark::Counter(
        double(kWidth) * kHeight * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}

void BM_Dither32To8(benchmark::State& state) {
    Fixture f(32);
    // The row size is asked of the converter, so the buffer fits whatever row layout it writes.
    std::vector<uint8_t> out(size_t(ConvertedRowBytes(kWidth, ConvertedForm::kIndexed)) * kHeight);
    for (auto _ : state) {
        ConvertSameSize(f.desc, ConvertedForm::kIndexed, true, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    SetPixelRate(state);
}
BENCHMARK(BM_Dither32To8);

void BM_Expand8To24(benchmark::State& state) {
    Fixture f(8);
    std::vector<uint8_t> out(size_t(ConvertedRowBytes(kWidth, ConvertedForm::kTrueColor)) *
                             kHeight);
    for (auto _ : state) {
        ConvertSameSize(f.desc, ConvertedForm::kTrueColor, false, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    SetPixelRate(state);
}
BENCHMARK(BM_Expand8To24);

// Baseline: copying the source bytes of the 32-bit map.
void BM_CopySource32(benchmark::State& state) {
    Fixture f(32);
    std::vector<uint8_t> out(f.pixels.size());
    for (auto _ : state) {
        std::memcpy(out.data(), f.pixels.data(), f.pixels.size());
        benchmark::DoNotOptimize(out.data());
    }
    SetPixelRate(state);
}
BENCHMARK(BM_CopySource32);

// Baseline: copying the bytes of the 24-bit result.
void BM_CopyResult24(benchmark::State& state) {
    // Sized by the same call as the expansion's output, so the copy moves as many bytes as that
    // result takes. The fill value has no bearing on the copy.
    std::vector<uint8_t> in(size_t(ConvertedRowBytes(kWidth, ConvertedForm::kTrueColor)) * kHeight,
                            1);
    std::vector<uint8_t> out(in.size());
    for (auto _ : state) {
        std::memcpy(out.data(), in.data(), in.size());
        benchmark::DoNotOptimize(out.data());
    }
    SetPixelRate(state);
}
BENCHMARK(BM_CopyResult24);

}  // namespace
