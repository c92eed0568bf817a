// Rectangle conversion between pixel buffers: same-size moves beside a plain copy of the
// same rows, and 5-5-5 pixels widened to 32 bits beside a copy of the destination bytes
// (which is the 32-bit row copy).

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "images/PixelBuffer.h"

namespace {

constexpr int16_t kSide = 512;

struct Buffers {
    Buffers(int16_t fromBits, int16_t toBits, int16_t toChannels)
        : from(size_t(kSide) * kSide * fromBits / 8),
          to(size_t(kSide) * kSide * toBits * toChannels / 8) {
        for (size_t i = 0; i < from.size(); ++i) from[i] = uint8_t(i * 7 + (i >> 9));
        source = Describe(from, fromBits, 1);
        destination = Describe(to, toBits, toChannels);
    }
    static PixelBufferDesc Describe(std::vector<uint8_t>& bytes, int16_t bits, int16_t channels) {
        PixelBufferDesc desc;
        desc.base = bytes.data();
        desc.bitsPerChannel = bits;
        desc.channelCount = channels;
        desc.rowBytes = kSide * bits * channels / 8;
        desc.layoutKind = kLayoutPlanar;
        SetIdentityChannelOrder(desc.channelOrder);
        return desc;
    }
    void Convert() {
        ConvertRect(source, destination, {0, 0}, {0, 0}, {kSide, kSide}, {0, 0, 1});
        benchmark::DoNotOptimize(to.data());
    }
    // The baseline: row by row, as the conversion goes (source and destination of one size).
    void CopyRows(size_t rowBytes) {
        for (int y = 0; y < kSide; ++y) {
            std::memcpy(to.data() + y * rowBytes, from.data() + y * rowBytes, rowBytes);
        }
        benchmark::DoNotOptimize(to.data());
    }

    std::vector<uint8_t> from;
    std::vector<uint8_t> to;
    PixelBufferDesc source;
    PixelBufferDesc destination;
};

void SetByteRate(benchmark::State& state, size_t bytes) {
    state.counters["MB/s"] =
        benchmark::Counter(double(bytes) * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}

void BM_ConvertRect8To8(benchmark::State& state) {
    Buffers b(8, 8, 1);
    for (auto _ : state) b.Convert();
    SetByteRate(state, b.to.size());
}
BENCHMARK(BM_ConvertRect8To8);

void BM_Memcpy8BitRows(benchmark::State& state) {
    Buffers b(8, 8, 1);
    for (auto _ : state) b.CopyRows(kSide);
    SetByteRate(state, b.to.size());
}
BENCHMARK(BM_Memcpy8BitRows);

void BM_ConvertRect32To32(benchmark::State& state) {
    Buffers b(32, 32, 1);
    for (auto _ : state) b.Convert();
    SetByteRate(state, b.to.size());
}
BENCHMARK(BM_ConvertRect32To32);

void BM_Memcpy32BitRows(benchmark::State& state) {
    Buffers b(32, 32, 1);
    for (auto _ : state) b.CopyRows(4 * kSide);
    SetByteRate(state, b.to.size());
}
BENCHMARK(BM_Memcpy32BitRows);

void BM_ConvertRect555To32(benchmark::State& state) {
    Buffers b(16, 8, 4);
    for (auto _ : state) b.Convert();
    SetByteRate(state, b.to.size());
}
BENCHMARK(BM_ConvertRect555To32);

}  // namespace
