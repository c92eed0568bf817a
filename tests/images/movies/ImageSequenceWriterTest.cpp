/*
 * Checks the writer that saves a movie as numbered BMP files, covering naming, number limits, file
 * replacement, the save dialog's file check, the options dialog and cloning. The fixture gives a
 * test its own clone, and the tests set a frame count and a first number, the latter through a
 * small byte block. Begin, WriteColour and End then run the writing pass in that order. Count and
 * first number together decide the file names, so several tests set both before they look at
 * paths.
 */
#include <string>

#include "foundation/failure/Failure.h"
#include "framework/fields/REditNumber.h"
#include "images/movies/DataBlock.h"
#include "images/movies/SeqMovieOptionsDialog.h"
#include "tests/images/movies/ImageSequenceTestSupport.h"

namespace image_sequence_test {
namespace {

// Gives 0 when the body ends without a failure, so a comparison with kFailGeneral also catches a
// refusal that did not happen.
int16_t FailureCode(const std::function<void()>& body) {
    std::optional<CaughtFailure> failure = CatchFailure(body);
    return failure ? failure->code : int16_t{0};
}

// A block whose first four bytes hold the number, little-endian.
std::unique_ptr<TDataBlock> FirstNumberBlock(uint32_t first, int32_t size = 4) {
    auto block = std::make_unique<TDataBlock>();
    block->Allocate(size);
    // The bytes repeat after four, so 0x01020304 in a block of 8 is 04 03 02 01 04 03 02 01. A
    // size of 3 drops the high byte.
    for (int i = 0; i < size; ++i) block->GetBytes()[i] = static_cast<uint8_t>(first >> (8 * (i % 4)));
    return block;
}

std::string FramePath(TImageSequenceWriter& writer, int32_t frame) {
    RString255 path;
    writer.GetFramePath(path, frame);
    return path.GetBuffer();
}

class ImageSequenceWriterTest : public ImageSequenceTest {
protected:
    void SetUp() override {
        ImageSequenceTest::SetUp();
        // Settings changed by a test stay with this clone and do not reach the writer it was made
        // from.
        writer_.reset(static_cast<TImageSequenceWriter*>(Writer().Clone()));
    }
    void TearDown() override {
        writer_.reset();
        // The runner outlives the fixture, so without this a later test would still get
        // AnswerDialog.
        SetSeqOptionsDialogRunner(nullptr);
        ImageSequenceTest::TearDown();
    }
    void Begin(const std::string& name) {
        // The 4 x 3 size has to match the image that WriteColour builds.
        writer_->Begin(RString255(Win(name).c_str()), 4, 3, 10, false);
    }
    void WriteColour(int32_t frame, uint32_t colour) {
        TImage image;
        image.Setup(application_->GetTileCache(), 4, 3, RGB16{}, 32, 1);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 4; ++x) {
                image.MoveCursor(x, y);
                image.WritePixel32(colour);
            }
        writer_->WriteFrame(image, frame);
    }

