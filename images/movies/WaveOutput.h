#pragma once
#include <cstdint>

#include "winsys/api/WinDef.h"

// Sound of a playing movie through wave output: an audio stream of the video library is
// read in blocks of kWaveBlockBytes into a ring of up to kMostWaveBuffers buffers, which
// are refilled as the device reports them done (MM_WOM_DONE to the callback window, whose
// procedure hands every message to WaveOutDoneCallback). One output serves the process:
// starting sound while it plays continues with the new end.

inline constexpr int32_t kWaveBlockBytes = 16384;
inline constexpr int32_t kMostWaveBuffers = 16;

// What the output reads of an audio stream: the video library's stream calls. Streams are
// the library's handles. Results of 0 are success, as the library's are.
struct AudioStreamCalls {
    int32_t (*start)(void* stream);
    int32_t (*length)(void* stream);
    // The sample size of the stream's information.
    int32_t (*sampleSize)(void* stream, int32_t* size);
    // With a null format only the size is answered.
    int32_t (*readFormat)(void* stream, int32_t position, void* format, int32_t* size);
    int32_t (*read)(void* stream, int32_t start, int32_t samples, void* buffer, int32_t bufferBytes,
                    int32_t* bytesRead, int32_t* samplesRead);
};

// Installed by the video library loader; without calls no output opens.
void SetAudioStreamCalls(const AudioStreamCalls* calls);

// Plays the samples [from, to) of the stream (below 0: the stream's start, its end); 1 on
// success, 0 when no output could be opened. With wait, runs the message loop until the
// sound has played out.
int32_t PlayAVIAudio(HWND window, void* stream, int32_t from, int32_t to, bool wait);
void WaveOutStop();
LRESULT WaveOutDoneCallback(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The steps of playing: open the device for the stream (true when one is open), fill and
// queue free buffers (false on a short read or a refused write), release everything.
bool WaveOutOpenForStream(HWND window, void* stream);
bool WaveOutFeed();
void WaveOutReleaseBuffers();

// Whether an output is open, and how many of its buffers the device holds.
bool IsWaveOutputOpen();
int32_t GetQueuedWaveBuffers();
int32_t GetPreparedWaveBuffers();
