/*
 * Checks how TAVIMovie opens, reads, draws, saves and deletes AVI files, using small files
 * generated for each test whose pixels follow a formula. Make writes a file and returns its
 * Windows path, Open gives that path to a movie, and ExpectFrame compares what ReadFrame delivered
 * with the same formula. The movie numbers frames from 1 while the generated video counts from 0,
 * so FrameToTime(2) leads to generated frame 1. The fixture loads the video libraries before a
 * test and unloads them afterwards; the movies are locals of the test body, so they are gone by
 * then.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "foundation/memory/Memory.h"
#include "framework/views/RView.h"
#include "images/Image.h"
#include "images/avi/AVIMovie.h"
#include "images/avi/VideoLibraries.h"
#include "platform/files/Win32FileSpec.h"
#include "platform/palette/ScreenPalette.h"
#include "platform/ports/UIFonts.h"
#include "tests/support/framework/MemoryNativeWindow.h"
#include "tests/support/images/AviTestFiles.h"
#include "tests/support/images/ImageTestSupport.h"
#include "winsys/control/CompressionDialogScript.h"
#include "winsys/control/VideoLibraries.h"

namespace {

using test_support::AviFileWriter;
using test_support::AviPixel;
using test_support::AviVideo;

class AVIMovieTest : public test_support::ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        // Installing has to come before loading, which looks the libraries up. If the assertion
        // below fails, GoogleTest skips the test body but still runs TearDown.
        InstallVideoLibraries();
        ResetCompressionDialog();
        LoadVideoLibraries();
        ASSERT_TRUE(IsVideoSupportLoaded());
    }
    void TearDown() override {
        UnloadVideoLibraries();
        ImageTest::TearDown();
    }

    std::string Make(const std::string& name, const std::vector<AviVideo>& videos,
                     int32_t audioSamples = 0) {
        {
            // The inner scope destroys the writer before the path is returned, so no caller opens
            // a file that is still being written.
            AviFileWriter file(Path(name));
            for (const AviVideo& video : videos) file.AddVideo(video);
            // At 1000 samples a second the sample count is also the length in milliseconds: 500
            // samples play for 500 ms.
            if (audioSamples > 0) file.AddAudio(1000, audioSamples);
        }
        return Win(name);
    }
    // SetPath opens the file at once and raises kFailVideoLibrary for one it refuses. Tests of
    // refused files therefore call SetPath themselves inside RaisedCode instead of going through
    // here.
    static std::unique_ptr<TAVIMovie> Open(const std::string& path) {
        auto movie = std::make_unique<TAVIMovie>();
        movie->SetPath(RString255(path.c_str()));
        return movie;
    }
    std::string Bytes(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Every pixel of the image against frame f of the video.
    static void ExpectFrame(TTiledImage& image, const AviVideo& video, int32_t f) {
        // The size is asserted first so that the loops stay inside the image. A failed ASSERT
        // leaves only this helper; the calling test carries on.
        ASSERT_EQ(image.GetWidth(), video.width);
        ASSERT_EQ(image.GetHeight(), video.height);
        for (int32_t y = 0; y < video.height; ++y)
            for (int32_t x = 0; x < video.width; ++x) {
                ASSERT_TRUE(image.MoveCursorForRead(x, y));
                // An 8-bit image is compared by palette index. Deeper images are read as 32 bits,
                // and the mask drops the top byte, which is not part of the colour.
                const uint32_t pixel =
                    video.bits == 8 ? image.ReadPixel8() : image.ReadPixel32() & 0xFFFFFF;
                EXPECT_EQ(pixel, AviPixel(video, x, y, f)) << x << "," << y << " of frame " << f;
            }
    }
};

TEST_F(AVIMovieTest, TimesAndFrameNumbersFollowTheFileRate) {
    struct Case {
        DWORD rate, scale;
        int16_t frameRate;
        int32_t time, frameAtTime, frame, frameStart, endTime;
    };
    // The default video has 3 frames, so 15 frames a second end at 200 ms, and 30000/1001 end at
    // 100.1 ms, cut to 100. Frame starts are cut as well: frame 2 at 15 a second starts at 66.67
    // ms and gives 66. The whole-number rate turns 29.97 into 30 and 0.5 into 1. In the last row
    // 10 ms at 2000 a second is frame 21, far beyond the 3 frames, so TimeToFrame does not clamp
    // to the movie's length.
    const Case cases[] = {
        {15, 1, 15, 1000, 16, 2, 66, 200},
        {30000, 1001, 30, 1001, 31, 2, 33, 100},
        {1, 2, 1, 1999, 1, 2, 2000, 6000},
        {2000, 1, 2000, 10, 21, 4, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << "/" << c.scale);
        AviVideo video;
        video.rate = c.rate;
        video.scale = c.scale;
        auto movie = Open(Make("movie.avi", {video}));
        EXPECT_EQ(movie->GetFrameRate(), c.frameRate);
        EXPECT_EQ(movie->GetTimeScale(), 1000);
        EXPECT_EQ(movie->GetStartTime(), 0);
        EXPECT_EQ(movie->GetEndTime(), c.endTime);
        EXPECT_EQ(movie->GetWidth(), 4);
        EXPECT_EQ(movie->GetHeight(), 3);
        EXPECT_EQ(movie->GetDepth(), 24);
        EXPECT_EQ(movie->TimeToFrame(0), 1);
        EXPECT_EQ(movie->TimeToFrame(c.time), c.frameAtTime);
        EXPECT_EQ(movie->FrameToTime(c.frame), c.frameStart);
    }
}

TEST_F(AVIMovieTest, FileWithoutTimesOrWithTooManyStreamsDoesNotOpen) {
    AviVideo noRate;
    noRate.rate = 0;
    AviVideo noScale;
    noScale.scale = 0;
    AviVideo oneFrame;
    oneFrame.frames = 1;
    // One stream more than the limit: 26 are refused, while the 25 at the end of the test open.
    const std::vector<AviVideo> tooMany(26, oneFrame);
    for (const std::vector<AviVideo>& videos :
         {std::vector{noRate}, std::vector{noScale}, tooMany}) {
        const std::string path = Make("movie.avi", videos);
        auto movie = std::make_unique<TAVIMovie>();
        EXPECT_EQ(RaisedCode([&] { movie->SetPath(RString255(path.c_str())); }), kFailVideoLibrary);
        // After a refused open the movie must hold no streams, not a part of them.
        EXPECT_EQ(movie->GetStreamCount(), 0);
    }
    auto most = Open(Make("most.avi", std::vector<AviVideo>(25, oneFrame)));
    EXPECT_EQ(most->GetStreamCount(), 25);
}

TEST_F(AVIMovieTest, FramesLandInImagesOfTheirDepth) {
    struct Case {
        int16_t bits, imageDepth;
    };
    for (const Case c : {Case{8, 8}, Case{16, 32}, Case{24, 32}}) {
        SCOPED_TRACE(c.bits);
        AviVideo video;
        video.bits = c.bits;
        // Five pixels take 5, 10 or 15 bytes at these depths, while bitmap rows are padded to 8,
        // 12 and 16. Taking the row length without the padding would shift the rows after the
        // first.
        video.width = 5;
        auto movie = Open(Make("movie.avi", {video}));
        EXPECT_EQ(movie->GetDepth(), c.bits);
        TImage image;
        // One millisecond past the start of frame 2 still lies within that frame, which is
        // generated frame 1.
        movie->ReadFrame(image, movie->FrameToTime(2) + 1, true);
        EXPECT_EQ(image.GetDepth(), c.imageDepth);
        ExpectFrame(image, video, 1);
        // An image of the movie's size is written again, unallocated.
        movie->ReadFrame(image, 0, false);
        ExpectFrame(image, video, 0);
    }
}

// With no tile cache the image keeps each frame in a private cache of its own; a frame
// too large for one standard tile is read into the same image again and again.
TEST_F(AVIMovieTest, LargeFramesReadAgainIntoTheSameImage) {
    AviVideo video;
    video.width = 300;
    video.height = 200;
    auto movie = Open(Make("movie.avi", {video}));
    TImage image;
    // The order skips ahead and then steps back, so reading must not depend on the frame read
    // before.
    for (int32_t frame : {0, 2, 1}) {
        SCOPED_TRACE(frame);
        movie->ReadFrame(image, movie->FrameToTime(frame + 1), true);
        ExpectFrame(image, video, frame);
    }
}

TEST_F(AVIMovieTest, ColorTableComesFromEightBitFrames) {
    AviVideo video;
    video.bits = 8;
    auto movie = Open(Make("movie.avi", {video}));
    uint32_t* entries = nullptr;
    int16_t count = 0;
    movie->GetColorTable(&entries, &count);
    ASSERT_EQ(count, 256);
    for (int32_t i : {0, 1, 128, 255}) EXPECT_EQ(entries[i], test_support::AviColor(i)) << i;
    // The caller owns the table it receives and releases it with FreeMemory.
    FreeMemory(entries);

    auto deep = Open(Make("deep.avi", {AviVideo{}}));
    // The pointer still holds the address of the freed table here, so the null check below shows
    // that GetColorTable clears it when there is no palette.
    deep->GetColorTable(&entries, &count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(entries, nullptr);
}

// ReadFrame clamps where TimeToFrame does not. The end time is already one step past the last
// frame, yet it shows generated frame 2, as does a time 5 seconds later; a negative time shows
// frame 0.
TEST_F(AVIMovieTest, TimesAtAndAfterTheEndShowTheLastFrameAndBeforeTheStartTheFirst) {
    AviVideo video;
    auto movie = Open(Make("movie.avi", {video}));
    TImage image;
    for (int32_t time : {movie->GetEndTime(), movie->GetEndTime() + 5000}) {
        movie->ReadFrame(image, time, true);
        ExpectFrame(image, video, 2);
    }
    movie->ReadFrame(image, -500, true);
    ExpectFrame(image, video, 0);
}

TEST_F(AVIMovieTest, MovieWithoutAFrameToReadFails) {
    // A file with sound alone opens and takes its length from the audio. Only reading a frame
    // fails, and the same holds for a video stream with no frames.
    auto silent = Open(Make("sound.avi", {}, 500));
    EXPECT_NE(silent->GetMainAudioStream(), nullptr);
    EXPECT_EQ(silent->GetEndTime(), 500);
    TImage image;
    EXPECT_EQ(RaisedCode([&] { silent->ReadFrame(image, 0, true); }), kFailVideoLibrary);

    AviVideo empty;
    empty.frames = 0;
    auto blank = Open(Make("empty.avi", {empty}));
    EXPECT_EQ(RaisedCode([&] { blank->ReadFrame(image, 0, true); }), kFailVideoLibrary);
}

TEST_F(AVIMovieTest, SaveCopiesTheFileUntilOptionsAreChosen) {
    AviVideo video;
    auto movie = Open(Make("movie.avi", {video}, 300));
    RWinFileSpec copy;
    copy.SetPath(Win("copy.avi").c_str(), false);
    movie->SaveAs(copy, nullptr, false);
    EXPECT_EQ(Bytes("copy.avi"), Bytes("movie.avi"));

    // The first value of the queued answer cancels the dialog. A cancelled choice leaves the movie
    // copying its file byte for byte on save.
    QueueCompressionDialogAnswer({true});
    EXPECT_FALSE(movie->ChooseOptions());
    EXPECT_TRUE(movie->CopiesOnSave());
    EXPECT_EQ(GetLastCompressionDialogRequest().flags, 7u);
    EXPECT_EQ(GetLastCompressionDialogRequest().streamCount, 2);

    // Once a compressor is chosen, SaveAs writes the streams anew: the bytes differ, but both
    // streams are there and the run-length packing gives the last frame back exactly.
    QueueCompressionDialogAnswer({false, kHandlerRunLength, 100});
    EXPECT_TRUE(movie->ChooseOptions());
    EXPECT_FALSE(movie->CopiesOnSave());
    RWinFileSpec packed;
    packed.SetPath(Win("packed.avi").c_str(), false);
    movie->SaveAs(packed, nullptr, false);
    EXPECT_NE(Bytes("packed.avi"), Bytes("movie.avi"));
    auto reopened = Open(Win("packed.avi"));
    EXPECT_EQ(reopened->GetStreamCount(), 2);
    TImage image;
    reopened->ReadFrame(image, reopened->FrameToTime(3), true);
    ExpectFrame(image, video, 2);
}

// A root view in a memory window, as a window's content view is.
class WindowRoot final : public RView {
public:
    explicit WindowRoot(RNativeWindow* window) : window_(window) {}
    RNativeWindow* GetNativeWindow() override { return window_; }

private:
    // Not owned, so the window must outlive the view; the test declares the window first for that
    // reason.
    RNativeWindow* window_;
};

TEST_F(AVIMovieTest, DrawFrameStretchesTheFrameWithItsColoursOverTheView) {
    // Screen graphics and fonts are set up before the window and views exist and released in
    // reverse order, after the block has destroyed them.
    InitScreenGraphics();
    CreateUIFonts();
    AviVideo video;
    video.bits = 8;
    auto movie = Open(Make("movie.avi", {video}));
    {
        MemoryNativeWindow native(20, 16);
        WindowRoot root(&native);
        RView::InitFromValues(&root, nullptr, nullptr, {0, 0}, {16, 20}, 0, 0);
        auto* view = new RView;
        // Twice the frame's size, 3 pixels down and 5 across.
        RView::InitFromValues(view, nullptr, &root, {3, 5}, {6, 8}, 0, 0);
        movie->DrawFrame(*view, movie->FrameToTime(2));
        RView::ClearFocus();
        // Each frame pixel covers a 2 by 2 square. Window pixel (12, 8) is view pixel (7, 5) and
        // so frame pixel (3, 2), the last of the 4 by 3 frame. The frame holds palette indexes,
        // hence the lookup through AviColor.
        for (int32_t y = 0; y < 6; ++y)
            for (int32_t x = 0; x < 8; ++x)
                EXPECT_EQ(native.At(5 + x, 3 + y),
                          test_support::AviColor(int32_t(AviPixel(video, x / 2, y / 2, 1))))
                    << x << "," << y;
        // The view covers columns 5 to 12 and rows 3 to 8. These two pixels lie just left of it
        // and just past its lower right corner, and must stay white.
        EXPECT_EQ(native.At(4, 3), 0xFFFFFFu);
        EXPECT_EQ(native.At(13, 9), 0xFFFFFFu);
    }
    FreeUIFonts();
    FreeScreenGraphics();
}

TEST_F(AVIMovieTest, DeletingItsOwnFileClosesTheMovieFirst) {
    auto movie = Open(Make("movie.avi", {AviVideo{}}));
    // The path differs from the opened one in case, and the movie still has to recognise its own
    // file and let go of its streams before the file is deleted.
    movie->DeleteFiles(RString255(Win("MOVIE.AVI").c_str()));
    EXPECT_FALSE(std::ifstream(Path("movie.avi")).good());
    EXPECT_EQ(movie->GetStreamCount(), 0);
}

}  // namespace
