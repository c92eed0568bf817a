/*
 * Plays one audio stream through one wave device, with all state in a single static record that no
 * lock guards. Opening reads the stream's format, opens the device and prepares a ring of buffers.
 * Feeding reads samples into free buffers and queues them; each done message frees one buffer and
 * feeds again. When the end is reached and the last buffer is back, the output stops and closes
 * itself. A non-null device is what marks the output as open.
 */
#include "images/movies/WaveOutput.h"

#include <algorithm>

#include "winsys/api/WinMedia.h"
#include "winsys/api/WinMemory.h"
#include "winsys/api/WinUser.h"

namespace {

// The block stays locked from preparation to release, because the device and the header keep
// pointers into it.
struct WaveBuffer {
    HGLOBAL block = nullptr;
    WAVEHDR* header = nullptr;
    // Handed to the device and not yet reported done: a report for a buffer that is not
    // (one posted before a stop, read after the output was opened again) is not counted.
    bool queued = false;
};

struct SoundState {
    const AudioStreamCalls* calls = nullptr;
    HWAVEOUT device = nullptr;
    void* stream = nullptr;
    int32_t sampleSize = 0;
    WaveBuffer buffers[kMostWaveBuffers];
    // Buffers 0 to prepared - 1 are usable; queued of them are with the device, and next is the
    // one to fill next.
    int32_t prepared = 0;
    int32_t queued = 0;
    int32_t next = 0;
    bool playing = false;
    // The next sample to read, and the sample to stop before.
    int32_t position = 0;
    int32_t end = 0;
};

SoundState sound;

constexpr UINT kHeaderBytes = sizeof(WAVEHDR);

// The stream's format in a zero-filled block at least as large as a wave format record, so
// that the device never reads past a short one; null when it cannot be read.
HGLOBAL ReadFormat(void* stream, int32_t position) {
    int32_t size = 0;
    // The first call only asks for the size; the second one fills the block.
    if (sound.calls->readFormat(stream, position, nullptr, &size) != 0 || size <= 0) return nullptr;
    // A 16-byte PCM record, for example, still gets room for the whole structure, and its cbSize
    // reads as 0.
    HGLOBAL block =
        GlobalAlloc(GHND, std::max<size_t>(static_cast<size_t>(size), sizeof(WAVEFORMATEX)));
    if (block == nullptr) return nullptr;
    if (sound.calls->readFormat(stream, position, GlobalLock(block), &size) != 0) {
        GlobalUnlock(block);
        GlobalFree(block);
        return nullptr;
    }
    return block;
}

bool OpenDevice(HWND window, const WAVEFORMATEX* format) {
    const auto callback = reinterpret_cast<DWORD_PTR>(window);
    if (waveOutOpen(&sound.device, WAVE_MAPPER, format, callback, 0, CALLBACK_WINDOW) ==
        MMSYSERR_NOERROR)
        return true;
    // A system sound may still hold the device.
    sndPlaySoundA(nullptr, SND_SYNC);
    if (waveOutOpen(&sound.device, WAVE_MAPPER, format, callback, 0, CALLBACK_WINDOW) ==
        MMSYSERR_NOERROR)
        return true;
    // A failed open must leave null here, since the other functions take a non-null device as
    // open.
    sound.device = nullptr;
    return false;
}

bool PrepareBuffer(WaveBuffer& buffer) {
    buffer.block = GlobalAlloc(GMEM_MOVEABLE, kHeaderBytes + kWaveBlockBytes);
    if (buffer.block == nullptr) return false;
    auto* header = static_cast<WAVEHDR*>(GlobalLock(buffer.block));
    *header = WAVEHDR{};
    // Header and samples share one block, the samples starting right behind the header.
    header->lpData = reinterpret_cast<char*>(header + 1);
    header->dwBufferLength = kWaveBlockBytes;
    header->dwFlags = WHDR_DONE;
    if (waveOutPrepareHeader(sound.device, header, kHeaderBytes) != MMSYSERR_NOERROR) {
        GlobalUnlock(buffer.block);
        GlobalFree(buffer.block);
        buffer = WaveBuffer{};
        return false;
    }
    buffer.header = header;
    buffer.queued = false;
    return true;
}

// Stops at the first buffer that cannot be had and makes do with those before it; the caller
// decides whether they are enough.
void PrepareBuffers() {
    sound.prepared = 0;
    while (sound.prepared < kMostWaveBuffers && PrepareBuffer(sound.buffers[sound.prepared]))
        ++sound.prepared;
}

// The done message carries the header's address, which identifies the buffer.
WaveBuffer* FindQueuedBuffer(LPARAM header) {
    for (int32_t i = 0; i < sound.prepared; ++i) {
        WaveBuffer& buffer = sound.buffers[i];
        if (reinterpret_cast<LPARAM>(buffer.header) == header && buffer.queued) return &buffer;
    }
    return nullptr;
}

// Runs the program's messages until the output has closed.
void WaitForSound() {
    MSG message{};
    // The done messages dispatched here feed the output and at last close it, which ends the loop.
    while (sound.device != nullptr) {
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == 0) {
            // The quit message was taken out of the queue, so it is posted again for the program's
            // own loop. The sound may still be open then.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (got < 0) return;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

}  // namespace

void SetAudioStreamCalls(const AudioStreamCalls* calls) {
    sound.calls = calls;
}

bool WaveOutOpenForStream(HWND window, void* stream) {
    // An open output keeps its own stream; the one passed in is not looked at.
    if (sound.device != nullptr) return true;
    if (stream == nullptr || sound.calls == nullptr) return false;
    int32_t sampleSize = 0;
    // A block must hold at least one whole sample: the feed divides by this size, and a count of 0
    // samples would never move it forward.
    if (sound.calls->sampleSize(stream, &sampleSize) != 0 || sampleSize <= 0 ||
        sampleSize > kWaveBlockBytes)
        return false;
    HGLOBAL format = ReadFormat(stream, sound.calls->start(stream));
    if (format == nullptr) return false;
    const bool opened = OpenDevice(window, static_cast<const WAVEFORMATEX*>(GlobalLock(format)));
    GlobalUnlock(format);
    GlobalFree(format);
    if (!opened) return false;
    sound.stream = stream;
    sound.sampleSize = sampleSize;
    PrepareBuffers();
    // Two buffers are the least that let one play while the other is refilled.
    if (sound.prepared < 2) {
        WaveOutReleaseBuffers();
        return false;
    }
    sound.queued = 0;
    sound.next = 0;
    sound.playing = false;
    return true;
}

int32_t PlayAVIAudio(HWND window, void* stream, int32_t from, int32_t to, bool wait) {
    if (!WaveOutOpenForStream(window, stream)) return 0;
    const int32_t start = sound.calls->start(sound.stream);
    if (from < 0) from = start;
    // Start and length are added in 64 bits and capped, so that a long stream cannot overflow the
    // end.
    if (to < 0)
        to = static_cast<int32_t>(
            std::min<int64_t>(int64_t{start} + sound.calls->length(sound.stream), INT32_MAX));
    if (from >= to) return 1;
    // Only a fresh start takes from and pauses the device, so that the first blocks are queued
    // before any is heard. While sound plays, from is ignored and only the end moves.
    if (!sound.playing) {
        waveOutPause(sound.device);
        sound.position = from;
        sound.playing = true;
    }
    sound.end = to;
    WaveOutFeed();
    // The feed closes the output when nothing is queued and the new end is already behind the
    // position, so the device is tested again.
    if (sound.device != nullptr) waveOutRestart(sound.device);
    if (wait) WaitForSound();
    return 1;
}

bool WaveOutFeed() {
    if (!sound.playing) return true;
    // With 4-byte samples a block holds 16384 / 4 = 4096 of them, so 10000 samples go out as 4096,
    // 4096 and 1808.
    while (sound.queued < sound.prepared && sound.position < sound.end) {
        const int32_t samples =
            std::min(kWaveBlockBytes / sound.sampleSize, sound.end - sound.position);
        WaveBuffer& buffer = sound.buffers[sound.next];
        int32_t bytes = 0;
        int32_t read = 0;
        if (sound.calls->read(sound.stream, sound.position, samples, buffer.header->lpData,
                              kWaveBlockBytes, &bytes, &read) != 0 ||
            read < samples)
            return false;
        buffer.header->dwBufferLength = static_cast<DWORD>(std::clamp(bytes, 0, kWaveBlockBytes));
        sound.position += samples;
        if (waveOutWrite(sound.device, buffer.header, kHeaderBytes) != MMSYSERR_NOERROR)
            return false;
        buffer.queued = true;
        // The ring wraps at the prepared count. The device finishes blocks in the order they were
        // written, so while fewer than that are queued the next one is free.
        sound.next = (sound.next + 1) % sound.prepared;
        ++sound.queued;
    }
    // Stopping resets the device, so it waits for the last buffer to come back; otherwise the tail
    // would be cut off.
    if (sound.queued == 0 && sound.position >= sound.end) WaveOutStop();
    return true;
}

LRESULT WaveOutDoneCallback(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    // Reports of a device that is closed or is not the current one are ignored.
    if (message != MM_WOM_DONE || sound.device == nullptr ||
        reinterpret_cast<HWAVEOUT>(wParam) != sound.device)
        return 0;
    WaveBuffer* buffer = FindQueuedBuffer(lParam);
    // A header the device still marks as queued has not finished, so a late report that happens to
    // carry its address is not counted.
    if (buffer == nullptr || (buffer->header->dwFlags & WHDR_INQUEUE) != 0) return 0;
    buffer->queued = false;
    --sound.queued;
    WaveOutFeed();
    return 0;
}

void WaveOutStop() {
    if (sound.device == nullptr) return;
    // The reset makes the device give back its buffers; it would refuse to unprepare a queued
    // header or to close while it holds one.
    waveOutReset(sound.device);
    sound.playing = false;
    WaveOutReleaseBuffers();
}

// Expects the device to hold no buffer any more. Each header is unprepared before its memory goes,
// and the device, which unpreparing needs, is closed last.
void WaveOutReleaseBuffers() {
    if (sound.device == nullptr) return;
    for (int32_t i = sound.prepared - 1; i >= 0; --i) {
        WaveBuffer& buffer = sound.buffers[i];
        waveOutUnprepareHeader(sound.device, buffer.header, kHeaderBytes);
        GlobalUnlock(buffer.block);
        GlobalFree(buffer.block);
        buffer = WaveBuffer{};
    }
    sound.prepared = 0;
    sound.queued = 0;
    waveOutClose(sound.device);
    sound.device = nullptr;
}

bool IsWaveOutputOpen() {
    return sound.device != nullptr;
}

int32_t GetQueuedWaveBuffers() {
    return sound.queued;
}

int32_t GetPreparedWaveBuffers() {
    return sound.prepared;
}
