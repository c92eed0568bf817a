/*
 * Plays a made-up audio stream through the wave output, on a simulated window system with a
 * virtual clock, and compares what the sound sink received. PlayAVIAudio reads blocks through the
 * kCalls table and queues them. As buffers finish, messages reach FrameProcedure, which hands them
 * to WaveOutDoneCallback for refilling, so sound goes on only while a test dispatches messages.
 * The output and the sink record are shared by the whole program, so the fixture resets them
 * around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "images/movies/WaveOutput.h"
#include "winsys/api/WinMedia.h"
#include "winsys/api/WinUser.h"
#include "winsys/control/MemoryBudget.h"
#include "winsys/control/WaveOutControl.h"
#include "winsys/control/WinsysControl.h"

namespace {

// An audio stream of stereo 16-bit samples (4 bytes each) numbered from its start; each
// byte tells its place. Reads fail from a given sample on.
struct TestStream {
    int32_t start = 100;
    // Counted in samples, like start; the stream ends just before start + length.
    int32_t length = 0;
    int32_t sampleSize = 4;
    int32_t failFrom = INT32_MAX;

    // The product alone repeats every 256 bytes, which would make all blocks of 16384 bytes look
    // alike. The quotient moves the pattern by about 65 per block, so a swapped or repeated block
    // shows.
    uint8_t ByteAt(int64_t offset) const { return static_cast<uint8_t>(offset * 7 + offset / 251); }
    // Gives the bytes of samples from up to, but not including, to. Sample numbers include the
    // start, so sample 100 begins at byte 0.
    std::vector<uint8_t> Bytes(int32_t from, int32_t to) const {
        std::vector<uint8_t> bytes;
        for (int64_t i = int64_t{from - start} * sampleSize; i < int64_t{to - start} * sampleSize;
             ++i)
            bytes.push_back(ByteAt(i));
        return bytes;
    }
};

TestStream& StreamOf(void* stream) {
    return *static_cast<TestStream*>(stream);
}

// The stream functions that the output calls, in the order of AudioStreamCalls. A result of 0
// means success and -1 a failed read.
const AudioStreamCalls kCalls = {
    [](void* stream) { return StreamOf(stream).start; },
    [](void* stream) { return StreamOf(stream).length; },
    [](void* stream, int32_t* size) {
        *size = StreamOf(stream).sampleSize;
        return int32_t{0};
    },
    [](void*, int32_t, void* format, int32_t* size) {
        // 8000 samples a second of 4 bytes make 32000 bytes a second, so a block of 16384 bytes
        // lasts 512 ms.
        const WAVEFORMATEX wave{WAVE_FORMAT_PCM, 2, 8000, 32000, 4, 16, 0};
        // A null format asks for the size alone. The caller's size limits the copy, so it must be
        // read before it is overwritten.
        if (format != nullptr) std::memcpy(format, &wave, std::min<size_t>(sizeof wave, *size));
        *size = sizeof wave;
        return int32_t{0};
    },
    [](void* stream, int32_t start, int32_t samples, void* buffer, int32_t bufferBytes,
       int32_t* bytes, int32_t* read) {
        const TestStream& s = StreamOf(stream);
        if (start >= s.failFrom) return int32_t{-1};
        // A read that starts before failFrom but reaches past it succeeds with fewer samples; one
        // that starts at or after it fails.
        const int32_t end = std::min({start + samples, s.start + s.length, s.failFrom});
        // Whole samples only, and none when the start lies at or past the end.
        const int32_t count = std::max(0, std::min(end - start, bufferBytes / s.sampleSize));
        const std::vector<uint8_t> data = s.Bytes(start, start + count);
        std::memcpy(buffer, data.data(), data.size());
        *bytes = static_cast<int32_t>(data.size());
        *read = count;
        return int32_t{0};
    },
};

LRESULT FrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Without this call finished buffers would not be refilled and the output would not close by
    // itself.
    WaveOutDoneCallback(window, message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

class WaveOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWinsys();
        UseVirtualClock(1000);
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = FrameProcedure;
        windowClass.lpszClassName = "SoundFrame";
        RegisterClassA(&windowClass);
        window_ = CreateWindowExA(0, "SoundFrame", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
        SetAudioStreamCalls(&kCalls);
    }
    void TearDown() override {
        // Stops the output first, while the device and the stream calls it uses are still in
        // place.
        WaveOutStop();
        SetAudioStreamCalls(nullptr);
        UseDefaultPageFileBudget();
        ResetWinsys();
    }
    // Runs the messages, the clock jumping to each buffer's end, until the sound is out.
    static void PlayOut() {
        MSG message;
        // The guard ends the loop after 1000 messages, since an output can stay open after its
        // last buffer, as it does after a short read.
        for (int guard = 0; guard < 1000 && IsWaveOutputOpen(); ++guard) {
            if (GetMessageA(&message, nullptr, 0, 0) <= 0) break;
            DispatchMessageA(&message);
        }
    }
    // Moves the clock by a set time and handles just the messages due by then, so a test can stop
    // in the middle of the sound.
    static void RunFor(DWORD milliseconds) {
        AdvanceClock(milliseconds);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }

    HWND window_ = nullptr;
    TestStream stream_;
};

TEST_F(WaveOutputTest, TheSinkGetsTheStreamFromItsStartToItsEndRefilledAsBuffersComeBack) {
    stream_.length = 70000;  // 17 whole blocks of 4096 samples and 368 samples more
    // The two -1 values choose the stream's own start and end, samples 100 and 70100.
    ASSERT_EQ(PlayAVIAudio(window_, &stream_, -1, -1, false), 1);
    EXPECT_EQ(GetPreparedWaveBuffers(), kMostWaveBuffers);
    EXPECT_EQ(GetQueuedWaveBuffers(), kMostWaveBuffers);
    PlayOut();

    const WaveSinkRecord& record = GetWaveSinkRecord();
    EXPECT_FALSE(IsWaveOutputOpen());
    EXPECT_EQ(record.opens, 1);
    EXPECT_EQ(record.closes, 1);
    EXPECT_EQ(record.format.nAvgBytesPerSec, 32000u);
    ASSERT_EQ(record.writes.size(), 18u);
    EXPECT_EQ(record.writes.front(), 16384u);
    EXPECT_EQ(record.writes.back(), 368u * 4);
    EXPECT_TRUE(record.written == stream_.Bytes(100, 70100));
    EXPECT_EQ(record.buffersPlayed, 18u);
    EXPECT_EQ(record.mostQueued, 16u);
}

TEST_F(WaveOutputTest, StartingAtTheLastSamplePlaysOneAndAtTheEndNothing) {
    stream_.length = 50;
    // The samples run from 100 to 149, so one is left to play: 4 bytes.
    ASSERT_EQ(PlayAVIAudio(window_, &stream_, 149, -1, true), 1);  // waits until it is out
    EXPECT_FALSE(IsWaveOutputOpen());
    EXPECT_EQ(GetWaveSinkRecord().writes, (std::vector<DWORD>{4}));
    EXPECT_TRUE(GetWaveSinkRecord().written == stream_.Bytes(149, 150));

    ClearWaveSinkRecord();
    // Starting at the end still counts as success, but no buffer is written.
    EXPECT_EQ(PlayAVIAudio(window_, &stream_, 150, -1, false), 1);
    EXPECT_TRUE(GetWaveSinkRecord().writes.empty());
}

TEST_F(WaveOutputTest, StreamsTheDeviceCannotTakeGiveNoSound) {
    stream_.length = 1000;
    // A block must hold at least one whole sample, so a size of zero, below zero or above the
    // block is refused before the device is opened.
    for (int32_t size : {0, -4, kWaveBlockBytes + 1}) {
        stream_.sampleSize = size;
        EXPECT_EQ(PlayAVIAudio(window_, &stream_, -1, -1, false), 0) << size;
    }
    EXPECT_EQ(PlayAVIAudio(window_, nullptr, -1, -1, false), 0);
    // A valid size again, so that the refusal below can come only from the missing calls.
    stream_.sampleSize = 4;
    SetAudioStreamCalls(nullptr);
    EXPECT_EQ(PlayAVIAudio(window_, &stream_, -1, -1, false), 0);
    EXPECT_EQ(GetWaveSinkRecord().opens, 0);
    EXPECT_FALSE(IsWaveOutputOpen());
}

TEST_F(WaveOutputTest, TwoBuffersStillPlayRefilledOneAtATime) {
    stream_.length = 5 * 4096;
    // Leaves room for two headers with their blocks; the 100 spare bytes are far too few for a
    // third.
    SetPageFileBudget(GlobalBlockBytes() + 2 * (sizeof(WAVEHDR) + kWaveBlockBytes) + 100);
    ASSERT_EQ(PlayAVIAudio(window_, &stream_, -1, -1, false), 1);
    EXPECT_EQ(GetPreparedWaveBuffers(), 2);
    PlayOut();
    EXPECT_EQ(GetWaveSinkRecord().mostQueued, 2u);
    EXPECT_TRUE(GetWaveSinkRecord().written == stream_.Bytes(100, 100 + 5 * 4096));

    ClearWaveSinkRecord();
    SetPageFileBudget(GlobalBlockBytes() + sizeof(WAVEHDR) + kWaveBlockBytes + 100);
    EXPECT_EQ(PlayAVIAudio(window_, &stream_, -1, -1, false), 0);  // one buffer is not enough
    // The device was already open when the second buffer could not be had, so giving up must close
    // it again.
    EXPECT_EQ(GetWaveSinkRecord().closes, 1);
    EXPECT_FALSE(IsWaveOutputOpen());
}

TEST_F(WaveOutputTest, StopSilencesAtOnceAndPlayingAgainStartsAFreshOutput) {
    stream_.length = 40 * 4096;
    ASSERT_EQ(PlayAVIAudio(window_, &stream_, -1, -1, false), 1);
    // Two buffers end at 1024 ms and the third would end at 1536 ms, so the stop comes in the
    // middle of the third.
    RunFor(1100);  // two buffers of 512 ms played
    WaveOutStop();
    EXPECT_FALSE(IsWaveOutputOpen());
    EXPECT_EQ(GetWaveSinkRecord().resets, 1);
    EXPECT_EQ(GetWaveSinkRecord().buffersPlayed, 2u);

    // The reports of the buffers that the stop returned are still waiting when the output
    // opens again; they must not count against the new one.
    ClearWaveSinkRecord();
    stream_.length = 20 * 4096;
    ASSERT_EQ(PlayAVIAudio(window_, &stream_, -1, -1, false), 1);
    PlayOut();
    EXPECT_EQ(GetWaveSinkRecord().opens, 1);
    EXPECT_TRUE(GetWaveSinkRecord().written == stream_.Bytes(100, 100 + 20 * 4096));
}

TEST_F(WaveOutputTest, StartingWhilePlayingKeepsTheOutputAndTakesTheNewEnd) {
    stream_.length = 30 * 4096;
    ASSERT_EQ(PlayAVIAudio(window_, &stream_, -1, 100 + 4096, false), 1);
    // The new start of 5000 has no effect while the sound plays. The new end does: the sink gets
    // samples 100 to 82020 without a gap, on the one output already open.
    ASSERT_EQ(PlayAVIAudio(window_, &stream_, 5000, 100 + 20 * 4096, false), 1);
    PlayOut();
    EXPECT_EQ(GetWaveSinkRecord().opens, 1);
    EXPECT_TRUE(GetWaveSinkRecord().written == stream_.Bytes(100, 100 + 20 * 4096));
}

TEST_F(WaveOutputTest, ABusyDeviceIsRetriedOnceAfterStoppingTheSystemSound) {
    stream_.length = 10;
    // One failed open is made good by the second try, and the 10 samples arrive as 40 bytes.
    FailWaveOutOpens(1);
    EXPECT_EQ(PlayAVIAudio(window_, &stream_, -1, -1, true), 1);
    EXPECT_EQ(GetWaveSinkRecord().systemSounds, (std::vector<std::string>{""}));
    EXPECT_EQ(GetWaveSinkRecord().written.size(), 40u);

    ClearWaveSinkRecord();
    // With both tries failing there is no third, and the call reports no sound.
    FailWaveOutOpens(2);
    EXPECT_EQ(PlayAVIAudio(window_, &stream_, -1, -1, false), 0);
    EXPECT_EQ(GetWaveSinkRecord().failedOpens, 2);
    EXPECT_FALSE(IsWaveOutputOpen());
}

TEST_F(WaveOutputTest, AShortReadStopsRefillingWhileWhatIsQueuedPlays) {
    stream_.length = 40 * 4096;
    // Eighteen blocks read in full; the nineteenth read gets 10 samples instead of 4096. That
    // block is not played, unlike a last block that is short because the stream ends there.
    stream_.failFrom = 100 + 18 * 4096 + 10;
    ASSERT_EQ(PlayAVIAudio(window_, &stream_, -1, -1, false), 1);
    PlayOut();
    EXPECT_EQ(GetWaveSinkRecord().buffersPlayed, 18u);
    EXPECT_TRUE(IsWaveOutputOpen());  // released at the next stop
    EXPECT_EQ(GetQueuedWaveBuffers(), 0);
    WaveOutStop();
    EXPECT_FALSE(IsWaveOutputOpen());
}

}  // namespace
