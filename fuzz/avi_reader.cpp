// An AVI file opened through the video library: the file's and every stream's
// information and format, the first, middle and last frames through a frame getter,
// and samples read from each stream. Malformed files fail to open or answer no frame.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "winsys/api/WinVideo.h"

namespace {

void ReadStream(PAVISTREAM stream) {
    AVISTREAMINFOA info{};
    AVIStreamInfoA(stream, &info, sizeof info);
    LONG size = 0;
    if (AVIStreamReadFormat(stream, 0, nullptr, &size) == AVIERR_OK && size > 0) {
        std::vector<uint8_t> format(static_cast<size_t>(size));
        AVIStreamReadFormat(stream, 0, format.data(), &size);
    }
    const LONG start = AVIStreamStart(stream);
    const LONG length = AVIStreamLength(stream);
    AVIStreamSampleToTime(stream, length);
    AVIStreamTimeToSample(stream, 1000);
    if (PGETFRAME getter = AVIStreamGetFrameOpen(stream, nullptr)) {
        for (LONG position : {start, start + length / 2, start + length - 1})
            AVIStreamGetFrame(getter, position);
    }
    std::vector<uint8_t> buffer(16384);
    LONG bytes = 0, samples = 0;
    for (LONG position : {start, start + length - 1})
        AVIStreamRead(stream, position, 4096, buffer.data(), LONG(buffer.size()), &bytes, &samples);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = std::string("C:") + InputAsFile(data, size);
    for (char& c : path)
        if (c == '/') c = '\\';
    PAVIFILE file = nullptr;
    if (AVIFileOpenA(&file, path.c_str(), OF_READ, nullptr) != AVIERR_OK) return 0;
    AVIFILEINFOA info{};
    AVIFileInfoA(file, &info, sizeof info);
    for (LONG i = 0; i < LONG(info.dwStreams); ++i) {
        PAVISTREAM stream = nullptr;
        if (AVIFileGetStream(file, &stream, 0, i) != AVIERR_OK) std::abort();
        ReadStream(stream);
        AVIStreamRelease(stream);
    }
    if (AVIFileRelease(file) != 0) std::abort();
    return 0;
}
