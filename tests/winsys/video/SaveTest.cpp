/*
 * Tests saving streams into a new file and the dialog that chooses the compression. The fixture
 * writes a source movie, opens its two streams and keeps one set of options for each; a test fills
 * these directly or through the dialog and passes them to AVISaveVA. Dialog answers are queued
 * before the call, so no user is needed. ExpectSaved then reads the new file back and compares it
 * with the generated frames and sound.
 */
#include "tests/winsys/video/VideoTestSupport.h"
#include "winsys/control/CompressionDialogScript.h"
#include "winsys/video/FrameCodec.h"

namespace {

// A movie of two compressed 8-bit frames and 100 samples of sound.
void WriteSource(const std::string& path) {
    PAVIFILE file = nullptr;
    ASSERT_EQ(AVIFileOpenA(&file, path.c_str(), OF_CREATE | OF_WRITE, nullptr), AVIERR_OK);
    AVISTREAMINFOA videoInfo = VideoInfo(10, 1, 6, 4);
    PAVISTREAM video = nullptr;
    PAVISTREAM compressed = nullptr;
    AVIFileCreateStreamA(file, &video, &videoInfo);
    AVICOMPRESSOPTIONS options{};
    options.fccHandler = kHandlerRunLength;
    ASSERT_EQ(AVIMakeCompressedStream(&compressed, video, &options, nullptr), AVIERR_OK);
    // Rows of 6 pixels are padded to 8 bytes, so a frame has 4 * 8 = 32 bytes, behind a header and
    // colour table of 40 + 16 = 56.
    std::vector<uint8_t> format = FrameFormat(6, 4, 8, 4);
    AVIStreamSetFormat(compressed, 0, format.data(), LONG(format.size()));
    for (int i = 0; i < 2; ++i) {
        std::vector<uint8_t> rows = FrameRows(6, 4, 8, i);
        ASSERT_EQ(
            AVIStreamWrite(compressed, i, 1, rows.data(), LONG(rows.size()), 0, nullptr, nullptr),
            AVIERR_OK);
    }
    AVISTREAMINFOA audioInfo = AudioInfo(4, 1000);
    PAVISTREAM audio = nullptr;
    AVIFileCreateStreamA(file, &audio, &audioInfo);
    std::vector<uint8_t> wave = WaveFormat(1000);
    AVIStreamSetFormat(audio, 0, wave.data(), LONG(wave.size()));
    std::vector<uint8_t> samples(400, 0x33);
    // 100 samples of 4 bytes give the 400 bytes, which all have the same value.
    AVIStreamWrite(audio, 0, 100, samples.data(), 400, 0, nullptr, nullptr);
    AVIStreamRelease(audio);
    AVIStreamRelease(compressed);
    AVIStreamRelease(video);
    AVIFileRelease(file);
}

class SaveTest : public VideoTest {
protected:
    // The base class is set up first because Win is used right after it. If a fatal check fails
    // here, the test body is skipped but TearDown still runs, which is why the members start out
    // as null.
    void SetUp() override {
        VideoTest::SetUp();
        WriteSource(Win("source.avi"));
        ASSERT_EQ(AVIFileOpenA(&file_, Win("source.avi").c_str(), OF_READ, nullptr), AVIERR_OK);
        for (int i = 0; i < 2; ++i) {
            // With type 0 the index follows the order in the file, so 0 is the video and 1 the
            // sound. The tests rely on this when they fill options_[0].
            AVIFileGetStream(file_, &streams_[i], 0, i);
            table_[i] = &options_[i];
        }
    }
    // The options are given back before the streams and the file, and the base class goes last. A
    // test may have freed the options already, so this call can be the second one for the same
    // table.
    void TearDown() override {
        AVISaveOptionsFree(2, table_);
        for (PAVISTREAM stream : streams_) AVIStreamRelease(stream);
        AVIFileRelease(file_);
        VideoTest::TearDown();
    }

