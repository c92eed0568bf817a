/*
 * Wraps the video library's stream functions in a table of calls on untyped stream pointers, so
 * that the sound output can read a stream without knowing the library's types. Each entry fetches
 * the library's functions anew when it is called and passes the library's result code back
 * unchanged. Installing hands over the table's address, and removing stops the sound before the
 * table is taken away.
 */
#include "images/avi/AVIAudio.h"

#include "images/avi/VideoLibraries.h"
#include "images/movies/WaveOutput.h"

namespace {

PAVISTREAM StreamOf(void* stream) {
    return static_cast<PAVISTREAM>(stream);
}

const AudioStreamCalls kStreamCalls = {
    [](void* stream) -> int32_t { return GetVideoEntries().AVIStreamStart(StreamOf(stream)); },
    [](void* stream) -> int32_t { return GetVideoEntries().AVIStreamLength(StreamOf(stream)); },
    [](void* stream, int32_t* size) -> int32_t {
        AVISTREAMINFOA info{};
        const HRESULT result =
            GetVideoEntries().AVIStreamInfoA(StreamOf(stream), &info, sizeof(info));
        *size = static_cast<int32_t>(info.dwSampleSize);
        return result;
    },
    [](void* stream, int32_t position, void* format, int32_t* size) -> int32_t {
        // The size goes in as the buffer's capacity and comes back as the library left it.
        LONG bytes = *size;
        const HRESULT result =
            GetVideoEntries().AVIStreamReadFormat(StreamOf(stream), position, format, &bytes);
        *size = bytes;
        return result;
    },
    [](void* stream, int32_t start, int32_t samples, void* buffer, int32_t bufferBytes,
       int32_t* bytesRead, int32_t* samplesRead) -> int32_t {
        LONG bytes = 0;
        LONG read = 0;
        const HRESULT result = GetVideoEntries().AVIStreamRead(StreamOf(stream), start, samples,
                                                               buffer, bufferBytes, &bytes, &read);
        // A caller that does not need one of the counts may pass null for it.
        if (bytesRead != nullptr) *bytesRead = bytes;
        if (samplesRead != nullptr) *samplesRead = read;
        return result;
    },
};

}  // namespace

void InstallAudioStreamCalls() {
    SetAudioStreamCalls(&kStreamCalls);
}

void RemoveAudioStreamCalls() {
    WaveOutStop();
    SetAudioStreamCalls(nullptr);
}
