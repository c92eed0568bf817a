/*
 * Plays, pauses, resets and refuses wave buffers on a device driven by a virtual clock, so playing
 * times are checked to the millisecond without real waiting. The playing tests open the device for
 * the fixture's window, queue the fixture's buffers, move time with AdvanceClock and read the
 * messages that arrive. What reached the device is checked separately, through the sink record. A
 * device with a buffer still queued refuses to close, so buffers must be played out or reset
 * first.
 */
#include <array>
#include <string>
#include <vector>

#include "tests/support/winsys/WinsysFixture.h"
#include "winsys/api/WinMedia.h"
#include "winsys/control/WaveOutControl.h"

namespace {

// 8 kHz mono, 16 bits: 16000 bytes a second, so 160 bytes last 10 ms.
WAVEFORMATEX Pcm16Mono() {
    return {WAVE_FORMAT_PCM, 1, 8000, 16000, 2, 16, 0};
}

class WaveOutTest : public WinsysTest {
protected:
    void SetUp() override {
        WinsysTest::SetUp();
        window_ = MakeWindow(WS_POPUP, 0, 0, 10, 10);
        // Sizes and fill bytes differ so that a test can tell the buffers apart: 160 bytes of 'a'
        // (10 ms), 320 of 'b' (20 ms) and 480 of 'c' (30 ms). The headers point into data_, so
        // those vectors must not be resized while a header is in use.
        for (size_t i = 0; i < headers_.size(); ++i) {
            data_[i].assign(160 * (i + 1), static_cast<char>('a' + i));
            headers_[i] = WAVEHDR{};
            headers_[i].lpData = data_[i].data();
            headers_[i].dwBufferLength = static_cast<DWORD>(data_[i].size());
        }
    }
    HWAVEOUT Open() {
        const WAVEFORMATEX format = Pcm16Mono();
        HWAVEOUT device = nullptr;
        EXPECT_EQ(waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(window_),
                              0, CALLBACK_WINDOW),
                  MMSYSERR_NOERROR);
        // Emptied here so that later message counts start from nothing.
        TakeMessages();  // MM_WOM_OPEN
        return device;
    }
    void Write(HWAVEOUT device, size_t index) {
        // A failed ASSERT leaves only this helper, not the calling test, which would carry on.
        ASSERT_EQ(waveOutPrepareHeader(device, &headers_[index], sizeof(WAVEHDR)),
                  MMSYSERR_NOERROR);
        ASSERT_EQ(waveOutWrite(device, &headers_[index], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    }
    // The headers of the MM_WOM_DONE messages waiting, taken from the queue.
    std::vector<WAVEHDR*> TakeDone() {
        std::vector<WAVEHDR*> done;
        // Messages of other kinds are removed too and lost, so a test that needs them must call
        // TakeMessages instead.
        for (const MSG& message : TakeMessages())
            if (message.message == MM_WOM_DONE)
                done.push_back(reinterpret_cast<WAVEHDR*>(message.lParam));
        return done;
    }
    std::vector<MSG> TakeMessages() {
        std::vector<MSG> messages;
        MSG message;
        while (PeekMessageA(&message, window_, 0, 0, PM_REMOVE)) messages.push_back(message);
        return messages;
    }

    HWND window_ = nullptr;
    std::array<std::vector<char>, 3> data_;
    std::array<WAVEHDR, 3> headers_{};
};

TEST_F(WaveOutTest, BuffersPlayOneAfterAnotherAtTheByteRateAndComeBackDone) {
    HWAVEOUT device = Open();
    Write(device, 0);  // 10 ms
    Write(device, 1);  // 20 ms
    EXPECT_EQ(headers_[0].dwFlags, WHDR_PREPARED | WHDR_INQUEUE);
    AdvanceClock(9);
    EXPECT_TRUE(TakeDone().empty());
    AdvanceClock(1);
    EXPECT_EQ(TakeDone(), (std::vector<WAVEHDR*>{&headers_[0]}));
    EXPECT_EQ(headers_[0].dwFlags, WHDR_PREPARED | WHDR_DONE);
    // The second buffer runs from 10 ms to 30 ms; the clock now stands at 29.
    AdvanceClock(19);
    EXPECT_TRUE(TakeDone().empty());  // the second began where the first ended
    AdvanceClock(1);
    EXPECT_EQ(TakeDone(), (std::vector<WAVEHDR*>{&headers_[1]}));

    const WaveSinkRecord& record = GetWaveSinkRecord();
    EXPECT_EQ(record.writes, (std::vector<DWORD>{160, 320}));
    EXPECT_EQ(record.written.size(), 480u);
    EXPECT_EQ(record.written[159], 'a');
    EXPECT_EQ(record.written[160], 'b');
    EXPECT_EQ(record.buffersPlayed, 2u);
    // Both were written before the clock moved, so they were queued together.
    EXPECT_EQ(record.mostQueued, 2u);
    EXPECT_EQ(waveOutUnprepareHeader(device, &headers_[0], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    // Unpreparing clears WHDR_PREPARED and leaves WHDR_DONE standing.
    EXPECT_EQ(headers_[0].dwFlags, WHDR_DONE);
    EXPECT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
    ASSERT_EQ(TakeMessages().size(), 1u);  // MM_WOM_CLOSE
}

TEST_F(WaveOutTest, PauseHoldsThePositionAndResetReturnsEveryQueuedBuffer) {
    HWAVEOUT device = Open();
    waveOutPause(device);
    Write(device, 0);
    Write(device, 2);
    // Long enough to play both buffers, 10 and 30 ms, had the device not been paused.
    AdvanceClock(100);
    EXPECT_TRUE(TakeDone().empty());
    EXPECT_TRUE(IsWaveOutPaused());
    waveOutRestart(device);
    AdvanceClock(6);
    waveOutPause(device);  // 4 ms of the first buffer left
    AdvanceClock(50);
    waveOutRestart(device);
    // 6 ms before the second pause and 4 after it make up the first buffer's 10; the 50 ms between
    // do not count.
    AdvanceClock(4);
    EXPECT_EQ(TakeDone(), (std::vector<WAVEHDR*>{&headers_[0]}));

    // The third buffer is still queued, so neither its header nor the device can be let go until
    // the reset hands it back as done.
    EXPECT_EQ(waveOutUnprepareHeader(device, &headers_[2], sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
    EXPECT_EQ(waveOutClose(device), WAVERR_STILLPLAYING);
    EXPECT_EQ(waveOutReset(device), MMSYSERR_NOERROR);
    EXPECT_EQ(TakeDone(), (std::vector<WAVEHDR*>{&headers_[2]}));
    EXPECT_EQ(QueuedWaveBuffers(), 0u);
    EXPECT_EQ(GetWaveSinkRecord().buffersPlayed, 1u);  // the returned one did not play
    EXPECT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
    // The header is still prepared from Write, so it is the closed handle that is refused.
    EXPECT_EQ(waveOutWrite(device, &headers_[0], sizeof(WAVEHDR)), MMSYSERR_INVALHANDLE);
}

TEST_F(WaveOutTest, WritesNeedPreparedHeadersThatAreNotQueuedAlready) {
    HWAVEOUT device = Open();
    EXPECT_EQ(waveOutWrite(device, &headers_[0], sizeof(WAVEHDR)), WAVERR_UNPREPARED);
    Write(device, 0);
    EXPECT_EQ(waveOutWrite(device, &headers_[0], sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
    // 8 bytes is less than a WAVEHDR, so the size check refuses it.
    EXPECT_EQ(waveOutPrepareHeader(device, &headers_[1], 8), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveOutWrite(device, nullptr, sizeof(WAVEHDR)), MMSYSERR_INVALPARAM);
    // Closing would answer WAVERR_STILLPLAYING while the first buffer is queued.
    waveOutReset(device);
    waveOutClose(device);
}

TEST_F(WaveOutTest, AWaitingLoopWakesWhenTheNextBufferIsDone) {
    HWAVEOUT device = Open();
    Write(device, 1);
    const DWORD before = GetTickCount();
    MSG message;
    // With nothing else to deliver, the wait moves time on to the buffer's end: 320 bytes at 16000
    // a second are 20 ms.
    ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), TRUE);  // the virtual clock jumps
    EXPECT_EQ(message.message, MM_WOM_DONE);
    EXPECT_EQ(GetTickCount() - before, 20u);
    waveOutClose(device);
}

TEST_F(WaveOutTest, OpeningRefusesWhatTheDeviceCannotPlay) {
    // Each bad format departs from this one in a single respect. The rate case zeroes both rates
    // so that they still agree with each other; the byte rate should be 8000 * 2 = 16000, and the
    // block 1 channel * 16 / 8 = 2.
    const WAVEFORMATEX good = Pcm16Mono();
    WAVEFORMATEX compressed = good;
    compressed.wFormatTag = 2;
    WAVEFORMATEX noRate = good;
    noRate.nSamplesPerSec = 0;
    noRate.nAvgBytesPerSec = 0;
    WAVEFORMATEX wrongByteRate = good;
    wrongByteRate.nAvgBytesPerSec = 1000;
    WAVEFORMATEX oddBlock = good;
    oddBlock.nBlockAlign = 3;
    const auto window = reinterpret_cast<DWORD_PTR>(window_);
    const struct {
        const char* name;
        UINT device;
        const WAVEFORMATEX* format;
        DWORD_PTR callback;
        DWORD flags;
        MMRESULT result;
    } cases[] = {
        {"second device", 1, &good, window, CALLBACK_WINDOW, MMSYSERR_BADDEVICEID},
        {"no format", WAVE_MAPPER, nullptr, window, CALLBACK_WINDOW, MMSYSERR_INVALPARAM},
        {"compressed", WAVE_MAPPER, &compressed, window, CALLBACK_WINDOW, WAVERR_BADFORMAT},
        {"no sample rate", WAVE_MAPPER, &noRate, window, CALLBACK_WINDOW, WAVERR_BADFORMAT},
        {"wrong byte rate", 0, &wrongByteRate, window, CALLBACK_WINDOW, WAVERR_BADFORMAT},
        {"odd block", 0, &oddBlock, window, CALLBACK_WINDOW, WAVERR_BADFORMAT},
        {"no window", 0, &good, 0x1234, CALLBACK_WINDOW, MMSYSERR_INVALPARAM},
        {"event callback", 0, &good, 0, 0x00050000, MMSYSERR_INVALFLAG},
    };
    for (const auto& c : cases) {
        HWAVEOUT device = nullptr;
        EXPECT_EQ(waveOutOpen(&device, c.device, c.format, c.callback, 0, c.flags), c.result)
            << c.name;
        EXPECT_FALSE(IsWaveOutOpen()) << c.name;
    }
    // A query only asks about the format, so it needs no place for a handle and does not count as
    // an open.
    EXPECT_EQ(waveOutOpen(nullptr, 0, &good, 0, 0, WAVE_FORMAT_QUERY), MMSYSERR_NOERROR);
    EXPECT_EQ(GetWaveSinkRecord().opens, 0);
}

TEST_F(WaveOutTest, TheDeviceServesOneClientAndAnAsynchronousSoundHoldsItUntilStopped) {
    const WAVEFORMATEX format = Pcm16Mono();
    HWAVEOUT first = Open();
    HWAVEOUT second = nullptr;
    EXPECT_EQ(waveOutOpen(&second, 0, &format, 0, 0, CALLBACK_NULL), MMSYSERR_ALLOCATED);
    waveOutClose(first);

    EXPECT_TRUE(sndPlaySoundA("SystemAsterisk", SND_ASYNC));
    // SND_NOSTOP gives up rather than cutting off the sound that is playing; the refused sound
    // leaves no entry in systemSounds.
    EXPECT_FALSE(sndPlaySoundA("SystemHand", SND_ASYNC | SND_NOSTOP));
    EXPECT_EQ(waveOutOpen(&second, 0, &format, 0, 0, CALLBACK_NULL), MMSYSERR_ALLOCATED);
    // A null name stops the asynchronous sound, which frees the device for the next open.
    EXPECT_TRUE(sndPlaySoundA(nullptr, SND_SYNC));
    EXPECT_EQ(waveOutOpen(&second, 0, &format, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    waveOutClose(second);
    EXPECT_EQ(GetWaveSinkRecord().systemSounds, (std::vector<std::string>{"SystemAsterisk", ""}));

    // Makes just the next open fail, though the device is free; the one after it succeeds.
    FailWaveOutOpens(1);
    EXPECT_EQ(waveOutOpen(&second, 0, &format, 0, 0, CALLBACK_NULL), MMSYSERR_ALLOCATED);
    EXPECT_EQ(waveOutOpen(&second, 0, &format, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    waveOutClose(second);
    // The three MMSYSERR_ALLOCATED answers above; the sound refused by SND_NOSTOP is not among
    // them.
    EXPECT_EQ(GetWaveSinkRecord().failedOpens, 3);
}

}  // namespace