    PAVIFILE file_ = nullptr;
    PAVISTREAM streams_[2] = {};
    AVICOMPRESSOPTIONS options_[2] = {};
    // The AVI calls want an array of pointers to options, not an array of options, so each entry
    // points at its neighbour in options_.
    LPAVICOMPRESSOPTIONS table_[2] = {};
};

TEST_F(SaveTest, TheDialogFillsTheVideoOptions) {
    const HWND owner = MakeWindow(WS_OVERLAPPEDWINDOW, 0, 0, 200, 200);
    // No answer and no user: cancelled, the options untouched.
    EXPECT_FALSE(
        AVISaveOptions(owner, ICMF_CHOOSE_KEYFRAME | ICMF_CHOOSE_DATARATE, 2, streams_, table_));
    EXPECT_EQ(options_[0].dwFlags, 0u);
    // Cancelled, or left open by a quality beyond 100 until no input can come.
    QueueCompressionDialogAnswer({true, kHandlerRunLength, 50});
    EXPECT_FALSE(AVISaveOptions(owner, 7, 2, streams_, table_));
    QueueCompressionDialogAnswer({false, kHandlerRunLength, 150});
    EXPECT_FALSE(AVISaveOptions(owner, 7, 2, streams_, table_));
    EXPECT_EQ(options_[0].fccHandler, 0u);

    // Stands for a buffer that belongs to the program. It is gone by the time TearDown frees the
    // options again, so the library must leave pointers it did not allocate alone.
    BYTE programsOwn[4] = {};
    options_[1].lpFormat = programsOwn;
    options_[1].cbFormat = sizeof programsOwn;
    QueueCompressionDialogAnswer({false, kHandlerRunLength, 75});
    ASSERT_TRUE(AVISaveOptions(owner, 7, 2, streams_, table_));
    EXPECT_EQ(GetLastCompressionDialogRequest().owner, owner);
    EXPECT_EQ(GetLastCompressionDialogRequest().flags, 7u);
    EXPECT_EQ(GetLastCompressionDialogRequest().streamCount, 2);
    // The four are the unanswered dialog, the cancelled one, the one with quality 150 and the
    // accepted one.
    EXPECT_EQ(CountCompressionDialogsShown(), 4);
    EXPECT_EQ(options_[0].fccType, streamtypeVIDEO);
    EXPECT_EQ(options_[0].fccHandler, kHandlerRunLength);
    // The dialog counts quality from 0 to 100 and the options from 0 to 10000, so 75 becomes 7500.
    EXPECT_EQ(options_[0].dwQuality, 7500u);
    EXPECT_TRUE(options_[0].dwFlags & AVICOMPRESSF_VALID);
    int unit = -1;
    // The chosen compressor's state travels in lpParms, and it has to be a block that
    // ReadRunLengthState accepts.
    EXPECT_TRUE(ReadRunLengthState(options_[0].lpParms, options_[0].cbParms, unit));
    EXPECT_TRUE(options_[1].dwFlags & AVICOMPRESSF_VALID);

    // Freeing takes back the library's buffers only.
    EXPECT_EQ(AVISaveOptionsFree(2, table_), AVIERR_OK);
    EXPECT_EQ(options_[0].lpParms, nullptr);
    EXPECT_EQ(options_[0].cbParms, 0u);
    EXPECT_EQ(options_[1].lpFormat, programsOwn);

    // The dialog shows the choice made before; full frames need no state.
    QueueCompressionDialogAnswer({false, kHandlerDIB, 100});
    ASSERT_TRUE(AVISaveOptions(owner, 7, 2, streams_, table_));
    EXPECT_EQ(options_[0].fccHandler, kHandlerDIB);
    EXPECT_EQ(options_[0].lpParms, nullptr);
}

// What the saved file holds, frame by frame and sample by sample.
void ExpectSaved(const std::string& path, DWORD handler) {
    PAVIFILE file = nullptr;
    ASSERT_EQ(AVIFileOpenA(&file, path.c_str(), OF_READ, nullptr), AVIERR_OK);
    PAVISTREAM video = nullptr;
    PAVISTREAM audio = nullptr;
    ASSERT_EQ(AVIFileGetStream(file, &video, streamtypeVIDEO, 0), AVIERR_OK);
    ASSERT_EQ(AVIFileGetStream(file, &audio, streamtypeAUDIO, 0), AVIERR_OK);
    AVISTREAMINFOA info{};
    AVIStreamInfoA(video, &info, sizeof info);
    EXPECT_EQ(info.fccHandler, handler);
    EXPECT_EQ(info.dwRate, 10u);
    PGETFRAME getter = AVIStreamGetFrameOpen(video, nullptr);
    for (int i = 0; i < 2; ++i) {
        const auto* frame = static_cast<const uint8_t*>(AVIStreamGetFrame(getter, i));
        ASSERT_NE(frame, nullptr);
        // The rows start after 40 header bytes and 4 colours of 4 bytes, at 56, and take 32 bytes.
        EXPECT_EQ(Bytes(frame + 56, 32), FrameRows(6, 4, 8, i));
    }
    EXPECT_EQ(AVIStreamLength(audio), 100);
    std::vector<uint8_t> samples(400);
    LONG read = 0;
    AVIStreamRead(audio, 0, 100, samples.data(), 400, nullptr, &read);
    EXPECT_EQ(read, 100);
    EXPECT_EQ(samples, std::vector<uint8_t>(400, 0x33));
    AVIStreamRelease(audio);
    AVIStreamRelease(video);
    AVIFileRelease(file);
}

// The progress callback receives nothing but the percentage, so Record finds its vector through
// this pointer. It does not own the vector and has to be set before a save that uses Record.
std::vector<int>* gPercents = nullptr;
BOOL Record(int percent) {
    // Returning FALSE lets the save go on; the TRUE from Stop below cancels it.
    gPercents->push_back(percent);
    return FALSE;
}
BOOL Stop(int) {
    return TRUE;
}

TEST_F(SaveTest, SavingRecompressesTheVideoAndCopiesTheSound) {
    std::vector<int> percents;
    gPercents = &percents;
    // The source is compressed, so the first round has to decode it into full frames, and the
    // second packs it again over the file the first one left. The options are reset in between so
    // that nothing carries over.
    for (DWORD handler : {kHandlerDIB, kHandlerRunLength}) {
        options_[0] = {};
        options_[0].fccHandler = handler;
        options_[0].dwFlags = AVICOMPRESSF_VALID;
        percents.clear();
        ASSERT_EQ(AVISaveVA(Win("saved.avi").c_str(), nullptr, Record, 2, streams_, table_),
                  AVIERR_OK);
        ExpectSaved(Win("saved.avi"), handler);
        ASSERT_FALSE(percents.empty());
        // Repeated percentages are allowed, but the value may not fall, and the last one has to be
        // 100.
        EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
        EXPECT_EQ(percents.back(), 100);
    }
}

TEST_F(SaveTest, AFailedSaveLeavesNoFileAndSparesTheSource) {
    options_[0].fccHandler = kHandlerDIB;
    options_[0].dwFlags = AVICOMPRESSF_VALID;
    EXPECT_EQ(AVISaveVA(Win("stopped.avi").c_str(), nullptr, Stop, 2, streams_, table_),
              AVIERR_USERABORT);
    // A cancelled save must not leave a partly written file behind.
    EXPECT_EQ(access(Posix("stopped.avi").c_str(), F_OK), -1);
    const std::string before = Load("source.avi");
    // The name differs from the open source only in its capitals and means the same file. Saving
    // over it would destroy the data being read, so the call fails and the bytes must match the
    // copy taken before.
    EXPECT_EQ(AVISaveVA(Win("SOURCE.AVI").c_str(), nullptr, nullptr, 2, streams_, table_),
              AVIERR_FILEOPEN);
    EXPECT_EQ(Load("source.avi"), before);
    options_[0].fccHandler = mmioFOURCC('X', 'V', 'Q', 'Z');
    EXPECT_EQ(AVISaveVA(Win("foreign.avi").c_str(), nullptr, nullptr, 2, streams_, table_),
              AVIERR_NOCOMPRESSOR);
    EXPECT_EQ(access(Posix("foreign.avi").c_str(), F_OK), -1);
    // A class id asks for a particular file handler. None is registered under this one, so the
    // save fails with the COM error for an unknown class.
    CLSID other{};
    EXPECT_EQ(AVISaveVA(Win("other.avi").c_str(), &other, nullptr, 2, streams_, table_),
              REGDB_E_CLASSNOTREG);
}

}  // namespace
