/*
 * Checks that the movie controller's Play and Stop buttons start and end the sound together with
 * the picture, and that playing goes on when the sound device cannot be opened. The fixture writes
 * a small AVI file, gives it to a movie and shows that in a player view, whose controller the
 * tests operate by sending button events. A recording sink stands in for the sound device, so the
 * tests can compare the bytes that were played.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/utilities/UISettings.h"
#include "framework/sliders/SliderUnit.h"
#include "images/avi/AVIMovie.h"
#include "images/avi/AVIMovieControllerView.h"
#include "images/avi/AVIUnit.h"
#include "images/avi/VideoLibraries.h"
#include "images/movies/MoviePlayer.h"
#include "images/movies/MovieViewsUnit.h"
#include "platform/toolbox/ShellWindows.h"
#include "tests/support/framework/ScriptedDialog.h"
#include "tests/support/images/AviTestFiles.h"
#include "tests/support/images/ImageTestSupport.h"
#include "winsys/api/WinUser.h"
#include "winsys/control/VideoLibraries.h"
#include "winsys/control/WaveOutControl.h"

namespace {

// A player showing an AVI movie of three frames at 15 frames per second with a second of
// sound at 1000 samples per second, each sample's byte being its number.
class AVIMovieControllerTest : public test_support::ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        // The window system, drawers and control classes of dialogs, made and freed again.
        host_ = std::make_unique<test_support::ScriptedDialogHost>();
        InitSliderUnit();
        InitMovieViewsUnit();
        InstallAVIMovies();
        InitUISettings();
        InstallVideoLibraries();
        // The record is global, so opens and bytes from an earlier test must be cleared before
        // counting.
        ClearWaveSinkRecord();
        LoadVideoLibraries();
        // The sound output reports to the program's frame window.
        WNDCLASSA frameClass{};
        frameClass.lpfnWndProc = DefWindowProcA;
        frameClass.lpszClassName = "SoundFrame";
        RegisterClassA(&frameClass);
        frame_ = CreateWindowExA(0, "SoundFrame", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
        SetShellWindows(frame_, nullptr);
        {
            // The writer's scope ends before the movie is given the path, so the movie does not
            // meet a file still being written.
            test_support::AviFileWriter file(Path("movie.avi"));
            file.AddVideo(test_support::AviVideo{});
            file.AddAudio(1000, 1000);
        }
        movie_ = std::make_unique<TAVIMovie>();
        movie_->SetPath(RString255(Win("movie.avi").c_str()));
        root_ = std::make_unique<RView>();
        RView::InitFromValues(root_.get(), nullptr, nullptr, {0, 0}, {326, 400}, 0, 0);
        // The player hangs under root_ and the movie view under the player, so neither is deleted
        // separately.
        player_ = new TMoviePlayerView;
        RView::InitFromValues(player_, nullptr, root_.get(), {0, 0}, {326, 400}, 0, 0);
        auto* movieView = new TMovieView;
        RView::InitFromValues(movieView, nullptr, player_, {0, 0}, {300, 400}, 4, 4);
        // The identifier is set before FinishCreate, so the view can already be found by it when
        // the player completes its set-up.
        movieView->SetIdentifier(TMoviePlayerView::kMovieViewID);
        player_->FinishCreate(nullptr);
        player_->SetMovie(movie_.get(), false, false);
    }
    // The views go before the movie they show. The frame is withdrawn as shell window before it is
    // destroyed, and its class is unregistered last, since Windows refuses that while a window of
    // the class exists.
    void TearDown() override {
        root_.reset();
        movie_.reset();
        // Undoes the failure that a test may have requested, so later tests can open the device.
        FailWaveOutOpens(0);
        UnloadVideoLibraries();
        SetShellWindows(nullptr, nullptr);
        DestroyWindow(frame_);
        UnregisterClassA("SoundFrame", nullptr);
        InitUISettings();
        host_.reset();
        ImageTest::TearDown();
    }
    TAVIMovieControllerView& Controller() {
        auto* controller = dynamic_cast<TAVIMovieControllerView*>(player_->GetController());
        EXPECT_NE(controller, nullptr);
        return *controller;
    }

    // Sends the hit event a click would cause, naming the button's view as the source.
    void Press(uint32_t button) {
        TAVIMovieControllerView& controller = Controller();
        controller.DoEvent(TKVMovieControllerView::kButtonHitEvent, controller.FindSubview(button),
                           nullptr);
    }

    HWND frame_ = nullptr;
    std::unique_ptr<test_support::ScriptedDialogHost> host_;
    std::unique_ptr<TAVIMovie> movie_;
    std::unique_ptr<RView> root_;
    TMoviePlayerView* player_ = nullptr;
};

TEST_F(AVIMovieControllerTest, PlayStartsTheSoundAtThePlayingTimeAndStopEndsIt) {
    TAVIMovieControllerView& controller = Controller();
    controller.SetTime(100, false);
    Press(TKVMovieControllerView::kPlayID);
    const WaveSinkRecord& sink = GetWaveSinkRecord();
    EXPECT_EQ(sink.opens, 1);
    ASSERT_FALSE(sink.written.empty());
    // Bytes hold sample numbers modulo 256, so the final sample 999 reads 231. The start is asked
    // of the controller rather than assumed to be 100.
    EXPECT_EQ(sink.written.front(), uint8_t(controller.GetPlayFromTime()));
    EXPECT_EQ(sink.written.back(), uint8_t(999));
    Press(TKVMovieControllerView::kStopID);
    EXPECT_FALSE(IsWaveOutOpen());
}

TEST_F(AVIMovieControllerTest, FailingDeviceLeavesThePictureSilent) {
    // Must come before Play, which is when the device is opened.
    FailWaveOutOpens(100);
    TAVIMovieControllerView& controller = Controller();
    Press(TKVMovieControllerView::kPlayID);
    EXPECT_TRUE(controller.IsPlaying());
    // A refused open is not counted and no bytes arrive, yet the controller still reports that it
    // is playing.
    EXPECT_EQ(GetWaveSinkRecord().opens, 0);
    EXPECT_TRUE(GetWaveSinkRecord().written.empty());
    Press(TKVMovieControllerView::kStopID);
    EXPECT_FALSE(controller.IsPlaying());
}

}  // namespace
