/*
 * Runs movie documents from opening a BMP sequence to saving it as another sequence. WriteFrames
 * puts numbered one-colour bitmaps in the test's folder, and OpenMovie builds a document over them
 * and keeps it for TearDown. A save takes two steps: SaveOptions with request 2 picks the writer
 * for a file type, then Save uses the path and type scripted in the application. The tests then
 * look at the folder, the document's movie and its player, also when a source frame has gone
 * missing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "foundation/failure/Failure.h"
#include "framework/dialogitems/RStaticText.h"
#include "foundation/memory/Memory.h"
#include "framework/documents/DocumentCodes.h"
#include "images/movies/DataBlock.h"
#include "images/movies/ImageSequenceMovie.h"
#include "images/movies/ImageSequenceUnit.h"
#include "images/movies/ImageSequenceWriter.h"
#include "images/movies/MovieDocument.h"
#include "images/movies/MoviePlayer.h"
#include "images/movies/MovieViewsUnit.h"
#include "images/movies/SeqMovieOptionsDialog.h"
#include "tests/images/documents/ImageDocumentTestSupport.h"
#include "tests/images/plugins/BmpTestFiles.h"

namespace {

constexpr uint32_t kBmpSequence = 0x424D5023;  // 'BMP#'
constexpr uint32_t kPngSequence = 0x504E4723;  // 'PNG#'

// The frame number goes into the red byte, so a pixel tells which frame it came from: frame 20
// gives 200, or 0xC83366. Past 25 the product wraps at 256.
uint32_t FrameColour(int32_t n) {
    return static_cast<uint32_t>(n * 10 & 0xFF) << 16 | 0x3366;
}

// Movie documents over BMP sequences in the test's folder, with the image application's
// frame window; document windows show unless a test hides them.
class MovieDocumentTest : public image_document_test::ImageDocumentTest {
protected:
    void SetUp() override {
        ImageDocumentTest::SetUp();
        InitMovieViewsUnit();
        InstallImageSequences();
        InstallMovieDocuments();
        application_->ScanPlugIns(application_->GetPreferences().plugInPath);
    }
    void TearDown() override {
        SetSeqOptionsDialogRunner(nullptr);
        for (TMovieDocument* document : movies_) {
            while (document->CountWindows() > 0) delete document->GetWindowAt(1);
            delete document;
        }
        movies_.clear();
        ImageDocumentTest::TearDown();
    }

    void WriteFrames(const std::string& prefix, int32_t first, int32_t last) {
        for (int32_t n = first; n <= last; ++n) {
            char digits[16];
            // Three digits with leading zeros, so 7 becomes clip007.bmp.
            std::snprintf(digits, sizeof digits, "%03d", n);
            WriteFile(prefix + digits + ".bmp",
                      image_document_test::BitmapBytes(4, 3, [n](int32_t, int32_t) {
                          return FrameColour(n);
                      }));
        }
    }
    TMovieDocument& OpenMovie(const std::string& name) {
        // The registered kind serves as a factory; the document gets a new movie reference of its
        // own.
        TMovieReference* kind = application_->FindMovieKindByType(kBmpSequence);
        auto* document = new TMovieDocument(Spec(name), kind->NewOfSameKind());
        // Listed before reading, so TearDown frees the document even if ReadDocument fails.
        movies_.push_back(document);
        document->ReadDocument(kBmpSequence, 0);
        document->Open(false);
        return *document;
    }
    std::set<std::string> Files() {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Path("")))
            if (entry.is_regular_file()) names.insert(entry.path().filename().string());
        return names;
    }
    static std::string TypeOfWriter(const TMovieDocument& document) {
        if (document.GetWriter() == nullptr) return "none";
        // The code is spelled from its top byte down, so 0x504E4723 reads "PNG#".
        const uint32_t code = document.GetWriter()->GetFileType().GetTypeCode();
        return std::string{static_cast<char>(code >> 24), static_cast<char>(code >> 16),
                           static_cast<char>(code >> 8), static_cast<char>(code)};
    }

    std::vector<TMovieDocument*> movies_;
};

TEST_F(MovieDocumentTest, TheWindowShowsTheMovieAndItsDescription) {
    WriteFrames("clip", 7, 12);
    TMovieDocument& document = OpenMovie("clip007.bmp");
    ASSERT_NE(document.GetPlayer(), nullptr);
    EXPECT_EQ(document.GetPlayer()->GetMovie(), document.GetMovie());
    RWindow* window = document.GetPlayer()->GetWindow();
    auto* end = dynamic_cast<RStaticText*>(window->FindSubview(FourCharCode("ENDT")));
    ASSERT_NE(end, nullptr);
    RString255 text;
    end->GetText(&text);
    // Files 7 to 12 are six frames, and the end time lies just after the last one, so it counts as
    // frame 7. The number is not taken from the file names.
    EXPECT_STREQ(text.GetBuffer(), "7");
    // While documents open for maps no window is made.
    application_->SetShowsDocumentWindows(false);
    TMovieDocument& hidden = OpenMovie("clip008.bmp");
    // Switched back on at once, since the setting belongs to the application and not to the
    // document.
    application_->SetShowsDocumentWindows(true);
    EXPECT_EQ(hidden.GetPlayer(), nullptr);
    EXPECT_EQ(hidden.CountWindows(), 0);
}

TEST_F(MovieDocumentTest, TheSaveDialogsTypeChoosesAndDropsTheWriter) {
    WriteFrames("clip", 1, 20);
    application_->SetShowsDocumentWindows(false);
    TMovieDocument& document = OpenMovie("clip001.bmp");
    const uint32_t kBmpExtension = document.GetMovie()->GetFileType().GetExtension(1);
    struct Step {
        uint32_t type;
        int32_t answer;
        const char* writer;
    };
    // The steps run on one document and their order matters: a step that answers 1 must leave the
    // writer of the step before it in place.
    const Step steps[] = {  // the movie's own extension drops the writer
        {kPngSequence, 0, "PNG#"},  {kAnyFileType, 1, "PNG#"},  {0x58595A20, 1, "PNG#"},
        {kBmpExtension, 0, "none"}, {kBmpSequence, 0, "BMP#"}, {kBmpExtension, 0, "none"},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(document.SaveOptions(2, kCommandSaveAs, nullptr, step.type), step.answer);
        EXPECT_EQ(TypeOfWriter(document), step.writer);
    }
    // A writer chosen by the dialog is told the movie's frame count.
    document.SaveOptions(2, kCommandSaveAs, nullptr, kPngSequence);
    EXPECT_EQ(static_cast<TImageSequenceWriter*>(document.GetWriter())->GetFrameCount(), 20);
}

TEST_F(MovieDocumentTest, TheOptionsButtonAsksTheWriterElseTheMovie) {
    WriteFrames("clip", 1, 2);
    application_->SetShowsDocumentWindows(false);
    TMovieDocument& document = OpenMovie("clip001.bmp");
    // A sequence movie has no options of its own.
    alerts_.clear();
    // With no writer chosen the request goes to the movie, which shows an alert and answers 1.
    EXPECT_EQ(document.SaveOptions(1, kCommandSaveAs, nullptr, 0), 1);
    EXPECT_EQ(alerts_, std::vector<int16_t>{6009});
    // Static because the runner is a lambda without captures. It is set to 0 again below, as the
    // initialiser runs just once per process.
    static int dialogs = 0;
    dialogs = 0;
    SetSeqOptionsDialogRunner([](TSeqMovieOptionsDialog&) {
        ++dialogs;
        return RStdDialog::kCancelItem;
    });
    document.SaveOptions(2, kCommandSaveAs, nullptr, kPngSequence);
    // Cleared again so that the check below sees alerts from the second options request alone.
    alerts_.clear();
    EXPECT_EQ(document.SaveOptions(1, kCommandSaveAs, nullptr, 0), 0);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(alerts_.empty());
}

TEST_F(MovieDocumentTest, SavingThroughAWriterWritesEveryFrameAndShowsTheResult) {
    WriteFrames("clip", 1, 20);
    TMovieDocument& document = OpenMovie("clip001.bmp");
    document.SaveOptions(2, kCommandSaveAs, nullptr, kPngSequence);
    std::unique_ptr<TDataBlock> options(document.GetWriter()->GetOptions());
    // The block holds the first number with its low byte first, so changing byte 0 turns 1 into 5
    // while the other bytes stay 0.
    options->GetBytes()[0] = 5;
    document.GetWriter()->SetOptions(*options);
    application_->saveChoice = Win("out.png");
    application_->saveType = kPngSequence;
    document.Save(kCommandSaveAs);
    // Twenty frames from 5 end at 24, so names have two digits: out05.png to out24.png.
    for (int n = 5; n <= 24; ++n) {
        const std::string name = (n < 10 ? "out0" : "out") + std::to_string(n) + ".png";
        EXPECT_TRUE(std::filesystem::exists(Path(name))) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(Path("out25.png")));
    // The document now shows the saved sequence.
    TMovieReference& movie = *document.GetMovie();
    RString255 path;
    movie.GetPath(path);
    EXPECT_EQ(std::string(path.GetBuffer()), Win("out05.png"));
    // Frames last 100 ms and the time follows the file number, so number 5 starts at 500 and 20
    // frames end at 2500.
    EXPECT_EQ(movie.GetStartTime(), 500);
    EXPECT_EQ(movie.GetEndTime(), 2500);
    EXPECT_EQ(document.GetPlayer()->GetMovie(), &movie);
    TImage frame;
    // The twentieth frame is out24.png, which must hold the colour of clip020.bmp.
    movie.ReadFrame(frame, movie.FrameStartTime(20), true);
    EXPECT_EQ(PixelAt(frame, 2, 1), FrameColour(20));
}

TEST_F(MovieDocumentTest, IndexedFramesAreWrittenWithTheirColourTable) {
    test_support::BmpFileSpec spec;
    spec.width = 2;
    spec.height = 1;
    spec.bits = 8;
    spec.palette = {{10, 20, 30}, {200, 100, 50}};
    // BMP rows are padded to a multiple of 4 bytes, so the two pixels 0 and 1 are followed by two
    // filler bytes.
    spec.pixels = {0, 1, 0, 0};
    WriteFile("ix001.bmp", test_support::MakeBmpFile(spec));
    WriteFile("ix002.bmp", test_support::MakeBmpFile(spec));
    application_->SetShowsDocumentWindows(false);
    TMovieDocument& document = OpenMovie("ix001.bmp");
    document.SaveOptions(2, kCommandSaveAs, nullptr, kBmpSequence);
    application_->saveChoice = Win("copy.bmp");
    application_->saveType = kBmpSequence;
    document.Save(kCommandSaveAs);
    TMovieReference& movie = *document.GetMovie();
    EXPECT_EQ(movie.GetDepth(), 8);
    // Two frames of 100 ms.
    EXPECT_EQ(movie.GetEndTime() - movie.GetStartTime(), 200);
    uint32_t* entries = nullptr;
    int16_t count = 0;
    movie.GetColorTable(&entries, &count);
    ASSERT_GE(count, 2);
    // The second palette colour, 200, 100, 50, packed as 0xC8, 0x64, 0x32.
    EXPECT_EQ(entries[1], 0xC86432u);
    // GetColorTable hands over a block that the caller has to free.
    FreeMemory(entries);
}

TEST_F(MovieDocumentTest, AFailingSaveKeepsTheOtherFilesAndLeavesNoNewOne) {
    WriteFrames("clip", 1, 3);
    application_->SetShowsDocumentWindows(false);
    TMovieDocument& document = OpenMovie("clip001.bmp");
    // Removed once the document is open, so the save gets through frame 1 and fails when it needs
    // frame 2.
    std::filesystem::remove(Path("clip002.bmp"));
    WriteFile("out2.bmp", {7, 7});
    WriteFile("out3.bmp", {8, 8});
    // Listed after the removal and after the two old targets are written, so it is the exact state
    // the save starts from.
    const std::set<std::string> before = Files();
    document.SaveOptions(2, kCommandSaveAs, nullptr, kBmpSequence);
    application_->saveChoice = Win("out.bmp");
    application_->saveType = kBmpSequence;
    EXPECT_TRUE(CatchFailure([&] { document.Save(kCommandSaveAs); }));
    EXPECT_EQ(ReadFile("out2.bmp"), (std::vector<uint8_t>{7, 7}));
    EXPECT_EQ(ReadFile("out3.bmp"), (std::vector<uint8_t>{8, 8}));
    std::set<std::string> expected = before;
    // The first frame was complete before the failure and stays; a half-written file of the second
    // would show up as an extra name.
    expected.insert("out1.bmp");
    EXPECT_EQ(Files(), expected);
    RString255 path;
    document.GetMovie()->GetPath(path);
    // After the failure the document still refers to the movie it was opened with.
    EXPECT_EQ(std::string(path.GetBuffer()), Win("clip001.bmp"));
}

}  // namespace
