/*
 * Writes short movies with TAVIMovieWriter and reads them back, and checks how the writer takes,
 * stores, copies and refuses compression options. Options travel as a data block: a fixed record,
 * then the format bytes, then the parameter bytes. Write runs the required order of Begin,
 * WriteFrame and End on out.avi, ExpectMovieOf reads that file through TAVIMovie, and
 * StoredCompression looks at its stream format directly. These helpers share the one file name, so
 * the checks describe the last movie written.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "images/Image.h"
#include "images/app/ImagePreferences.h"
#include "images/avi/AVIMovie.h"
#include "images/avi/AVIMovieWriter.h"
#include "images/avi/VideoLibraries.h"
#include "images/movies/DataBlock.h"
#include "tests/support/images/ImageTestSupport.h"
#include "winsys/api/WinFiles.h"
#include "winsys/control/CompressionDialogScript.h"
#include "winsys/control/VideoLibraries.h"

namespace {

constexpr int16_t kWidth = 5;
constexpr int16_t kHeight = 3;

// 0x00RRGGBB of pixel (x, y) in frame f.
uint32_t PixelOf(int32_t x, int32_t y, int32_t f) {
    // Pixel (4, 2) of frame 3 is 0xA37824: red 160 + 3, green 120, blue 30 + 6. At this size and
    // up to frame 4 no channel passes 255, so none spills into its neighbour, and red and blue
    // tell one frame from the next.
    return uint32_t(40 * x + f) << 16 | uint32_t(60 * y) << 8 | uint32_t(10 * f + x + y);
}

// A block holding the stored options record followed by the buffers it sizes.
std::unique_ptr<TDataBlock> OptionsBlock(const AVICOMPRESSOPTIONS& options,
                                         const std::vector<uint8_t>& buffers, int32_t size) {
    BYTE record[kStoredCompressOptionsSize];
    StoreCompressOptions(options, record);
    std::vector<uint8_t> bytes(record, record + sizeof(record));
    bytes.insert(bytes.end(), buffers.begin(), buffers.end());
    // A size below the record cuts it short, and one beyond the given buffers pads with zeros.
    // Tests use this to build blocks that do not match the sizes named in their record.
    bytes.resize(size_t(size));
    auto block = std::make_unique<TDataBlock>();
    block->Allocate(size);
    // An empty block has nothing to copy, and its byte pointer need not be usable.
    if (size > 0) std::memcpy(block->GetBytes(), bytes.data(), size_t(size));
    return block;
}

// The options of the run-length compressor, with its state block as the parameters.
std::unique_ptr<TDataBlock> RunLengthOptions() {
    AVICOMPRESSOPTIONS options{};
    options.fccType = streamtypeVIDEO;
    options.fccHandler = kHandlerRunLength;
    options.dwQuality = 7500;
    options.cbParms = kRunLengthStateSize;
    std::vector<uint8_t> state(kRunLengthStateSize);
    // The state block starts with the handler code; the remaining bytes stay zero.
    // CloneOwnsItsCopiesOfTheBuffers looks for this code at the start of the parameters.
    std::memcpy(state.data(), &kHandlerRunLength, 4);
    return OptionsBlock(options, state, kStoredCompressOptionsSize + kRunLengthStateSize);
}

class AVIMovieWriterTest : public test_support::ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        InstallVideoLibraries();
        ResetCompressionDialog();
        LoadVideoLibraries();
        ASSERT_TRUE(IsVideoSupportLoaded());
    }
    void TearDown() override {
        UnloadVideoLibraries();
        ImageTest::TearDown();
    }

    // The image is 32 bits deep, while ExpectMovieOf expects a 24-bit movie, so the writer drops
    // the top byte of each pixel.
    static std::unique_ptr<TImage> Frame(int32_t f) {
        auto image = std::make_unique<TImage>();
        image->Setup(nullptr, kWidth, kHeight, RGB16{}, 32, 1);
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                image->MoveCursor(x, y);
                image->WritePixel32(PixelOf(x, y, f));
            }
        return image;
    }
    // Frames from..to (from 1) through Begin, WriteFrame and End; a Flush after each
    // frame when asked, as a render does.
    void Write(TAVIMovieWriter& writer, int32_t from, int32_t to, bool resume, bool flush) {
        // Resuming keeps the frames already in out.avi; without it the movie starts over. The rate
        // of 12 is what ExpectMovieOf counts on.
        writer.Begin(RString255(Win("out.avi").c_str()), kWidth, kHeight, 12, resume);
        for (int32_t n = from; n <= to; ++n) {
            writer.WriteFrame(*Frame(n), n);
            if (flush) writer.Flush();
        }
        writer.End(true);
    }
    void ExpectMovieOf(int32_t frames) {
        TAVIMovie movie;
        movie.SetPath(RString255(Win("out.avi").c_str()));
        EXPECT_EQ(movie.GetFrameRate(), 12);
        EXPECT_EQ(movie.GetDepth(), 24);
        // The end time is cut to whole milliseconds: 3 frames last 250 ms, 4 last 333.
        EXPECT_EQ(movie.GetEndTime(), frames * 1000 / 12);
        for (int32_t n = 1; n <= frames; ++n) {
            TImage image;
            // Frame 2 starts at 83.33 ms, so a start cut to 83 ms would still lie in frame 1. The
            // time asked for has to fall inside frame n.
            movie.ReadFrame(image, movie.FrameStartTime(n), true);
            for (int32_t y = 0; y < kHeight; ++y)
                for (int32_t x = 0; x < kWidth; ++x) {
                    image.MoveCursorForRead(x, y);
                    EXPECT_EQ(image.ReadPixel32() & 0xFFFFFF, PixelOf(x, y, n))
                        << x << "," << y << " of frame " << n;
                }
        }
    }
    // The compression code of the written stream's format.
    DWORD StoredCompression() const {
        // Goes to the AVI file functions directly because TAVIMovie delivers decompressed pixels,
        // which do not tell whether a compressor was used. The writer must have ended the file
        // before this is called.
        PAVIFILE file = nullptr;
        PAVISTREAM stream = nullptr;
        BITMAPINFOHEADER header{};
        LONG size = sizeof(header);
        EXPECT_EQ(AVIFileOpenA(&file, Win("out.avi").c_str(), OF_READ, nullptr), AVIERR_OK);
        EXPECT_EQ(AVIFileGetStream(file, &stream, streamtypeVIDEO, 0), AVIERR_OK);
        AVIStreamReadFormat(stream, 0, &header, &size);
        // The stream is released before the file it came from.
        AVIStreamRelease(stream);
        AVIFileRelease(file);
        return header.biCompression;
    }
};

TEST_F(AVIMovieWriterTest, FramesWithoutACompressorAreWrittenWhole) {
    // A handler of zero and the DIB handler both mean no compression, so the stream is stored as
    // plain RGB.
    for (DWORD handler : {DWORD{0}, kHandlerDIB}) {
        TAVIMovieWriter writer;
        AVICOMPRESSOPTIONS options{};
        options.fccHandler = handler;
        writer.SetOptions(*OptionsBlock(options, {}, kStoredCompressOptionsSize));
        Write(writer, 1, 3, false, false);
        ExpectMovieOf(3);
        EXPECT_EQ(StoredCompression(), BI_RGB);
    }
}

TEST_F(AVIMovieWriterTest, ResumedFileGetsTheNextFramesAtTheirPositions) {
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed);
        TAVIMovieWriter writer;
        if (compressed) writer.SetOptions(*RunLengthOptions());
        Write(writer, 1, 2, false, false);
        // The same writer begins again after End. Its frames 3 and 4 must follow the two already
        // in the file, and in the compressed case the stream keeps its compressor.
        Write(writer, 3, 4, true, false);
        ExpectMovieOf(4);
        EXPECT_EQ(StoredCompression(), compressed ? kHandlerRunLength : BI_RGB);
    }
}

TEST_F(AVIMovieWriterTest, CompressedRenderFlushesEveryFrame) {
    TAVIMovieWriter writer;
    writer.SetOptions(*RunLengthOptions());
    // Flushing after each frame must not end the compressed stream: frames 2 and 3 still have to
    // arrive at their places.
    Write(writer, 1, 3, false, true);
    ExpectMovieOf(3);
    EXPECT_EQ(StoredCompression(), kHandlerRunLength);
}

// Without the replacement by 1 a rate of zero would leave a frame no length. One frame at one a
// second ends at 1000 ms.
TEST_F(AVIMovieWriterTest, FrameRateOfZeroCountsAsOne) {
    TAVIMovieWriter writer;
    writer.Begin(RString255(Win("out.avi").c_str()), kWidth, kHeight, 0, false);
    writer.WriteFrame(*Frame(1), 1);
    writer.End(true);
    TAVIMovie movie;
    movie.SetPath(RString255(Win("out.avi").c_str()));
    EXPECT_EQ(movie.GetFrameRate(), 1);
    EXPECT_EQ(movie.GetEndTime(), 1000);
}

TEST_F(AVIMovieWriterTest, OptionsBlockKeepsTheRecordWithNullPointersThenTheBuffers) {
    TAVIMovieWriter writer;
    AVICOMPRESSOPTIONS options{};
    options.fccHandler = kHandlerRunLength;
    options.dwQuality = 5000;
    options.cbFormat = 3;
    options.cbParms = 2;
    // The first three bytes are the format and the last two the parameters, giving a block of 44 +
    // 3 + 2 = 49 bytes.
    writer.SetOptions(*OptionsBlock(options, {1, 2, 3, 4, 5}, kStoredCompressOptionsSize + 5));
    std::unique_ptr<TDataBlock> block(writer.GetOptions());
    ASSERT_EQ(block->GetSize(), int32_t(kStoredCompressOptionsSize) + 5);
    const uint8_t* bytes = block->GetBytes();
    // Both start at 1, so the zeros expected below can only have come from the block. The stored
    // pointers take 4 bytes each, at offsets 24 and 32, and mean nothing outside the process, so
    // they are written as null.
    uint32_t formatPointer = 1;
    uint32_t parameterPointer = 1;
    std::memcpy(&formatPointer, bytes + 24, 4);
    std::memcpy(&parameterPointer, bytes + 32, 4);
    EXPECT_EQ(formatPointer, 0u);
    EXPECT_EQ(parameterPointer, 0u);
    EXPECT_EQ(std::vector<uint8_t>(bytes + 44, bytes + 49), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    const AVICOMPRESSOPTIONS& taken = writer.GetCompressOptions();
    EXPECT_EQ(taken.fccHandler, kHandlerRunLength);
    EXPECT_EQ(taken.dwQuality, 5000u);
    // The writer keeps a format buffer of its own and does not point into the block it handed out.
    EXPECT_NE(taken.lpFormat, bytes + 44);
}

TEST_F(AVIMovieWriterTest, BlocksThatCannotHoldWhatTheyNameAreRefused) {
    struct Case {
        DWORD formatSize, parameterSize;
        int32_t blockSize;
    };
    // The record takes 44 bytes. The second row needs 44 + 4 + 4 = 52 but has 50. In the third, 44
    // + 0xFFFFFFFF wraps to 43 in 32 bits and would seem to fit into 60, so the sizes must not be
    // added in 32 bits. In the last, the cut at byte 30 leaves the low half of the format size at
    // offset 28, which still reads as 8.
    const Case refused[] = {
        {1, 0, 44},  // a format beyond the record
        {4, 4, 50},  // buffers reaching past the block
        {0, 0xFFFFFFFF, 60},
        {8, 0, 30},  // a short record that still names a format
    };
    TAVIMovieWriter writer;
    writer.SetOptions(*RunLengthOptions());
    for (const Case& c : refused) {
        SCOPED_TRACE(c.blockSize);
        AVICOMPRESSOPTIONS options{};
        options.fccHandler = kHandlerDIB;
        options.cbFormat = c.formatSize;
        options.cbParms = c.parameterSize;
        auto block = OptionsBlock(options, std::vector<uint8_t>(16, 7), c.blockSize);
        EXPECT_EQ(RaisedCode([&] { writer.SetOptions(*block); }), kFailGeneral);
        // A refused block changes nothing: the run-length options set before the loop must survive
        // each of the four attempts.
        EXPECT_EQ(writer.GetCompressOptions().fccHandler, kHandlerRunLength);
        EXPECT_EQ(writer.GetCompressOptions().cbParms, kRunLengthStateSize);
    }
}

TEST_F(AVIMovieWriterTest, ShortRecordReadsBackWithoutBuffers) {
    AVICOMPRESSOPTIONS options{};
    options.fccHandler = kHandlerRunLength;
    options.dwQuality = 4200;
    // 24 bytes end just before the format pointer. The handler and quality are there, and the
    // fields past the end read as zero.
    auto block = OptionsBlock(options, {}, 24);
    TAVIMovieWriter writer;
    writer.SetOptions(*block);
    const AVICOMPRESSOPTIONS& taken = writer.GetCompressOptions();
    EXPECT_EQ(taken.fccHandler, kHandlerRunLength);
    EXPECT_EQ(taken.dwQuality, 4200u);
    EXPECT_EQ(taken.cbFormat, 0u);
    EXPECT_EQ(taken.cbParms, 0u);
    EXPECT_EQ(taken.lpParms, nullptr);
}

TEST_F(AVIMovieWriterTest, CloneOwnsItsCopiesOfTheBuffers) {
    auto first = std::make_unique<TAVIMovieWriter>();
    {
        auto block = RunLengthOptions();
        first->SetOptions(*block);
    }
    std::unique_ptr<TMovieWriter> clone(first->Clone());
    // Kept only for comparing addresses; it is not followed after the first writer is gone. Both
    // writers were alive together, so equal addresses would mean a shared buffer.
    const void* firstParameters = first->GetCompressOptions().lpParms;
    first.reset();
    auto& copy = static_cast<TAVIMovieWriter&>(*clone);
    EXPECT_NE(copy.GetCompressOptions().lpParms, firstParameters);
    // GetOptions passes ownership of the block to the caller.
    std::unique_ptr<TDataBlock> block(copy.GetOptions());
    ASSERT_EQ(block->GetSize(), int32_t(kStoredCompressOptionsSize + kRunLengthStateSize));
    EXPECT_EQ(std::memcmp(block->GetBytes() + 44, &kHandlerRunLength, 4), 0);
    Write(copy, 1, 2, false, true);
    ExpectMovieOf(2);
}

TEST_F(AVIMovieWriterTest, OptionsDialogPreviewsADummyFileAndTakesTheChoice) {
    TAVIMovieWriter writer;
    writer.SetOptions(*RunLengthOptions());
    // A cancelled dialog returns false and leaves the options as they were.
    QueueCompressionDialogAnswer({true});
    EXPECT_FALSE(writer.ChooseOptions(3, 8));
    EXPECT_EQ(writer.GetCompressOptions().fccHandler, kHandlerRunLength);
    EXPECT_EQ(GetLastCompressionDialogRequest().flags, 3u);
    EXPECT_EQ(GetLastCompressionDialogRequest().streamCount, 1);

    QueueCompressionDialogAnswer({false, kHandlerDIB, 60});
    EXPECT_TRUE(writer.ChooseOptions(3, 8));
    EXPECT_EQ(writer.GetCompressOptions().fccHandler, kHandlerDIB);
    // The dialog's quality of 60 is stored times 100, as 6000.
    EXPECT_EQ(writer.GetCompressOptions().dwQuality, 6000u);
    QueueCompressionDialogAnswer({false, kHandlerRunLength, 100});
    EXPECT_TRUE(writer.ChooseOptions(3, 8));
    Write(writer, 1, 2, false, true);
    ExpectMovieOf(2);

    RString255 folder;
    ASSERT_TRUE(GetFirstFixedDriveTempFolder(folder));
    RString255 dummy(folder);
    dummy.Append(RString255("dummy.avi"));
    // The preview file in the temporary folder must be gone once the dialogs are over.
    EXPECT_EQ(GetFileAttributesA(dummy.GetBuffer()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
