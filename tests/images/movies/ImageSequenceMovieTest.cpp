/*
 * Checks movies made of numbered bitmap files, from finding the run of files to reading, saving
 * and deleting it. Tests write frames whose colour tells their number, open one file and then
 * compare colours or whole files. Times follow the file numbers at 100 units a frame, so the
 * number of the opened file decides where the movie starts. Saving is also checked for what it
 * leaves in the folder when it fails halfway.
 */
#include <set>
#include <string>

#include "foundation/failure/Failure.h"
#include "foundation/files/RFileSpec.h"
#include "images/movies/ImageSequenceMovie.h"
#include "tests/images/plugins/BmpTestFiles.h"
#include "tests/images/movies/ImageSequenceTestSupport.h"

namespace image_sequence_test {
namespace {

TEST_F(ImageSequenceTest, EveryReadingAndWritingFormatGivesOneKindAndOneWriter) {
    TImageSequenceMovie& kind = Kind();
    EXPECT_STREQ(kind.GetFileType().GetName().GetBuffer(), "BMP sequence");
    // The extension comes from the plug-in's own record, so the sequence has to accept the files
    // its format writes.
    EXPECT_TRUE(kind.GetFileType().HasExtension(Bmp().GetDefaultExtension()));
    EXPECT_TRUE(kind.IsConcreteKind());
    EXPECT_EQ(Writer().GetFileType().GetTypeCode(), kBmpSequence);
    EXPECT_TRUE(Writer().StoresColor());
    EXPECT_NE(application_->FindMovieKindByType(0x504E4723), nullptr);  // 'PNG#'
}

TEST_F(ImageSequenceTest, ANumberedRunFromTheOpenedFileIsTheMovie) {
    // Files 5 and 6 exist but come before the opened one and stay out of the movie. It starts at 7
    // * 100 and ends at (12 + 1) * 100, the end of the last frame.
    WriteFrames("clip", 5, 12);
    std::unique_ptr<TImageSequenceMovie> movie = Open("clip007.bmp");
    EXPECT_EQ(movie->GetStartTime(), 700);
    EXPECT_EQ(movie->GetEndTime(), 1300);
    EXPECT_EQ(movie->GetFrameRate(), 10);
    // The end time counts as one frame past the last: (1300 - 700) / 100 + 1 = 7.
    EXPECT_EQ(movie->FrameNumberAt(movie->GetEndTime()), 7);  // 6 frames, end exclusive
    EXPECT_EQ(movie->GetWidth(), 4);
    EXPECT_EQ(movie->GetHeight(), 3);
    EXPECT_EQ(movie->GetDepth(), 32);
    // Frame 1 is the opened file, frame 6 the last; the end time reads the last file.
    const std::pair<int32_t, int32_t> frames[] = {{1, 7}, {6, 12}};
    for (auto [frame, file] : frames) {
        TImage image;
        movie->ReadFrame(image, movie->FrameStartTime(frame), true);
        EXPECT_EQ(PixelAt(image, 3, 2), FrameColour(file)) << frame;
    }
    TImage last;
    movie->ReadFrame(last, movie->GetEndTime(), true);
    EXPECT_EQ(PixelAt(last, 0, 0), FrameColour(12));
    TImage before;
    // A time before the start reads the first file, as the end time reads the last.
    movie->ReadFrame(before, 0, true);
    EXPECT_EQ(PixelAt(before, 0, 0), FrameColour(7));
}

TEST_F(ImageSequenceTest, AnUnnumberedNameIsAMovieOfOnePicture) {
    WriteFile("title.bmp", image_document_test::BitmapBytes(
                               4, 3, [](int32_t, int32_t) { return FrameColour(9); }));
    std::unique_ptr<TImageSequenceMovie> movie = Open("title.bmp");
    EXPECT_TRUE(movie->IsUnnumbered());
    EXPECT_EQ(movie->GetStartTime(), 0);
    EXPECT_EQ(movie->GetEndTime(), 0);
    TImage image;
    // The movie has no length, so a time of 500 still gives its one picture.
    movie->ReadFrame(image, 500, true);
    EXPECT_EQ(PixelAt(image, 0, 0), FrameColour(9));
    // Saved, deleted and checked as its one file.
    std::unique_ptr<RFileSpec> target(NewFileSpec());
    target->SetPath(Win("copy.bmp").c_str(), false);
    // The target's name is used as it stands, with no number added.
    movie->SaveAs(*target, nullptr, true);
    EXPECT_EQ(ReadFile("copy.bmp"), ReadFile("title.bmp"));
    EXPECT_TRUE(movie->CheckTargetFiles(2, RString255(Win("copy.bmp").c_str())));
    movie->DeleteFiles(RString255(Win("copy.bmp").c_str()));
    EXPECT_FALSE(Exists("copy.bmp"));
}

TEST_F(ImageSequenceTest, FileNumbersStayWithinSixteenBits) {
    WriteFrames("big", 32766, 32767, 5);
    // The run ends after 32767 instead of going on to a number that does not fit.
    std::unique_ptr<TImageSequenceMovie> movie = Open("big32766.bmp");
    // The last number is 32767, so the end is 3276800, far beyond 16 bits although the file
    // numbers fit in them.
    EXPECT_EQ(movie->GetEndTime(), 32768 * 100);
    TImage image;
    movie->ReadFrame(image, movie->GetEndTime(), true);
    EXPECT_EQ(PixelAt(image, 0, 0), FrameColour(32767));
    // A name numbered above them is refused.
    WriteFrames("big", 32768, 32768, 5);
    std::optional<CaughtFailure> failure = CatchFailure([&] { Open("big32768.bmp"); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, kFailGeneral);
}

TEST_F(ImageSequenceTest, ReadingFailsForAMissingFileOrAnotherSize) {
    // The failure is already raised while the path is set, before a frame is asked for.
    std::optional<CaughtFailure> missing = CatchFailure([&] { Open("none001.bmp"); });
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->code, kFailFileNotFound);

    WriteFrames("clip", 1, 2);
    std::unique_ptr<TImageSequenceMovie> movie = Open("clip001.bmp");
    TImage other;
    other.Setup(application_->GetTileCache(), 5, 3, RGB16{}, 32, 1);
    // Passing false keeps the image as it was set up, so its size has to match the movie's 4 x 3.
    // The 5 x 3 image is refused, while the 4 x 3 one below receives file 2 at time 200.
    std::optional<CaughtFailure> size = CatchFailure([&] { movie->ReadFrame(other, 100, false); });
    ASSERT_TRUE(size);
    EXPECT_EQ(size->code, kFailGeneral);
    TImage same;
    same.Setup(application_->GetTileCache(), 4, 3, RGB16{}, 32, 1);
    movie->ReadFrame(same, 200, false);
    EXPECT_EQ(PixelAt(same, 1, 1), FrameColour(2));
}

TEST_F(ImageSequenceTest, AnIndexedSequenceKeepsItsColourTable) {
    test_support::BmpFileSpec spec;
    spec.width = 2;
    spec.height = 1;
    spec.bits = 8;
    spec.palette = {{10, 20, 30}, {200, 100, 50}};
    // One row of two indexes, then two bytes that pad it to four.
    spec.pixels = {0, 1, 0, 0};
    WriteFile("ix1.bmp", test_support::MakeBmpFile(spec));
    std::unique_ptr<TImageSequenceMovie> movie = Open("ix1.bmp");
    EXPECT_EQ(movie->GetDepth(), 8);
    uint32_t* entries = nullptr;
    int16_t count = 0;
    movie->GetColorTable(&entries, &count);
    // The table may be longer than the two colours given, so only a lower limit is checked.
    ASSERT_GE(count, 2);
    EXPECT_EQ(entries[0], 0x0A141Eu);
    EXPECT_EQ(entries[1], 0xC86432u);
    // The caller has to free the table it was handed.
    FreeMemory(entries);
}

TEST_F(ImageSequenceTest, SavingCopiesEveryFileToTheTargetsNumbers) {
    WriteFrames("clip", 3, 5);
    WriteFile("copy9.bmp", {1, 2, 3});  // a stale file of the target, not the movie's
    std::unique_ptr<TImageSequenceMovie> movie = Open("clip003.bmp");
    // The movie has the numbers 3 to 5, so copy9 does not count as a file in the way; copy4,
    // written next, does.
    EXPECT_FALSE(movie->CheckTargetFiles(2, RString255(Win("copy.bmp").c_str())));
    WriteFile("copy4.bmp", {1, 2, 3});
    EXPECT_TRUE(movie->CheckTargetFiles(2, RString255(Win("copy.bmp").c_str())));
    // Confirming the replacement empties nothing.
    EXPECT_TRUE(movie->CheckTargetFiles(3, RString255(Win("copy.bmp").c_str())));
    EXPECT_EQ(ReadFile("copy4.bmp"), (std::vector<uint8_t>{1, 2, 3}));

    std::unique_ptr<RFileSpec> target(NewFileSpec());
    target->SetPath(Win("copy.bmp").c_str(), false);
    movie->SaveAs(*target, nullptr, true);
    // Saving changes the target to name the first file written. The source numbers are kept but
    // not their padding, since "copy.bmp" has no digits to set a width: clip003 becomes copy3.
    RString255 named;
    target->GetPath(named);
    EXPECT_EQ(std::string(named.GetBuffer()), Win("copy3.bmp"));
    for (int n = 3; n <= 5; ++n)
        EXPECT_EQ(ReadFile("copy" + std::to_string(n) + ".bmp"),
                  ReadFile("clip00" + std::to_string(n) + ".bmp"));
    EXPECT_EQ(ReadFile("copy9.bmp"), (std::vector<uint8_t>{1, 2, 3}));

    // Given the target's plain name, the movie removes the files with its own numbers there and
    // spares copy9.
    movie->DeleteFiles(RString255(Win("copy.bmp").c_str()));
    for (int n = 3; n <= 5; ++n) EXPECT_FALSE(Exists("copy" + std::to_string(n) + ".bmp"));
    EXPECT_TRUE(Exists("copy9.bmp"));
}

TEST_F(ImageSequenceTest, AFailingSaveLeavesTheTargetsFileAndNoNewOne) {
    WriteFrames("clip", 1, 2);
    std::unique_ptr<TImageSequenceMovie> movie = Open("clip001.bmp");
    // Removed after opening, so the movie still counts two files and the save fails on the second,
    // when the first is already copied.
    std::filesystem::remove(Path("clip002.bmp"));
    WriteFile("copy002.bmp", {7, 7});
    // Taken after the removal and the stale file, so it holds just what is there when the save
    // begins.
    const std::set<std::string> before = FilesInFolder();
    std::unique_ptr<RFileSpec> target(NewFileSpec());
    target->SetPath(Win("copy001.bmp").c_str(), false);
    std::optional<CaughtFailure> failure =
        CatchFailure([&] { movie->SaveAs(*target, nullptr, true); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(ReadFile("copy002.bmp"), (std::vector<uint8_t>{7, 7}));
    std::set<std::string> expected = before;
    // The finished first copy stays. The listing includes hidden files, so a temporary file left
    // by the failed copy would show here.
    expected.insert("copy001.bmp");
    EXPECT_EQ(FilesInFolder(), expected);
}

}  // namespace
}  // namespace image_sequence_test
