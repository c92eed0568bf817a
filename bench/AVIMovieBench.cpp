// AVI movies of 640 x 480 24-bit frames: ReadFrame of one frame into a 32-bit image beside
// pread of the same chunk and a plain expansion into a flat buffer of words; and 300 frames
// written through the AVI writer from a 32-bit image beside pwrite of the same bytes.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "images/Image.h"
#include "images/ImagePools.h"
#include "images/avi/AVIMovie.h"
#include "images/avi/AVIMovieWriter.h"
#include "images/avi/VideoLibraries.h"
#include "platform/PlatformHooks.h"
#include "winsys/api/WinVideo.h"
#include "winsys/control/VideoLibraries.h"

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
// 640 * 3 = 1920 is a multiple of four, so the rows need none of the padding that bitmap rows
// otherwise carry. Another width may need it added here.
constexpr int32_t kRowBytes = kWidth * 3;
constexpr int32_t kFrameBytes = kRowBytes * kHeight;
constexpr int32_t kStoredFrames = 30;
constexpr int32_t kWrittenFrames = 300;

std::string TempFolder() {
    return std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp";
}

// Expects an absolute path, as the drive is simply put in front: /tmp/a.avi becomes C:\tmp\a.avi.
std::string Win32Path(const std::string& posix) {
    std::string path = "C:" + posix;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

std::vector<uint8_t> FrameBytes(int32_t frame) {
    std::vector<uint8_t> bits(kFrameBytes);
    // The value wraps at 256 and shifts by 13 from frame to frame, so byte 0 is 0 in frame 0, 13
    // in frame 1 and 4 in frame 20.
    for (int32_t i = 0; i < kFrameBytes; ++i) bits[size_t(i)] = uint8_t(i * 7 + frame * 13);
    return bits;
}

void Prepare() {
    // The static initializer runs once, so the benchmarks can call this in whatever order they are
    // run without registering anything twice.
    static const bool ready = [] {
        RegisterImagePools();
        InstallPlatformHooks();
        InstallVideoLibraries();
        LoadVideoLibraries();
        return true;
    }();
    (void)ready;
}

// A file of kStoredFrames uncompressed frames, written once per run.
const std::string& StoredMovie() {
    static const std::string path = [] {
        Prepare();
        const std::string file = TempFolder() + "/velmora-bench-640.avi";
        PAVIFILE avi = nullptr;
        PAVISTREAM stream = nullptr;
        AVIFileOpenA(&avi, file.c_str(), OF_CREATE | OF_WRITE, nullptr);
        AVISTREAMINFOA info{};
        info.fccType = streamtypeVIDEO;
        // The rate divided by the scale gives the frame rate, 30 / 1 = 30 frames a second.
        info.dwScale = 1;
        info.dwRate = 30;
        info.rcFrame = RECT{0, 0, kWidth, kHeight};
        AVIFileCreateStreamA(avi, &stream, &info);
        BITMAPINFOHEADER header{};
        header.biSize = sizeof(header);
        header.biWidth = kWidth;
        header.biHeight = kHeight;
        header.biPlanes = 1;
        header.biBitCount = 24;
        header.biSizeImage = kFrameBytes;
        AVIStreamSetFormat(stream, 0, &header, sizeof(header));
        for (int32_t f = 0; f < kStoredFrames; ++f) {
            std::vector<uint8_t> bits = FrameBytes(f);
            // One sample is written at index f. Uncompressed frames depend on no other frame, so
            // each is marked as a key frame.
            AVIStreamWrite(stream, f, 1, bits.data(), kFrameBytes, AVIIF_KEYFRAME, nullptr,
                           nullptr);
        }
        // Stream and file are both released before the path is returned, so that a reader opens a
        // finished file.
        AVIStreamRelease(stream);
        AVIFileRelease(avi);
        return file;
    }();
    return path;
}

// Where the frames' data chunks lie: the "00db" chunks inside LIST 'movi'.
std::vector<uint64_t> FrameOffsets(int descriptor) {
    std::vector<uint64_t> offsets;
    const off_t size = lseek(descriptor, 0, SEEK_END);
    std::vector<uint8_t> file(static_cast<size_t>(size));
    // A short read returns an empty list, which the caller reports as an error.
    if (pread(descriptor, file.data(), file.size(), 0) != size) return offsets;
    // The first 12 bytes are the RIFF tag, the size and the form type. The loop stops when fewer
    // than the 8 bytes of a chunk header remain.
    for (size_t at = 12; at + 8 <= file.size();) {
        uint32_t chunkSize = 0;
        std::memcpy(&chunkSize, file.data() + at + 4, 4);
        if (std::memcmp(file.data() + at, "LIST", 4) == 0) {
            // A list is entered, not skipped: stepping over its tag, size and list type, 4 bytes
            // each, lets this flat loop visit the chunks inside it.
            at += 12;
            continue;
        }
        // The offset kept is that of the frame data, past the 8-byte chunk header.
        if (std::memcmp(file.data() + at, "00db", 4) == 0) offsets.push_back(at + 8);
        // Chunks are padded to an even length: a size of 5 advances by 8 + 5 + 1 = 14.
        at += 8 + chunkSize + (chunkSize & 1);
    }
    return offsets;
}

std::unique_ptr<TImage> FrameImage() {
    auto image = std::make_unique<TImage>();
    image->Setup(nullptr, kWidth, kHeight, RGB16{}, 32, 1);
    return image;
}

void AVIReadFrame(benchmark::State& state) {
    const std::string& path = StoredMovie();
    TAVIMovie movie;
    movie.SetPath(RString255(Win32Path(path).c_str()));
    std::unique_ptr<TImage> image = FrameImage();
    int32_t frame = 0;
    for (auto _ : state) {
        // Movie frames are numbered from 1, so counter 29 reads frame 30 and counter 30 starts
        // over at frame 1.
        movie.ReadFrame(*image, movie.FrameStartTime(frame % kStoredFrames + 1), false);
        ++frame;
    }
    // Counts the 921600 stored bytes of a frame, not the larger 32-bit image, so the rate compares
    // directly with the pread baseline.
    state.SetBytesProcessed(state.iterations() * kFrameBytes);
}
BENCHMARK(AVIReadFrame);

void PreadAndExpandFrame(benchmark::State& state) {
    const int descriptor = open(StoredMovie().c_str(), O_RDONLY);
    const std::vector<uint64_t> offsets = FrameOffsets(descriptor);
    if (offsets.size() != kStoredFrames) state.SkipWithError("no frame chunks");
    std::vector<uint8_t> bits(kFrameBytes);
    std::vector<uint32_t> words(size_t(kWidth) * kHeight);
    size_t frame = 0;
    for (auto _ : state) {
        // Avoids taking the remainder by zero below when no frame was found.
        if (offsets.empty()) break;
        if (pread(descriptor, bits.data(), kFrameBytes, off_t(offsets[frame % offsets.size()])) !=
            kFrameBytes)
            state.SkipWithError("short read");
        for (int32_t y = 0; y < kHeight; ++y) {
            // Bitmap rows are stored bottom row first: output row 0 comes from stored row 479, and
            // output row 479 from stored row 0.
            const uint8_t* row = bits.data() + size_t(kRowBytes) * (kHeight - 1 - y);
            uint32_t* out = words.data() + size_t(kWidth) * y;
            // Blue, green and red go into the low three bytes of the word: 1, 2, 3 become
            // 0x030201.
            for (int32_t x = 0; x < kWidth; ++x)
                out[x] = uint32_t(row[3 * x]) | uint32_t(row[3 * x + 1]) << 8 |
                         uint32_t(row[3 * x + 2]) << 16;
        }
        // Makes the words observable, so that the compiler cannot drop the expansion as unused
        // work.
        benchmark::DoNotOptimize(words.data());
        ++frame;
    }
    close(descriptor);
    state.SetBytesProcessed(state.iterations() * kFrameBytes);
}
BENCHMARK(PreadAndExpandFrame);

void AVIWrite300Frames(benchmark::State& state) {
    // Needed here because this benchmark does not go through StoredMovie, which otherwise does the
    // set-up.
    Prepare();
    const std::string path = TempFolder() + "/velmora-bench-written.avi";
    std::unique_ptr<TImage> image = FrameImage();
    TAVIMovieWriter writer;
    for (auto _ : state) {
        // Beginning and ending the movie are part of the measured time, just as the baseline opens
        // and closes its file in each iteration.
        writer.Begin(RString255(Win32Path(path).c_str()), kWidth, kHeight, 30, false);
        for (int32_t n = 1; n <= kWrittenFrames; ++n) writer.WriteFrame(*image, n);
        writer.End(true);
    }
    unlink(path.c_str());
    // One iteration counts 921600 * 300 = 276480000 bytes of pixel data; headers are left out.
    state.SetBytesProcessed(state.iterations() * int64_t{kFrameBytes} * kWrittenFrames);
}
// A fixed count bounds the disk traffic to about 1.4 GB of frames instead of letting the library
// choose the number of iterations.
BENCHMARK(AVIWrite300Frames)->Unit(benchmark::kMillisecond)->Iterations(5);

void Pwrite300Frames(benchmark::State& state) {
    const std::string path = TempFolder() + "/velmora-bench-pwritten.avi";
    const std::vector<uint8_t> bits = FrameBytes(0);
    for (auto _ : state) {
        const int descriptor = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
        // The 8 extra bytes leave room for a chunk header before the next frame, as in a movie
        // file: frame 1 starts at 921608 and frame 2 at 1843216.
        for (int32_t n = 0; n < kWrittenFrames; ++n)
            if (pwrite(descriptor, bits.data(), kFrameBytes, off_t{n} * (kFrameBytes + 8)) !=
                kFrameBytes)
                state.SkipWithError("short write");
        close(descriptor);
    }
    unlink(path.c_str());
    state.SetBytesProcessed(state.iterations() * int64_t{kFrameBytes} * kWrittenFrames);
}
BENCHMARK(Pwrite300Frames)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
