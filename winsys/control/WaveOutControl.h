#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "winsys/api/WinMedia.h"

// What the null wave sink got, for tests, and the failures they can ask of it.
struct WaveSinkRecord {
    int opens = 0;        // successful opens, queries not counted
    int failedOpens = 0;  // opens refused, for whatever reason
    int closes = 0;
    int resets = 0;
    WAVEFORMATEX format{};  // of the last successful open
    // Every byte handed to waveOutWrite, in order, and the length of each buffer.
    std::vector<uint8_t> written;
    std::vector<DWORD> writes;
    size_t buffersPlayed = 0;  // buffers that played to their end
    size_t mostQueued = 0;     // the most buffers queued at one time
    // The sounds asked of sndPlaySoundA, "" for each stop.
    std::vector<std::string> systemSounds;
};

const WaveSinkRecord& GetWaveSinkRecord();
void ClearWaveSinkRecord();
// The next count opens fail with MMSYSERR_ALLOCATED, as with a device in use elsewhere.
void FailWaveOutOpens(int count);
// How many buffers are queued on the open device (0 without one), and whether it is paused.
size_t QueuedWaveBuffers();
bool IsWaveOutPaused();
bool IsWaveOutOpen();
