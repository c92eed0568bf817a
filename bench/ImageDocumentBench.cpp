// Image documents on the program's own tile cache: the invert filter run through a 4096 x
// 4096 32-bit document, its change keeping the old image for Undo, beside a plain loop
// inverting one flat buffer of those pixels and beside the moves of the filter's bands
// alone, without the document, cache or plug-in call; and a 4096 x 4096 BMP opened as a
// document until its image is valid, beside the format runner reading the same file into
// an image.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/events/RCommand.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "hostapi/PlugInBlocks.h"
#include "images/Image.h"
#include "images/ImageMemoryManager.h"
#include "images/ImagePools.h"
#include "images/PixelBuffer.h"
#include "images/TileCache.h"
#include "images/app/ImageApplication.h"
#include "images/documents/ImageDocument.h"
#include "images/plugins/FormatRunners.h"
#include "images/plugins/PlugInRecord.h"
#include "platform/PlatformHooks.h"
#include "platform/files/Win32FileSpec.h"

namespace {

constexpr int32_t kSide = 4096;
constexpr uint32_t kBitmapType = 0x424D5000;  // 'BMP' and a zero byte

std::string TempFolder() {
    return std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp";
}

std::string Win32Path(const std::string& posix) {
    std::string path = "C:" + posix;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// A 24-bit bottom-up bitmap of a gradient, written once per run and removed at its end.
const std::string& SamplePath() {
    static const std::string path = [] {
        const std::string file = TempFolder() + "/velmora-bench-4096.bmp";
        const uint32_t rowBytes = kSide * 3;
        const uint32_t pixels = rowBytes * kSide;
        std::vector<uint8_t> bytes;
        auto put = [&](uint32_t value, int count) {
            for (int i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        };
        put('B' | 'M' << 8, 2);
        put(54 + pixels, 4);
        put(0, 4);
        put(54, 4);
        put(40, 4);
        put(kSide, 4);
        put(kSide, 4);
        put(1, 2);
        put(24, 2);
        put(0, 4);
        put(pixels, 4);
        put(2835, 4);
        put(2835, 4);
        put(0, 8);
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x) put(static_cast<uint32_t>(x * 7 ^ y * 13), 3);
        FILE* out = std::fopen(file.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
        return file;
    }();
    // Gone again when the benchmarks end.
    static const struct Removal {
        ~Removal() { std::remove(path.c_str()); }
    } removal;
    return path;
}

// The image application as far as documents need it: a memory manager and a tile cache
// in the temporary folder; commands a document posts are performed at once.
class BenchApplication final : public TImageApplication {
public:
    BenchApplication() {
        RegisterImagePools();
        memoryManager_ = new ImageMemoryManager("Velmora");
        tileCache_ =
            new TileCache(memoryManager_, Win32Path(TempFolder() + "/"), 16, 0x7FFF, 0x4000);
    }
    void QueueCommand(RCommandBase* command) override { command->Process(); }
};

// The program's data file current (the colour tables) and the application running, for
// as long as one benchmark runs.
class DocumentSetting {
public:
    DocumentSetting() {
        InstallPlatformHooks();
        dataFile_ = OpenResourceFile(VELMORA_DATA_FILE);
        SetCurrentResourceFile(dataFile_);
        application_ = std::make_unique<BenchApplication>();
    }
    ~DocumentSetting() {
        application_.reset();
        CloseResourceFile(dataFile_);
    }
    DocumentSetting(const DocumentSetting&) = delete;
    DocumentSetting& operator=(const DocumentSetting&) = delete;

    TileCache* Cache() const { return application_->GetTileCache(); }
    bool Ready() const { return dataFile_ != nullptr; }

private:
    RResourceFile* dataFile_ = nullptr;
    std::unique_ptr<BenchApplication> application_;
};

// The window is the view's business, not the read's: a document without one.
class WindowlessDocument final : public TImageDocument {
public:
    using TImageDocument::TImageDocument;
    void MakeWindows(bool) override {}
};

PlugInRecord PlugIn(const char* library, const char* name, uint32_t kind) {
    return {Win32Path(std::string(VELMORA_PLUGINS_DIR) + "/" + library).c_str(),
            name,
            "",
            kind,
            1,
            nullptr,
            0,
            false};
}

RFileSpec* SampleSpec() {
    auto* file = new RWinFileSpec;
    file->SetPath(Win32Path(SamplePath()).c_str(), false);
    return file;
}

void BM_InvertFilterThroughDocument(benchmark::State& state) {
    DocumentSetting setting;
    if (!setting.Ready()) return state.SkipWithError("the data file did not open");
    PlugInRecord invert = PlugIn("InvertFilter.so", "Invert", PLUGIN_KIND_FILTER);
    TImageDocument document(nullptr, nullptr, false);
    document.SetFilterDirectly(true);
    auto* image = new TImage;
    image->Setup(setting.Cache(), kSide, kSide, RGB16{0x8000, 0x4000, 0xC000}, 32, 1);
    document.SetImage(image);
    document.SetImageValid(true);
    int64_t runs = 0;
    for (auto _ : state) {
        // Each run commits the change before it, freeing the image that change held.
        document.StartFilter(invert, nullptr, true);
        benchmark::DoNotOptimize(document.GetImage());
        ++runs;
    }
    TImage& last = *document.GetImage();
    last.MoveCursorForRead(kSide - 1, kSide - 1);
    const uint32_t expected = runs % 2 == 1 ? 0x7FBF3F : 0x8040C0;
    if ((last.ReadPixel32() & 0xFFFFFF) != expected) state.SkipWithError("the filter went wrong");
}
BENCHMARK(BM_InvertFilterThroughDocument)->Unit(benchmark::kMillisecond)->UseRealTime();

// One flat buffer, the old pixels kept as Undo would need them.
void BM_InvertFlatBufferBaseline(benchmark::State& state) {
    std::vector<uint32_t> source(size_t{kSide} * kSide, 0x00804080u);
    std::vector<uint32_t> destination(source.size());
    for (auto _ : state) {
        for (size_t i = 0; i < source.size(); ++i) destination[i] = ~source[i] & 0x00FFFFFFu;
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_InvertFlatBufferBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

void InvertBytes(const uint8_t* __restrict from, uint8_t* __restrict to, size_t count) {
    for (size_t i = 0; i < count; ++i) to[i] = static_cast<uint8_t>(~from[i]);
}

// Word by word, as a tile copies another: the library's copy slows down several times
// when the destination lies under 32 bytes past the source modulo 4096, as buffers of
// one size taken in turn often do.
void CopyWords(const uint8_t* from, uint8_t* to, size_t count) {
    const auto* words = reinterpret_cast<const uint32_t*>(from);
    auto* into = reinterpret_cast<uint32_t*>(to);
    for (size_t i = 0; i < count; ++i) into[i] = words[i];
}

// What every pixel of the filter goes through, on plain tile buffers: into the in band
// (three bytes, red first, from the tile's four, blue first), the out band starting as
// the in band, inverted from it as the plug-in does, and back into a destination tile
// that holds the source's pixels, in bands of the rows the plug-in takes from the
// document's allowance.
void BM_InvertBandMovesAlone(benchmark::State& state) {
    DocumentSetting setting;
    if (!setting.Ready()) return state.SkipWithError("the data file did not open");
    TImage shape;
    shape.Setup(setting.Cache(), kSide, kSide, RGB16{}, 32, 1);
    const int32_t side = shape.GetTileWidth();
    const int32_t tileBytes = shape.GetTileBytes();
    const int32_t tiles = kSide / side;
    std::vector<std::vector<uint8_t>> source(size_t(tiles) * tiles,
                                             std::vector<uint8_t>(size_t(tileBytes), 0x80));
    std::vector<std::vector<uint8_t>> destination(source.size(),
                                                  std::vector<uint8_t>(size_t(tileBytes)));
    PixelBufferDesc tile;
    tile.bitsPerChannel = 8;
    tile.channelCount = 4;
    tile.rowBytes = shape.GetTileRowBytes();
    tile.planeSize = shape.GetPlaneSize();
    tile.layoutKind = kLayoutTile;
    shape.GetChannelOrder(tile.channelOrder);
    const int32_t bandRowBytes = 3 * kSide;
    const int32_t bandRows = 0x100000 / (2 * bandRowBytes);
    // One block, the out band a whole number of pages past the in band (see CopyWords).
    const size_t bandBytes = size_t(bandRows) * size_t(bandRowBytes);
    std::vector<uint8_t> bands(2 * bandBytes);
    uint8_t* const in = bands.data();
    uint8_t* const out = in + bandBytes;
    PixelBufferDesc band;
    band.bitsPerChannel = 8;
    band.channelCount = 3;
    band.rowBytes = bandRowBytes;
    band.layoutKind = kLayoutPlanar;
    SetIdentityChannelOrder(band.channelOrder);
    const ChannelRange colours{0, 0, 3};
    // Each tile's part of a band, tile and band each at the part's first pixel.
    auto eachPart = [&](int32_t top, int32_t rows, auto move) {
        for (int32_t y = top; y < top + rows; y = (y / side + 1) * side) {
            const int32_t partRows = std::min(top + rows, (y / side + 1) * side) - y;
            for (int32_t column = 0; column < tiles; ++column) {
                const size_t at = size_t(y / side) * size_t(tiles) + size_t(column);
                const ptrdiff_t inTile = ptrdiff_t(y % side) * tile.rowBytes;
                const ptrdiff_t inBand = ptrdiff_t(y - top) * bandRowBytes + column * side * 3;
                move(at, inTile, inBand, ShortPoint{int16_t(side), int16_t(partRows)});
            }
        }
    };
    for (auto _ : state) {
        for (int32_t top = 0; top < kSide; top += bandRows) {
            const int32_t rows = std::min(bandRows, kSide - top);
            const size_t bytes = size_t(rows) * size_t(bandRowBytes);
            eachPart(top, rows,
                     [&](size_t at, ptrdiff_t inTile, ptrdiff_t inBand, ShortPoint size) {
                         PixelBufferDesc from = tile;
                         from.base = source[at].data() + inTile;
                         PixelBufferDesc to = band;
                         to.base = in + inBand;
                         ConvertRect(from, to, {}, {}, size, colours);
                     });
            std::memcpy(out, in, bytes);
            InvertBytes(in, out, bytes);
            eachPart(top, rows,
                     [&](size_t at, ptrdiff_t inTile, ptrdiff_t inBand, ShortPoint size) {
                         CopyWords(source[at].data() + inTile, destination[at].data() + inTile,
                                   size_t(size.v) * size_t(tile.rowBytes) / 4);
                         PixelBufferDesc from = band;
                         from.base = out + inBand;
                         PixelBufferDesc to = tile;
                         to.base = destination[at].data() + inTile;
                         ConvertRect(from, to, {}, {}, size, colours);
                     });
        }
        benchmark::DoNotOptimize(destination.back().data());
        benchmark::ClobberMemory();
    }
    if (destination[0][0] != 0x7F || destination[0][3] != 0x80)
        state.SkipWithError("the moves went wrong");
}
BENCHMARK(BM_InvertBandMovesAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BmpOpenedAsDocument(benchmark::State& state) {
    DocumentSetting setting;
    if (!setting.Ready()) return state.SkipWithError("the data file did not open");
    PlugInRecord format = PlugIn("BmpFormat.so", "BMP", PLUGIN_KIND_FORMAT);
    SamplePath();  // written once, outside the timing
    for (auto _ : state) {
        WindowlessDocument document(SampleSpec(), &format, false);
        document.SetOpenDirectly(true);
        document.ReadDocument(kBitmapType, 0);
        if (!document.IsImageValid()) return state.SkipWithError("the document did not open");
        benchmark::DoNotOptimize(document.GetImage());
    }
}
BENCHMARK(BM_BmpOpenedAsDocument)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BmpReadByFormatRunnerBaseline(benchmark::State& state) {
    DocumentSetting setting;
    if (!setting.Ready()) return state.SkipWithError("the data file did not open");
    PlugInRecord format = PlugIn("BmpFormat.so", "BMP", PLUGIN_KIND_FORMAT);
    const std::string path = Win32Path(SamplePath());
    for (auto _ : state) {
        TImage image;
        OpenWithFormatPlugIn(format, image, setting.Cache(), path.c_str(), FormatCallOptions{});
        benchmark::DoNotOptimize(image.GetTileRows());
    }
}
BENCHMARK(BM_BmpReadByFormatRunnerBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