    std::unique_ptr<TImageSequenceWriter> writer_;
};

TEST_F(ImageSequenceWriterTest, FramesAreNamedFromTheFirstNumberPaddedToTheLast) {
    struct Case {
        int32_t count;
        uint32_t first;
        int32_t frame;
        const char* name;
    };
    // The last number is first + count - 1 and its digits set the width: 9999 frames from 1 end at
    // 9999, hence 0001, while 3 frames from 1 end at 3 and need no padding.
    const Case cases[] = {
        {9999, 1, 1, "name0001.bmp"},   {20, 1000, 1, "name1000.bmp"},
        {20, 1000, 20, "name1019.bmp"}, {10, 40000, 1, "name40000.bmp"},
        {10, 40000, 10, "name40009.bmp"}, {3, 1, 2, "name2.bmp"},
    };
    // A path of another extension names files of the format's.
    Begin("name.png");
    // Ending at once leaves the path in place and lets the frame count change again, which is
    // refused while writing.
    writer_->End(true);
    for (const Case& c : cases) {
        writer_->SetFrameCount(c.count);
        writer_->SetOptions(*FirstNumberBlock(c.first));
        EXPECT_EQ(FramePath(*writer_, c.frame), Win(c.name)) << c.name;
    }
}

TEST_F(ImageSequenceWriterTest, NumbersBeyondTheirLimitsAreRefusedAndChangeNothing) {
    writer_->SetFrameCount(100);
    writer_->SetOptions(*FirstNumberBlock(5));
    // With first number 5, the sum 5 + 99999995 reaches 100000000 and is refused. Further down
    // 99999901 fails in the same way against the count of 100.
    EXPECT_EQ(FailureCode([&] { writer_->SetFrameCount(99999995); }), kFailGeneral);
    EXPECT_EQ(FailureCode([&] { writer_->SetFrameCount(-1); }), kFailGeneral);
    EXPECT_EQ(FailureCode([&] { writer_->SetOptions(*FirstNumberBlock(99999901)); }), kFailGeneral);
    EXPECT_EQ(FailureCode([&] { writer_->SetOptions(*FirstNumberBlock(0x80000000u)); }),
              kFailGeneral);
    // Three bytes are too few to hold the number.
    EXPECT_EQ(FailureCode([&] { writer_->SetOptions(*FirstNumberBlock(7, 3)); }), kFailGeneral);
    Begin("w.bmp");
    EXPECT_EQ(FailureCode([&] { writer_->SetFrameCount(10); }), kFailGeneral);
    writer_->End(true);
    EXPECT_EQ(writer_->GetFrameCount(), 100);
    EXPECT_EQ(writer_->GetFirstNumber(), 5);
    // The block is the first number, little-endian; a longer block's first four count.
    std::unique_ptr<TDataBlock> options(writer_->GetOptions());
    ASSERT_EQ(options->GetSize(), 4);
    EXPECT_EQ(std::vector<uint8_t>(options->GetBytes(), options->GetBytes() + 4),
              (std::vector<uint8_t>{5, 0, 0, 0}));
    writer_->SetOptions(*FirstNumberBlock(0x01020304, 8));
    EXPECT_EQ(writer_->GetFirstNumber(), 0x01020304);
}

TEST_F(ImageSequenceWriterTest, EachFrameReplacesItsFileWhole) {
    WriteFile("out2.bmp", {9, 9, 9});
    const std::set<std::string> before = FilesInFolder();
    writer_->SetFrameCount(3);
    Begin("out.bmp");
    EXPECT_TRUE(writer_->IsWriting());
    for (int32_t frame = 1; frame <= 3; ++frame) WriteColour(frame, FrameColour(frame));
    writer_->End(true);
    EXPECT_FALSE(writer_->IsWriting());
    for (int32_t frame = 1; frame <= 3; ++frame)
        EXPECT_EQ(ColourOfFile("out" + std::to_string(frame) + ".bmp"), FrameColour(frame));
    // out2.bmp is already in the earlier listing, so just two names are added; a leftover
    // temporary file would break the equality.
    std::set<std::string> expected = before;
    expected.insert({"out1.bmp", "out3.bmp"});
    EXPECT_EQ(FilesInFolder(), expected);
}

TEST_F(ImageSequenceWriterTest, TheSaveDialogTestLooksAtTheFilesToBeWritten) {
    const RString255 path(Win("t.bmp").c_str());
    writer_->SetFrameCount(3);
    EXPECT_FALSE(writer_->CheckTargetFiles(2, path));
    // Three frames from 1 are t1 to t3, so a file at the last name is enough for a true answer.
    WriteFile("t3.bmp", {1});
    EXPECT_TRUE(writer_->CheckTargetFiles(2, path));
    // From 100 frames on only the first file counts.
    writer_->SetFrameCount(250);
    // With 250 frames the first name is t001.bmp, so the existing t3.bmp no longer matters.
    EXPECT_FALSE(writer_->CheckTargetFiles(2, path));
    WriteFile("t001.bmp", {1});
    EXPECT_TRUE(writer_->CheckTargetFiles(2, path));
    // Confirming empties nothing; other requests answer true.
    EXPECT_TRUE(writer_->CheckTargetFiles(3, path));
    EXPECT_EQ(ReadFile("t001.bmp"), (std::vector<uint8_t>{1}));
    EXPECT_TRUE(writer_->CheckTargetFiles(1, path));
}

uint32_t gAnswer = 0;
int32_t gTypedNumber = 0;
int32_t gShownNumber = 0;

uint32_t AnswerDialog(TSeqMovieOptionsDialog& dialog) {
    auto& field = *dynamic_cast<REditNumber*>(dialog.FindSubview(TSeqMovieOptionsDialog::kNumberField));
    // Read before it is overwritten, to show which number the dialog was opened with.
    gShownNumber = field.GetNumber();
    field.SetNumber(gTypedNumber, false);
    return gAnswer;
}

TEST_F(ImageSequenceWriterTest, TheOptionsDialogChoosesTheFirstNumber) {
    SetSeqOptionsDialogRunner(AnswerDialog);
    writer_->SetFrameCount(20);
    writer_->SetOptions(*FirstNumberBlock(7));
    gTypedNumber = 1000;
    // Cancel must drop the typed 1000 and keep 7.
    gAnswer = RStdDialog::kCancelItem;
    EXPECT_FALSE(writer_->ChooseOptions(3, 8));
    EXPECT_EQ(gShownNumber, 7);
    EXPECT_EQ(writer_->GetFirstNumber(), 7);
    gAnswer = RStdDialog::kOKItem;
    // The BMP format has no options of its own, so none count as chosen.
    EXPECT_FALSE(writer_->ChooseOptions(3, 8));
    EXPECT_EQ(writer_->GetFirstNumber(), 1000);
    // 99999990 plus the 20 frames passes the limit, so the failure comes out of ChooseOptions and
    // 1000 stays.
    gTypedNumber = 99999990;
    EXPECT_EQ(FailureCode([&] { writer_->ChooseOptions(3, 8); }), kFailGeneral);
    EXPECT_EQ(writer_->GetFirstNumber(), 1000);
}

TEST_F(ImageSequenceWriterTest, ClonesStartWithTheInitialNumbers) {
    writer_->SetFrameCount(20);
    writer_->SetOptions(*FirstNumberBlock(300));
    std::unique_ptr<TImageSequenceWriter> clone(
        static_cast<TImageSequenceWriter*>(writer_->Clone()));
    // Neither the count of 20 nor the first number 300 is carried over to the clone.
    EXPECT_EQ(clone->GetFrameCount(), TImageSequenceWriter::kDefaultFrameCount);
    EXPECT_EQ(clone->GetFirstNumber(), 1);
    EXPECT_EQ(clone->GetFileType().GetTypeCode(), kBmpSequence);
}

}  // namespace
}  // namespace image_sequence_test
