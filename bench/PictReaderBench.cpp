// Decoding large pictures (one 8-bit packed map, one 32-bit direct map of three planes)
// into an offscreen bitmap, each beside a plain PackBits unpack of the same packed rows.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/resources/ResourceStream.h"
#include "platform/bitmaps/RWinOffscreenBitmap.h"
#include "platform/pictures/PictReader.h"
#include "tools/png2pict/PictWriter.h"

namespace {

constexpr int32_t kSide = 1024;

// A smooth picture with flat areas and noise, so that rows mix repeats and literal runs.
PictImage MakeImage(bool indexed) {
    PictImage image;
    image.width = kSide;
    image.height = kSide;
    image.indexed = indexed;
    const int32_t channels = indexed ? 1 : 3;
    image.pixels.resize(size_t(kSide) * kSide * channels);
    uint32_t noise = 12345;
    for (int32_t y = 0; y < kSide; ++y) {
        for (int32_t x = 0; x < kSide; ++x) {
            noise = noise * 1103515245u + 12345u;
            const bool flat = ((x / 64) + (y / 64)) % 2 == 0;
            for (int32_t c = 0; c < channels; ++c) {
                const auto value = uint8_t(flat ? 40 * c : (x + 2 * y + (noise >> 28)) >> c);
                image.pixels[(size_t(y) * kSide + x) * channels + c] = value;
            }
        }
    }
    if (indexed) image.palette.resize(256);
    return image;
}

// The packed rows the picture holds: each row's unpacked layout, packed.
std::vector<std::vector<uint8_t>> PackedRows(const PictImage& image) {
    std::vector<std::vector<uint8_t>> rows(size_t(image.height));
    std::vector<uint8_t> row;
    for (int32_t y = 0; y < image.height; ++y) {
        if (image.indexed) {
            const uint8_t* start = &image.pixels[size_t(y) * kSide];
            row.assign(start, start + kSide);
        } else {
            row.resize(size_t(kSide) * 3);
            for (int32_t x = 0; x < kSide; ++x)
                for (int32_t c = 0; c < 3; ++c)
                    row[size_t(c) * kSide + x] = image.pixels[(size_t(y) * kSide + x) * 3 + c];
        }
        PackBitsAppend(row.data(), int32_t(row.size()), rows[size_t(y)]);
    }
    return rows;
}

// The textbook unpack of one row.
void PlainUnpack(const std::vector<uint8_t>& packed, uint8_t* out) {
    const uint8_t* in = packed.data();
    const uint8_t* end = in + packed.size();
    while (in < end) {
        const uint8_t flag = *in++;
        if (flag >= 0x80) {
            std::memset(out, *in++, size_t(257 - flag));
            out += 257 - flag;
        } else {
            std::memcpy(out, in, size_t(flag) + 1);
            in += flag + 1;
            out += flag + 1;
        }
    }
}

void SetPixelRate(benchmark::State& state) {
    state.counters["Mpixels/s"] = benchmark::Counter(
        double(kSide) * kSide * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}

bool ReadsCleanly(const std::vector<uint8_t>& picture, ROffscreenBitmap* image) {
    RReadStream stream(picture.data(), int32_t(picture.size()));
    CatchFrame frame;
    try {
        PictReader().Read(stream, image);
    } catch (const FailureException& failure) {
        std::fprintf(stderr, "failure %d\n", failure.code);
        return false;
    }
    return true;
}

void DecodePicture(benchmark::State& state, bool indexed) {
    const std::vector<uint8_t> picture = WritePict(MakeImage(indexed));
    // 8-bit bitmaps take their first colours from the data file.
    RResourceFile* data = OpenResourceFile(VELMORA_DATA_FILE);
    SetCurrentResourceFile(data);
    ROffscreenBitmap* image = NewOffscreenBitmap();
    if (!ReadsCleanly(picture, image)) state.SkipWithError("the picture did not decode");
    for (auto _ : state) {
        RReadStream stream(picture.data(), int32_t(picture.size()));
        PictReader().Read(stream, image);
        benchmark::ClobberMemory();
    }
    delete image;
    CloseResourceFile(data);
    SetPixelRate(state);
}

// Every row into its own place in an image of the same size, as a decoder has to.
void UnpackRows(benchmark::State& state, bool indexed) {
    const std::vector<std::vector<uint8_t>> rows = PackedRows(MakeImage(indexed));
    const size_t rowBytes = size_t(kSide) * (indexed ? 1 : 3);
    std::vector<uint8_t> out(rowBytes * kSide);
    for (auto _ : state) {
        for (size_t y = 0; y < rows.size(); ++y) PlainUnpack(rows[y], &out[y * rowBytes]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    SetPixelRate(state);
}

void BM_PictDecode8(benchmark::State& state) {
    DecodePicture(state, true);
}
void BM_PackBitsBaseline8(benchmark::State& state) {
    UnpackRows(state, true);
}
void BM_PictDecode32(benchmark::State& state) {
    DecodePicture(state, false);
}
void BM_PackBitsBaseline32(benchmark::State& state) {
    UnpackRows(state, false);
}
BENCHMARK(BM_PictDecode8);
BENCHMARK(BM_PackBitsBaseline8);
BENCHMARK(BM_PictDecode32);
BENCHMARK(BM_PackBitsBaseline32);

}  // namespace
