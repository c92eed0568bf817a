// The null wave device: buffers play on the system clock and come back done.
#include "winsys/media/WaveDevice.h"

#include <algorithm>
#include <deque>
#include <memory>

#include "winsys/api/WinBase.h"
#include "winsys/api/WinUser.h"
#include "winsys/control/WaveOutControl.h"
#include "winsys/kernel/Clock.h"
#include "winsys/system/StateReset.h"

// One open device. Its address serves as the handle given to the caller, so the object must stay
// where it is until it is closed.
struct WaveOutHandleTag {
    WAVEFORMATEX format{};
    HWND window = nullptr;
    // The headers belong to the caller and are only pointed to; they must stay alive until
    // ReturnBuffer hands them back.
    std::deque<WAVEHDR*> queue;
    bool paused = false;
    // When the buffer at the head began to play, and, while paused, how long it had.
    DWORD headStart = 0;
    DWORD headPlayed = 0;
};

namespace {

// There is a single device for the whole process, and an empty pointer means that it is closed.
struct SinkState {
    std::unique_ptr<WaveOutHandleTag> device;
    // Set by an asynchronous sndPlaySoundA; while it is set, waveOutOpen reports the device as
    // allocated.
    bool soundHoldsDevice = false;
    // How many of the coming opens are still to be refused on request.
    int failingOpens = 0;
    WaveSinkRecord record;
};

SinkState sink;

constexpr WORD kMostChannels = 8;

// The derived fields must agree with the basic ones: 44100 Hz, 2 channels and 16 bits need a block
// of 4 and 176400 bytes per second. The product is taken in 64 bits so that it cannot wrap.
// Passing also guarantees a byte rate above zero, which Duration divides by.
bool IsPlayableFormat(const WAVEFORMATEX& format) {
    const WORD bits = format.wBitsPerSample;
    return format.wFormatTag == WAVE_FORMAT_PCM && format.nChannels >= 1 &&
           format.nChannels <= kMostChannels &&
           (bits == 8 || bits == 16 || bits == 24 || bits == 32) && format.nSamplesPerSec > 0 &&
           format.nBlockAlign == format.nChannels * bits / 8 &&
           uint64_t{format.nAvgBytesPerSec} == uint64_t{format.nSamplesPerSec} * format.nBlockAlign;
}

// Milliseconds that a buffer lasts, rounded up.
DWORD Duration(const WaveOutHandleTag& device, const WAVEHDR& header) {
    const uint64_t rate = device.format.nAvgBytesPerSec;
    // At 176400 bytes per second, 1000 bytes last 5.67 ms and give 6. An empty buffer gives 0 and
    // is therefore due as soon as it reaches the head.
    return static_cast<DWORD>((uint64_t{header.dwBufferLength} * 1000 + rate - 1) / rate);
}

WaveOutHandleTag* Device(HWAVEOUT handle) {
    // The handle is compared before anything is read through it, so a null or foreign value is
    // refused without being dereferenced.
    return handle != nullptr && handle == sink.device.get() ? handle : nullptr;
}

void ReturnBuffer(WaveOutHandleTag& device, WAVEHDR* header) {
    // The flags change before the message is posted, so whoever handles MM_WOM_DONE finds the
    // header already marked done. Callers take the header off the queue first.
    header->dwFlags = (header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
    if (device.window != nullptr)
        PostMessageA(device.window, MM_WOM_DONE, reinterpret_cast<WPARAM>(&device),
                     reinterpret_cast<LPARAM>(header));
}

// Plays the queue up to now: each buffer that has lasted its time comes back done, and the
// next begins where it ended.
void Play(WaveOutHandleTag& device) {
    // While paused, headStart does not tell how long the head has played; waveOutRestart
    // recomputes it.
    if (device.paused) return;
    const DWORD now = GetTickCount();
    while (!device.queue.empty()) {
        WAVEHDR* head = device.queue.front();
        const DWORD end = device.headStart + Duration(device, *head);
        if (!IsAtOrAfter(now, end)) return;
        device.queue.pop_front();
        // The next buffer starts at the computed end, not at the current time, so late calls cause
        // no drift. Two 100 ms buffers started at 1000 and looked at in 1250 both come back, with
        // ends at 1100 and 1200.
        device.headStart = end;
        ++sink.record.buffersPlayed;
        ReturnBuffer(device, head);
    }
}

MMRESULT CheckHeader(const WAVEHDR* header, UINT size) {
    return header == nullptr || size < sizeof(WAVEHDR) ? MMSYSERR_INVALPARAM : MMSYSERR_NOERROR;
}

MMRESULT RefuseOpen(MMRESULT result) {
    ++sink.record.failedOpens;
    return result;
}

}  // namespace

void PostFinishedWaveBuffers() {
    if (sink.device) Play(*sink.device);
}

std::optional<DWORD> NextWaveBufferDue() {
    // Only a running device with something queued has a due time. This does not play the queue
    // itself, so the time returned may already have passed.
    if (!sink.device || sink.device->paused || sink.device->queue.empty()) return std::nullopt;
    return sink.device->headStart + Duration(*sink.device, *sink.device->queue.front());
}

UINT waveOutGetNumDevs() {
    return 1;
}

MMRESULT waveOutOpen(HWAVEOUT* device, UINT deviceID, const WAVEFORMATEX* format,
                     DWORD_PTR callback, DWORD_PTR, DWORD flags) {
    const bool query = (flags & WAVE_FORMAT_QUERY) != 0;
    const DWORD callbackKind = flags & CALLBACK_TYPEMASK;
    if (deviceID != WAVE_MAPPER && deviceID != 0) return RefuseOpen(MMSYSERR_BADDEVICEID);
    // Only a query may leave out the place for the handle.
    if (format == nullptr || (!query && device == nullptr)) return RefuseOpen(MMSYSERR_INVALPARAM);
    if (callbackKind != CALLBACK_NULL && callbackKind != CALLBACK_WINDOW)
        return RefuseOpen(MMSYSERR_INVALFLAG);
    if (!IsPlayableFormat(*format)) return RefuseOpen(WAVERR_BADFORMAT);
    // A query is answered from the format alone: it succeeds even while the device is taken, and
    // does not use up a requested failure.
    if (query) return MMSYSERR_NOERROR;
    const auto window = reinterpret_cast<HWND>(callback);
    if (callbackKind == CALLBACK_WINDOW && !IsWindow(window))
        return RefuseOpen(MMSYSERR_INVALPARAM);
    // Comes after the argument checks, so a malformed open does not consume one of the requested
    // failures.
    if (sink.failingOpens > 0) {
        --sink.failingOpens;
        return RefuseOpen(MMSYSERR_ALLOCATED);
    }
    if (sink.device || sink.soundHoldsDevice) return RefuseOpen(MMSYSERR_ALLOCATED);
    sink.device = std::make_unique<WaveOutHandleTag>();
    sink.device->format = *format;
    // A null window is what later switches off all the notifications.
    sink.device->window = callbackKind == CALLBACK_WINDOW ? window : nullptr;
    ++sink.record.opens;
    sink.record.format = *format;
    *device = sink.device.get();
    if (sink.device->window != nullptr)
        PostMessageA(sink.device->window, MM_WOM_OPEN, reinterpret_cast<WPARAM>(*device), 0);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutClose(HWAVEOUT handle) {
    WaveOutHandleTag* device = Device(handle);
    if (device == nullptr) return MMSYSERR_INVALHANDLE;
    // Buffers whose time has passed are returned first, so that only those really unfinished keep
    // the device from closing.
    Play(*device);
    if (!device->queue.empty()) return WAVERR_STILLPLAYING;
    // Must come before the reset, which destroys the window field read here.
    if (device->window != nullptr)
        PostMessageA(device->window, MM_WOM_CLOSE, reinterpret_cast<WPARAM>(device), 0);
    ++sink.record.closes;
    sink.device.reset();
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutPrepareHeader(HWAVEOUT handle, WAVEHDR* header, UINT size) {
    if (Device(handle) == nullptr) return MMSYSERR_INVALHANDLE;
    if (MMRESULT result = CheckHeader(header, size)) return result;
    // A null data pointer is accepted only for a buffer of length zero.
    if (header->lpData == nullptr && header->dwBufferLength > 0) return MMSYSERR_INVALPARAM;
    header->dwFlags |= WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT handle, WAVEHDR* header, UINT size) {
    WaveOutHandleTag* device = Device(handle);
    if (device == nullptr) return MMSYSERR_INVALHANDLE;
    if (MMRESULT result = CheckHeader(header, size)) return result;
    // Brings the flags up to date, so a buffer that has just run out can be unprepared at once.
    Play(*device);
    if ((header->dwFlags & WHDR_INQUEUE) != 0) return WAVERR_STILLPLAYING;
    header->dwFlags &= ~WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutWrite(HWAVEOUT handle, WAVEHDR* header, UINT size) {
    WaveOutHandleTag* device = Device(handle);
    if (device == nullptr) return MMSYSERR_INVALHANDLE;
    if (MMRESULT result = CheckHeader(header, size)) return result;
    if ((header->dwFlags & WHDR_PREPARED) == 0) return WAVERR_UNPREPARED;
    if ((header->dwFlags & WHDR_INQUEUE) != 0) return WAVERR_STILLPLAYING;
    // Finished buffers must leave first: if that empties the queue, the new one starts now and not
    // at the end of an old one.
    Play(*device);
    if (device->queue.empty()) {
        device->headStart = GetTickCount();
        // A buffer written to an empty, paused device has played nothing, so restarting gives it
        // its full length.
        device->headPlayed = 0;
    }
    header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
    device->queue.push_back(header);
    const auto* bytes = reinterpret_cast<const uint8_t*>(header->lpData);
    // The bytes are copied at the time of writing, whether or not the buffer is ever played to its
    // end.
    sink.record.written.insert(sink.record.written.end(), bytes, bytes + header->dwBufferLength);
    sink.record.writes.push_back(header->dwBufferLength);
    sink.record.mostQueued = std::max(sink.record.mostQueued, device->queue.size());
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutPause(HWAVEOUT handle) {
    WaveOutHandleTag* device = Device(handle);
    if (device == nullptr) return MMSYSERR_INVALHANDLE;
    Play(*device);
    if (!device->paused) {
        // A head started at 1000 and paused at 1030 has played 30 ms. Pausing again leaves this
        // value alone.
        device->headPlayed = device->queue.empty() ? 0 : GetTickCount() - device->headStart;
        device->paused = true;
    }
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutRestart(HWAVEOUT handle) {
    WaveOutHandleTag* device = Device(handle);
    if (device == nullptr) return MMSYSERR_INVALHANDLE;
    if (device->paused) {
        device->paused = false;
        // Moves the start back by the time already played: with 30 ms played and a restart at 5000
        // the head counts as started at 4970.
        device->headStart = GetTickCount() - device->headPlayed;
    }
    Play(*device);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutReset(HWAVEOUT handle) {
    WaveOutHandleTag* device = Device(handle);
    if (device == nullptr) return MMSYSERR_INVALHANDLE;
    Play(*device);
    // What is left comes back marked done too, but is not counted in buffersPlayed, which only
    // Play raises.
    while (!device->queue.empty()) {
        WAVEHDR* header = device->queue.front();
        device->queue.pop_front();
        ReturnBuffer(*device, header);
    }
    device->paused = false;
    device->headPlayed = 0;
    ++sink.record.resets;
    return MMSYSERR_NOERROR;
}

BOOL sndPlaySoundA(LPCSTR sound, UINT flags) {
    // A null name stops the sound; it is recorded as an empty entry and frees the device.
    if (sound == nullptr) {
        sink.record.systemSounds.emplace_back();
        sink.soundHoldsDevice = false;
        return TRUE;
    }
    // A refused sound leaves no entry in the record.
    if ((flags & SND_NOSTOP) != 0 && sink.soundHoldsDevice) return FALSE;
    sink.record.systemSounds.emplace_back(sound);
    // A sound played to its end before the call returns leaves the device free.
    sink.soundHoldsDevice = (flags & SND_ASYNC) != 0;
    return TRUE;
}

const WaveSinkRecord& GetWaveSinkRecord() {
    return sink.record;
}

void ClearWaveSinkRecord() {
    sink.record = WaveSinkRecord{};
}

void FailWaveOutOpens(int count) {
    // Replaces any count still pending; a negative one means none.
    sink.failingOpens = std::max(count, 0);
}

size_t QueuedWaveBuffers() {
    return sink.device ? sink.device->queue.size() : 0;
}

bool IsWaveOutPaused() {
    return sink.device && sink.device->paused;
}

bool IsWaveOutOpen() {
    return sink.device != nullptr;
}

void ResetWaveOut() {
    // Drops the device without posting MM_WOM_CLOSE or handing back the buffers still queued.
    sink.device.reset();
    sink.soundHoldsDevice = false;
    sink.failingOpens = 0;
    sink.record = WaveSinkRecord{};
}
