// A 4096 x 4096 RGB PNG read through the PNG format plug-in, band by band into one image
// buffer as the host copies them, and opened through the host into a tiled image, beside
// libpng decoding the same file into one buffer.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hostapi/PlugInBlocks.h"
#include "images/Image.h"
#include "images/ImageMemoryManager.h"
#include "images/ImagePools.h"
#include "images/TileCache.h"
#include "images/plugins/FormatRunners.h"
#include "images/plugins/PlugInRecord.h"
#include "winsys/api/WinBase.h"

namespace {

constexpr uint32_t kSide = 4096;

// Writes the file on the first call only, replacing one left by an earlier run; later calls just
// return its path. All three benchmarks therefore decode the same bytes.
const std::string& SamplePath() {
    static const std::string path = [] {
        std::string file = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                           "/velmora-bench-4096.png";
        FILE* out = std::fopen(file.c_str(), "wb");
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, out);
        // Level 1 is zlib's fastest, which shortens the preparation of a 50,331,648-byte image.
        png_set_compression_level(png, 1);
        png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<uint8_t> row(kSide * 3);
        for (uint32_t y = 0; y < kSide; ++y) {
            // x counts bytes here, three to a pixel, and the cast keeps the low eight bits: x =
            // 14, y = 20 gives 280 + 2 = 282, stored as 26.
            for (uint32_t x = 0; x < row.size(); ++x) row[x] = static_cast<uint8_t>(x * y + x / 7);
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        return file;
    }();
    return path;
}

// Puts a drive in front and turns the slashes round: /tmp/a.png becomes C:\tmp\a.png.
std::string Win32Path(const std::string& posix) {
    std::string path = "C:" + posix;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// Looks the entry up once and keeps the answer, a null one included, which the caller has to
// check. The library is not released here, so the pointer stays good for later runs.
PlugInEntryProc PngEntry() {
    static PlugInEntryProc entry = [] {
        std::string path = Win32Path(VELMORA_PLUGINS_DIR "/PngFormat.so");
        HMODULE library = LoadLibraryA(path.c_str());
        return reinterpret_cast<PlugInEntryProc>(
            reinterpret_cast<void*>(GetProcAddress(library, "ENTRYPOINT1")));
    }();
    return entry;
}

void BM_PngThroughPlugIn(benchmark::State& state) {
    PlugInEntryProc entry = PngEntry();
    if (entry == nullptr) {
        state.SkipWithError("the PNG plug-in did not load");
        return;
    }
    std::vector<uint8_t> image(size_t{kSide} * kSide * 3);
    const std::string& path = SamplePath();  // made once, outside the timing
    for (auto _ : state) {
        int descriptor = ::open(path.c_str(), O_RDONLY);
        FormatBlock block{};
        block.dataFork = descriptor;
        // Passed by address to the start, continue and finish calls alike, so whatever the plug-in
        // keeps in it lasts for one read. Each iteration begins again from zero.
        PlugInData data = 0;
        int16_t result = 0;
        entry(kFormatReadStart, &block, &data, &result);
        for (;;) {
            entry(kFormatReadContinue, &block, &data, &result);
            // Either a nonzero result or a null data pointer ends the reading; with a zero result,
            // the null pointer is the normal end.
            if (result != 0 || block.data == nullptr) break;
            const size_t bytes = size_t{kSide} * 3;
            // The bottom row is not part of the band. Source rows are rowBytes apart and may be
            // wider than the 12,288 bytes copied: for a band with top 64, row 66 is read from two
            // rows into the data and goes to byte 811,008 of the image.
            for (int32_t row = block.rect.top; row < block.rect.bottom; ++row)
                std::memcpy(&image[row * bytes],
                            static_cast<uint8_t*>(block.data) +
                                static_cast<size_t>(row - block.rect.top) * block.rowBytes,
                            bytes);
        }
        // Called whichever way the loop ended, and before the descriptor is closed, because the
        // block still carries it.
        entry(kFormatReadFinish, &block, &data, &result);
        ::close(descriptor);
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(BM_PngThroughPlugIn)->Unit(benchmark::kMillisecond);

// The whole open: the record's library loaded, the image set up on a tile cache, every
// band moved into tiles.
void BM_PngOpenedThroughHost(benchmark::State& state) {
    RegisterImagePools();
    ImageMemoryManager manager("Velmora");
    const std::string folder = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    // The cache is given the manager's address, so it is deleted by hand at the end, before the
    // manager goes out of scope. Each image inside the loop is gone before that.
    auto* cache = new TileCache(&manager, Win32Path(folder + "/"), 320, 0x7FFF, 0x40000);
    PlugInRecord record(Win32Path(VELMORA_PLUGINS_DIR "/PngFormat.so").c_str(), "PNG", "",
                        PLUGIN_KIND_FORMAT, 1, nullptr, 0, false);
    const std::string path = Win32Path(SamplePath());
    for (auto _ : state) {
        TImage image;
        OpenWithFormatPlugIn(record, image, cache, path.c_str(), FormatCallOptions{});
        benchmark::DoNotOptimize(image.GetTileRows());
    }
    delete cache;
}
BENCHMARK(BM_PngOpenedThroughHost)->Unit(benchmark::kMillisecond);

void BM_PngLibpngBaseline(benchmark::State& state) {
    std::vector<uint8_t> image(size_t{kSide} * kSide * 3);
    std::vector<png_bytep> rows(kSide);
    // The row pointers lead straight into the one buffer, so libpng writes each row to its final
    // place without a further copy. The buffer must keep its size while they are in use.
    for (uint32_t y = 0; y < kSide; ++y) rows[y] = &image[size_t{y} * kSide * 3];
    const std::string& path = SamplePath();
    for (auto _ : state) {
        // Opened and closed in every iteration, as the plug-in run does with its descriptor.
        FILE* in = std::fopen(path.c_str(), "rb");
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, in);
        png_read_info(png, info);
        png_read_image(png, rows.data());
        // Torn down once the last row is in; the chunks after the image data are not read.
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(in);
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(BM_PngLibpngBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
