// A 2048 x 2048 32-bit persistent image written to tagged text and read back, its cells
// run-length packed in hex ('TDTA'), beside the same cells' red, green and blue bytes
// written as plain hex and read back into an image of the same tiling.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "images/ImagePools.h"
#include "images/PersistentImage.h"
#include "images/StoredCells.h"
#include "images/TileCache.h"
#include "platform/PlatformHooks.h"
#include "platform/palette/ScreenPalette.h"

namespace {

constexpr int32_t kSide = 2048;
// Four bytes a pixel: 128 x 128 x 4 is 65,536. An image is then 16 by 16 tiles, 256 in all.
constexpr int32_t kTileBytes = 0x10000;  // 128 x 128 pixels
// The two shared images and one copy come to 768 tiles, which is below this count.
constexpr int16_t kBuffers = 1100;
// Room for the plain hex of every cell, so that neither side measures a growing stream.
constexpr int32_t kTextRoom = 32 << 20;

// Smooth areas with a little grain, as rendered textures have; or noise, which no run
// packs.
void Paint(TPersistentImage& image, bool noise) {
    // The seed is fixed, so each run paints the same pixels. The generator steps in both modes but
    // only noise uses its result.
    uint32_t state = 12345;
    for (int32_t y = 0; y < kSide; ++y) {
        for (int32_t x = 0; x < kSide; ++x) {
            image.MoveCursor(x, y);
            state = state * 1664525u + 1013904223u;
            const uint32_t grain = ((x * 7 + y * 3) % 11 == 0) ? 1u : 0u;
            // Noise keeps the upper 24 bits of the state and leaves the top byte zero. Otherwise
            // two bytes change only every 16 pixels across or down, and the lowest is 40, or 41 at
            // one pixel in eleven along a row: at x = 32, y = 16 the value is 0x020128.
            image.WritePixel32(noise ? state >> 8
                                     : ((x / 16) & 0xFF) << 16 | ((y / 16) & 0xFF) << 8 |
                                           (grain + 40u));
        }
    }
}

// The pools, hooks and graphics are set up before the cache and images are made. Those are then
// kept for the rest of the program, since every run draws on them.
struct Setup {
    Setup() {
        RegisterImagePools();
        InstallPlatformHooks();
        InitScreenGraphics();
        TaggedText::ResetSettings(true);
        // Hex takes two digits a byte, so three planes need 2048 x 2048 x 3 x 2 bytes, or 24 MiB,
        // of the 32 MiB here.
        text.resize(kTextRoom);
        cache = new TileCache(nullptr, "", kBuffers, kBuffers, kTileBytes);
        for (int32_t i = 0; i < 2; ++i) {
            images[i] = new TPersistentImage;
            images[i]->Setup(cache, kSide, kSide, RGB16{0xFFFF, 0xFFFF, 0xFFFF}, 32, 1);
            Paint(*images[i], i == 1);
        }
    }
    TileCache* cache;
    TPersistentImage* images[2];
    std::vector<uint8_t> text;
};

Setup& Shared() {
    static Setup setup;
    return setup;
}

void PackedHexCells(benchmark::State& state) {
    CatchFrame frame;
    Setup& setup = Shared();
    gTaggedTextRawBlocks = 0;
    int64_t written = 0;
    for (auto _ : state) {
        RMemoryStream stream(setup.text.data(), kTextRoom, RStream::kReadable | RStream::kWritable);
        setup.images[state.range(0)]->WriteTo(stream);
        // Taken before the rewind below, which would lose the length of the text.
        written = stream.GetOffset();
        stream.SetPosition(0, RStream::kFromStart);
        auto* copy = new TPersistentImage;
        // Setup is not called on this copy, so the cache has to be handed over before the read
        // that fills the image.
        copy->SetCache(setup.cache);
        copy->ReadAfterToken(stream);
        benchmark::DoNotOptimize(copy->GetWidth());
        delete copy;
    }
    state.counters["text bytes"] = static_cast<double>(written);
}

// The baseline: each cell's three byte planes as plain hex, out and back.
void PlainHexCells(benchmark::State& state) {
    CatchFrame frame;
    Setup& setup = Shared();
    TPersistentImage& image = *setup.images[state.range(0)];
    // The loops step by this width and use it for the height too. It has to divide 2048, or the
    // last rectangles would reach outside the image.
    const int32_t cell = image.GetTileWidth();
    std::vector<uint8_t> pixels(size_t(cell) * cell * 4);
    std::vector<uint8_t> plane(size_t(cell) * cell);
    int64_t written = 0;
    for (auto _ : state) {
        RMemoryStream stream(setup.text.data(), kTextRoom, RStream::kReadable | RStream::kWritable);
        for (int32_t top = 0; top < kSide; top += cell) {
            for (int32_t left = 0; left < kSide; left += cell) {
                const ShortRect rect = {int16_t(top), int16_t(left), int16_t(top + cell),
                                        int16_t(left + cell)};
                ReadCellPixels(image, rect, pixels.data());
                TaggedText::PutBinaryHeader(stream, FourCharCode("TILE"), -1);
                for (int32_t byte = 0; byte < 3; ++byte) {
                    // Gathers one byte of every four-byte pixel into a plane; the fourth byte of a
                    // pixel is never written out.
                    for (size_t i = 0; i < plane.size(); ++i) plane[i] = pixels[4 * i + byte];
                    TaggedText::PutBlockBytes(stream, plane.data(), int32_t(plane.size()), false);
                }
                TaggedText::PutBinaryEnd(stream);
            }
        }
        written = stream.GetOffset();
        stream.SetPosition(0, RStream::kFromStart);
        auto* copy = new TPersistentImage;
        // The same size and cache as the source image, so that the cell width taken from that
        // image fits this one as well.
        copy->Setup(setup.cache, kSide, kSide, RGB16{0xFFFF, 0xFFFF, 0xFFFF}, 32, 1);
        for (int32_t top = 0; top < kSide; top += cell) {
            for (int32_t left = 0; left < kSide; left += cell) {
                const ShortRect rect = {int16_t(top), int16_t(left), int16_t(top + cell),
                                        int16_t(left + cell)};
                int32_t length = 0;
                // The length that comes back is not used: each cell is known to hold three planes
                // of the plane buffer's size.
                TaggedText::GetBinaryHeader(stream, length);
                for (int32_t byte = 0; byte < 3; ++byte) {
                    TaggedText::GetBlockBytes(stream, plane.data(), int32_t(plane.size()), false);
                    for (size_t i = 0; i < plane.size(); ++i) pixels[4 * i + byte] = plane[i];
                }
                // Moves past the end of this cell's block, so that the next turn starts at a
                // header.
                TaggedText::SkipToBlockEnd(stream);
                WriteCellPixels(*copy, rect, pixels.data());
            }
        }
        benchmark::DoNotOptimize(copy->GetWidth());
        // Deleted within the iteration, so only one copy exists at a time and its disposal is
        // timed, as in the packed run.
        delete copy;
    }
    state.counters["text bytes"] = static_cast<double>(written);
}

}  // namespace

// Argument 0: a textured image, 1: noise.
BENCHMARK(PackedHexCells)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainHexCells)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
