// An AVI file opened as a movie: its information, streams and formats through SetPath,
// then frames at the start, inside and after the end, the colour table and the first block
// of sound. Every number comes from the input; a malformed file gives 1100 (or a refused
// image allocation), never a read outside the frame.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/memory/Memory.h"
#include "fuzz/FuzzSupport.h"
#include "images/Image.h"
#include "images/ImagePools.h"
#include "images/avi/AVIMovie.h"
#include "images/avi/VideoLibraries.h"
#include "platform/PlatformHooks.h"
#include "winsys/control/MemoryBudget.h"
#include "winsys/control/VideoLibraries.h"

namespace {

constexpr std::initializer_list<int16_t> kExpected = {-1, -5, -108, kFailVideoLibrary};
constexpr uint64_t kBudget = uint64_t{64} << 20;

std::string Win32PathOf(const char* posixPath) {
    std::string path = std::string("C:") + posixPath;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

void ReadFrames(TAVIMovie& movie) {
    for (int32_t time : {movie.GetStartTime(), (movie.GetStartTime() + movie.GetEndTime()) / 2,
                         movie.GetEndTime()}) {
        TImage image;
        Guarded(kExpected, [&] { movie.ReadFrame(image, time, true); });
        Guarded(kExpected, [&] { movie.FrameStartTime(movie.FrameNumberAt(time)); });
    }
    uint32_t* entries = nullptr;
    int16_t count = 0;
    Guarded(kExpected, [&] { movie.GetColorTable(&entries, &count); });
    if (entries != nullptr) FreeMemory(entries);
}

void ReadSound(TAVIMovie& movie) {
    PAVISTREAM stream = movie.GetMainAudioStream();
    if (stream == nullptr) return;
    const VideoEntries& video = GetVideoEntries();
    uint8_t block[4096];
    LONG bytes = 0;
    LONG samples = 0;
    video.AVIStreamRead(stream, video.AVIStreamStart(stream), 4096, block, sizeof(block), &bytes,
                        &samples);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        RegisterImagePools();
        InstallPlatformHooks();
        SetPageFileBudget(kBudget);
        InstallVideoLibraries();
        LoadVideoLibraries();
        return IsVideoSupportLoaded();
    }();
    if (!ready) std::abort();
    const std::string path = Win32PathOf(InputAsFile(data, size));
    auto movie = std::make_unique<TAVIMovie>();
    bool opened = false;
    Guarded(kExpected, [&] {
        movie->SetPath(RString255(path.c_str()));
        opened = true;
    });
    if (!opened) return 0;
    if (movie->GetStreamCount() > TAVIMovie::kMaxStreams) std::abort();
    ReadFrames(*movie);
    ReadSound(*movie);
    return 0;
}
