/*
 * Drives the movie player, its controller, the time dialog and the frame rate popup without a real
 * clock or real frames. TestMovie notes the times it is asked to draw, EventRecorder stands at the
 * root of the view tree and notes the events that reach it, and the tick hook returns gTick. A
 * playing test attaches a movie with SetMovie, presses a button, moves the clock with TickTo and
 * compares drawn times, controller state and events. SetMovie has to come before Controller,
 * because attaching a movie is what builds the controller.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/timers/Timer.h"
#include "foundation/utilities/UISettings.h"
#include "framework/dialogitems/RStaticText.h"
#include "framework/sliders/SliderUnit.h"
#include "framework/views/ViewServer.h"
#include "images/movies/FrameRatePopup.h"
#include "images/movies/MovieController.h"
#include "images/movies/MoviePlayer.h"
#include "images/movies/MovieReference.h"
#include "images/movies/MovieTimeDialog.h"
#include "images/movies/MovieViewsUnit.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/framework/ScriptedDialog.h"
#include "tests/support/images/ImageTestSupport.h"

namespace {

// Shared by all TestMovie objects, clones included, so SetUp empties it.
std::vector<int32_t> gDrawnTimes;
uint32_t gTick = 0;

// The clock hook is a plain function pointer, so the time it reports has to come from a global.
uint32_t TestTicks() {
    return gTick;
}

// Frames of 100 ms from the start time; it notes the time of every frame it draws. A new
// movie of the kind takes the kind's description.
class TestMovie final : public TMovieReference {
public:
    TestMovie(int16_t width, int16_t height, int16_t rate, int32_t start, int32_t end) {
        width_ = width;
        height_ = height;
        frameRate_ = rate;
        startTime_ = start;
        endTime_ = end;
        depth_ = 24;
    }
    TMovieReference* NewOfSameKind() override {
        return new TestMovie(width_, height_, frameRate_, startTime_, endTime_);
    }
    int32_t GetSaveProgressTotal() override { return 1; }
    void ReadFrame(TTiledImage&, int32_t, bool) override {}
    void DrawFrame(RView&, int32_t time) override { gDrawnTimes.push_back(time); }
    // Frames count from 1 and a time inside a frame gives that frame: from start 0, 450 is frame
    // 5. The end time 1000 of a ten-frame movie gives 11, one past the last.
    int32_t TimeToFrame(int32_t time) override { return (time - startTime_) / 100 + 1; }
    int32_t FrameToTime(int32_t frame) override { return startTime_ + (frame - 1) * 100; }
};

// The root of a code-built player: it notes the events that climb to it.
class EventRecorder : public RView {
public:
    // Nothing is passed on from here, so the list holds just what the views below let through.
    void* DoEvent(int32_t number, RObject* source, void*) override {
        events.push_back({number, source});
        return nullptr;
    }
    struct Event {
        int32_t number;
        RObject* source;
    };
    std::vector<Event> events;
};

constexpr uint32_t Code(const char (&text)[5]) {
    return FourCharCode(text);
}

class MoviePlayerTest : public test_support::ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        // The window system, drawers and control classes of dialogs, made and freed again.
        host_ = std::make_unique<test_support::ScriptedDialogHost>();
        InitSliderUnit();
        InitMovieViewsUnit();
        InitUISettings();
        gDrawnTimes.clear();
        // An arbitrary start; TickTo counts from the same 5000, so the two must change together.
        gTick = 5000;
        // Saved before it is replaced, so TearDown can give the process its own clock back.
        savedTicks_ = GetFoundationHooks().clock.currentTick;
        GetFoundationHooks().clock.currentTick = TestTicks;
    }
    void TearDown() override {
        // The views go first, while the host and the test clock are still there.
        root_.reset();
        host_.reset();
        GetFoundationHooks().clock.currentTick = savedTicks_;
        // Tests change threeDLook and growBox; setting up the settings again keeps that from
        // reaching the next test.
        InitUISettings();
        ImageTest::TearDown();
    }

    // A player of 326 x 400 under the recorder: the movie view inside a 300 x 400 view,
    // 26 rows left for the controller.
    TMoviePlayerView& MakePlayer() {
        // Replaces the tree of an earlier call, so a loop can ask for a new player per case.
        // player_ and movieView_ are plain pointers into the current tree.
        root_ = std::make_unique<EventRecorder>();
        RView::InitFromValues(root_.get(), nullptr, nullptr, {0, 0}, {326, 400}, 0, 0);
        player_ = new TMoviePlayerView;
        RView::InitFromValues(player_, nullptr, root_.get(), {0, 0}, {326, 400}, 0, 0);
        auto* middle = new RView;
        RView::InitFromValues(middle, nullptr, player_, {0, 0}, {300, 400}, 4, 4);
        movieView_ = new TMovieView;
        RView::InitFromValues(movieView_, nullptr, middle, {0, 0}, {10, 10}, 4, 4);
        // The identifier and the links between the views must be in place before FinishCreate, so
        // that the finished player has a movie view under the ID it defines.
        movieView_->SetIdentifier(TMoviePlayerView::kMovieViewID);
        player_->FinishCreate(nullptr);
        return *player_;
    }
    // Looked up anew on each call, since attaching another movie rebuilds the controller.
    TKVMovieControllerView& Controller() {
        auto* controller = dynamic_cast<TKVMovieControllerView*>(player_->GetController());
        EXPECT_NE(controller, nullptr);
        return *controller;
    }
    void Press(const char (&button)[5]) {
        TKVMovieControllerView& controller = Controller();
        // Sends the hit directly, with the button as source; the controller acts on the source,
        // and a hit with none is ignored.
        controller.DoEvent(TKVMovieControllerView::kButtonHitEvent,
                           controller.FindSubview(Code(button)), nullptr);
    }
    // Moves the clock in one jump and then runs what is due. A jump over several timer intervals
    // gives one step, not one per interval, which is how the tests imitate slow drawing.
    void TickTo(uint32_t ticksAfterStart) {
        gTick = 5000 + ticksAfterStart;
        RunDueTimers();
    }
    std::vector<int32_t> EventNumbers() const {
        std::vector<int32_t> numbers;
        for (const auto& event : root_->events) numbers.push_back(event.number);
        return numbers;
    }

    std::unique_ptr<EventRecorder> root_;
    TMoviePlayerView* player_ = nullptr;
    TMovieView* movieView_ = nullptr;
    uint32_t (*savedTicks_)() = nullptr;
    std::unique_ptr<test_support::ScriptedDialogHost> host_;
};

TEST_F(MoviePlayerTest, TheMovieViewZoomsByPowersOfTwoAndCentresInItsSpace) {
    // Rectangles are top, left, bottom, right in a space of 300 rows by 400 columns. For 100 x 80
    // the smaller ratio 3 drops to the power of two 2, giving 200 x 160, centred at left (400 -
    // 200) / 2 = 100 and top (300 - 160) / 2 = 70. Shrinking rounds the other way, up to the next
    // power of two, so that the movie still fits.
    const struct {
        int16_t width, height;
        bool margin;
        LongRect frame;
        const char* magnification;
    } cases[] = {
        {100, 80, false, {70, 100, 230, 300}, "2:1"},  // ratios 4 and 3
        {900, 500, false, {87, 87, 212, 312}, "1:4"},  // ceil(900 / 400) = 3, raised to 4
        {200, 150, false, {0, 0, 300, 400}, "2:1"},
        {200, 150, true, {75, 100, 225, 300}, "1:1"},   // 204 x 154 fits only once
        {400, 1200, false, {0, 150, 300, 250}, "1:4"},  // ceil(1200 / 300) = 4, by the height
        {300, 700, false, {62, 162, 237, 237}, "1:4"},  // ceil(700 / 300) = 3, raised to 4
        {0, 0, false, {150, 200, 150, 200}, "1:1"},     // unopened: nothing to show
    };
    for (const auto& c : cases) {
        // The 3-D look adds 4 to width and height when the zoom is chosen, yet the expected frame
        // is the bare movie size.
        GetUISettings().threeDLook = c.margin ? 1 : 0;
        TestMovie movie(c.width, c.height, 10, 0, 1000);
        TMoviePlayerView& player = MakePlayer();
        auto* text = new RStaticText;
        RStaticText::InitStaticText(text, root_.get(), {0, 0}, {20, 100}, 4, 4, -1, 0);
        // Connected before SetMovie, which chooses the zoom and so fills in the text.
        movieView_->SetMagnificationText(text, false);
        player.SetMovie(&movie, false, false);
        LongRect frame;
        movieView_->GetFrame(&frame);
        EXPECT_EQ(frame, c.frame) << c.width << " x " << c.height;
        RString255 shown;
        text->GetText(&shown);
        EXPECT_STREQ(shown.GetBuffer(), c.magnification) << c.width << " x " << c.height;
    }
}

TEST_F(MoviePlayerTest, AttachingBuildsTheControllerAcrossTheBottomAndAnotherMovieRebuildsIt) {
    TestMovie movie(100, 80, 10, 200, 1200);
    TMoviePlayerView& player = MakePlayer();
    // Set while there is no movie; the player keeps it and uses it once one is attached.
    player.SetCurrentTime(650);
    player.SetMovie(&movie, false, false);
    TMovieControllerBase* first = player.GetController();
    ASSERT_NE(first, nullptr);
    LongRect frame;
    first->GetFrame(&frame);
    // The bottom 26 of the player's 326 rows, over its full width.
    EXPECT_EQ(frame, (LongRect{300, 0, 326, 400}));
    EXPECT_EQ(player.GetTime(), 650);
    player.SetTime(-5);
    EXPECT_EQ(player.GetTime(), 200);  // kept within the movie

    player.SetMovie(&movie, false, false);
    EXPECT_EQ(player.GetController(), first);  // the same movie keeps its controller
    TestMovie other(100, 80, 10, 0, 500);
    // SetTime moved the movie to 200 but left the 650 from SetCurrentTime alone. Attaching starts
    // from 650, and the new end cuts it to 500.
    player.SetMovie(&other, false, false);
    EXPECT_NE(player.GetController(), nullptr);
    EXPECT_EQ(player.GetTime(), 500);  // the current time, kept within the new range
    EXPECT_EQ(player.GetController()->GetSuperview(), &player);
    EXPECT_EQ(RaisedCode([&] { player.SetMovie(nullptr, false, false); }), kFailNullObject);
}

TEST_F(MoviePlayerTest, FittingGivesTheWindowTheMovieSizeAndItsOwnMargins) {
    GetUISettings().threeDLook = 1;
    TestMovie movie(100, 80, 10, 0, 1000);
    auto window = std::make_unique<TMovieWindow>();
    RView::InitFromValues(window.get(), nullptr, nullptr, {0, 0}, {400, 500}, 4, 4);
    MakePlayer();
    root_.release()->RemoveSubview(player_);
    // The player has left its former superview before it is added to the window.
    window->AddSubview(player_);
    // The second argument asks for the window to be fitted, which the other tests leave off.
    player_->SetMovie(&movie, true, false);
    // The movie view was 10 x 10: the window keeps 390 and 490 around it.
    EXPECT_EQ(window->GetSize(), (LongPoint{84 + 390, 104 + 490}));
}

TEST_F(MoviePlayerTest, TheMovieWindowHasItsPatternAndAGrowBoxWhenTheSettingsAskForOne) {
    TMovieWindow window;
    RView::InitFromValues(&window, nullptr, nullptr, {0, 0}, {200, 300}, 4, 4);
    EXPECT_EQ(window.GetBackgroundPatternID(), 6011);
    ShortRect box;
    window.GetGrowBoxRect(&box);
    // A square of 15 at the lower right corner: 200 - 15 = 185 and 300 - 15 = 285.
    EXPECT_EQ(box, (ShortRect{185, 285, 200, 300}));
    GetUISettings().growBox = 0;
    window.GetGrowBoxRect(&box);
    // Without a grow box the rectangle is empty but still sits at the corner.
    EXPECT_EQ(box, (ShortRect{200, 300, 200, 300}));
}

TEST_F(MoviePlayerTest, TimerIntervalsFollowTheRateAndNeverVanish) {
    const struct {
        int32_t rate;
        uint32_t ticks;
    } cases[] = {{30, 2}, {6, 10}, {60, 1}, {100, 1}, {1, 60}, {0, 60}, {-3, 60}};
    for (const auto& c : cases)
        EXPECT_EQ(TKVMovieControllerView::TimerInterval(c.rate), c.ticks) << c.rate;
}

TEST_F(MoviePlayerTest, PlayingShowsTheFrameDueOnTheWallClockAndStopsAtTheEnd) {
    // A rate of 10 means a timer interval of 6 ticks, and a tick counts as 16 ms in the times
    // below.
    TestMovie movie(100, 80, 10, 0, 1000);
    MakePlayer().SetMovie(&movie, false, false);
    TKVMovieControllerView& controller = Controller();
    Press("PLAY");
    EXPECT_TRUE(controller.IsPlaying());
    TickTo(6);  // due after 6 ticks: the first step comes at 7 (112 ms)
    EXPECT_TRUE(gDrawnTimes.empty());
    TickTo(7);
    TickTo(40);  // slow drawing: frames between are skipped
    // Times come from the ticks since the start, not from the number of steps: 7 x 16 = 112 and 40
    // x 16 = 640.
    EXPECT_EQ(gDrawnTimes, (std::vector<int32_t>{112, 640}));
    EXPECT_EQ(controller.GetTime(), 640);
    TickTo(63);  // 1008 ms: past the end
    EXPECT_EQ(controller.GetTime(), 1000);
    EXPECT_FALSE(controller.IsPlaying());
    EXPECT_FALSE(controller.HasTimer());
    // The steps while playing send nothing to the root; one event follows when the movie stops at
    // its end.
    EXPECT_EQ(EventNumbers(), (std::vector<int32_t>{kMovieTimeChangedEvent}));
    EXPECT_EQ(root_->events[0].source, &controller);

    // From the end, playing starts again at the range start.
    Press("PLAY");
    // The jump back to 0 happens on the press itself, before the clock moves.
    EXPECT_EQ(controller.GetTime(), 0);
    EXPECT_EQ(controller.GetPlayFromTime(), 0);
    EXPECT_TRUE(controller.HasTimer());
}

TEST_F(MoviePlayerTest, LoopingWrapsToTheStartAndKeepsTheWallClockFromThere) {
    TestMovie movie(100, 80, 30, 0, 500);
    MakePlayer().SetMovie(&movie, false, false);
    TKVMovieControllerView& controller = Controller();
    // Setting the time from code neither draws nor sends an event, so both lists below hold just
    // what playing caused.
    controller.SetTime(300, true);
    Press("LOOP");
    EXPECT_TRUE(controller.Loops());
    TickTo(10);  // 160 ms
    EXPECT_EQ(controller.GetTime(), 460);
    TickTo(13);  // 208 ms of 200 remaining: wrap
    EXPECT_EQ(controller.GetTime(), 0);
    TickTo(20);  // 7 ticks after the wrap
    // The wrap makes tick 13 the new origin, so tick 20 is 7 x 16 = 112 and the 8 ms overshoot is
    // not carried over.
    EXPECT_EQ(controller.GetTime(), 112);
    EXPECT_EQ(gDrawnTimes, (std::vector<int32_t>{460, 0, 112}));
    EXPECT_TRUE(controller.IsPlaying());
    // A wrap is not an end, so nothing is announced.
    EXPECT_TRUE(root_->events.empty());
}

TEST_F(MoviePlayerTest, PressingPlayOrLoopWhilePlayingOnlyChangesTheLoopFlagAndStopEndsIt) {
    TestMovie movie(100, 80, 10, 0, 1000);
    MakePlayer().SetMovie(&movie, false, true);
    TKVMovieControllerView& controller = Controller();
    Press("PLAY");
    TickTo(10);
    Press("LOOP");
    EXPECT_TRUE(controller.Loops());
    // Still 0 and not 160: the second press did not begin a new pass.
    EXPECT_EQ(controller.GetPlayFromTime(), 0);
    Press("PLAY");
    EXPECT_FALSE(controller.Loops());
    TickTo(20);
    // 20 x 16 = 320, counted from the first press.
    EXPECT_EQ(controller.GetTime(), 320);  // the pass that began at tick 0 goes on

    Press("STOP");
    EXPECT_FALSE(controller.IsPlaying());
    EXPECT_FALSE(controller.HasTimer());
    TickTo(30);
    EXPECT_EQ(controller.GetTime(), 320);
    // Stopping by hand sends the same single event as reaching the end.
    ASSERT_EQ(EventNumbers(), (std::vector<int32_t>{kMovieTimeChangedEvent}));
    EXPECT_EQ(root_->events[0].source, &controller);

    // Hits from elsewhere are not the controller's to take.
    controller.DoEvent(TKVMovieControllerView::kButtonHitEvent, nullptr, nullptr);
    controller.DoEvent(kValueChangedEvent, root_.get(), nullptr);
    EXPECT_FALSE(controller.IsPlaying());
    // The two foreign events neither start playing nor climb on to the root.
    EXPECT_EQ(root_->events.size(), 1u);
}

TEST_F(MoviePlayerTest, TheSliderArrowsStepOneFrameAndTellTheMovieView) {
    TestMovie movie(100, 80, 10, 0, 1000);
    MakePlayer().SetMovie(&movie, false, true);
    TKVMovieControllerView& controller = Controller();
    auto* slider =
        dynamic_cast<TMovieTimeSlider*>(controller.FindSubview(TKVMovieControllerView::kSliderID));
    ASSERT_NE(slider, nullptr);
    controller.SetTime(450, true);
    slider->Nudge(true);
    // From 450, in frame 5, the step goes to frame 6, which starts at 500, and lands 1 ms inside
    // it. Stepping back gives 401 in the same way.
    EXPECT_EQ(controller.GetTime(), 501);
    slider->Nudge(false);
    EXPECT_EQ(controller.GetTime(), 401);
    controller.SetTime(950, true);
    slider->Nudge(true);
    EXPECT_EQ(controller.GetTime(), 1000);  // past the last frame: the end
    // Each step: 1972 for the step, then the slider's 1600 redraws and tells again.
    EXPECT_EQ(root_->events.size(), 6u);
    for (const auto& event : root_->events) {
        EXPECT_EQ(event.number, kMovieTimeChangedEvent);
        EXPECT_EQ(event.source, &controller);
    }
}

TEST_F(MoviePlayerTest, TheTimeDialogShowsAClonePickedAtTheTimeAndFollowsTheController) {
    TestMovie movie(100, 80, 10, 0, 1000);
    std::unique_ptr<RWindow> window(
        GetViewServer().CreateViewsByID(RMovieTimeDialog::kTemplateID, nullptr));
    auto* dialog = dynamic_cast<RMovieTimeDialog*>(window.get());
    ASSERT_NE(dialog, nullptr);
    // The dialog plays a clone of the movie, and the time of -50 is raised to the movie's start.
    dialog->Setup(movie, -50);
    TMoviePlayerView& player = *dialog->GetPlayer();
    ASSERT_NE(player.GetMovie(), nullptr);
    EXPECT_NE(player.GetMovie(), &movie);
    // The instance number tells the clone from the original, as their descriptions are the same.
    EXPECT_NE(player.GetMovie()->GetInstanceNumber(), movie.GetInstanceNumber());
    auto text = [&](const char(&id)[5]) {
        RString255 shown;
        static_cast<RStaticText*>(dialog->FindSubview(Code(id)))->GetText(&shown);
        return std::string(shown.GetBuffer());
    };
    EXPECT_EQ(text("ETIM"), "1");  // before the start: frame 1
    // The end time 1000 falls one past the ten frames.
    EXPECT_EQ(text("ENDT"), "11");
    EXPECT_EQ(text("MAGN"), "2:1");
    EXPECT_EQ(dialog->GetTime(), 0);

    player.GetController()->SetTime(450, true);
    // Setting the time from code sends no event, so the test hands the dialog the one it would get
    // from the controller.
    dialog->DoEvent(kMovieTimeChangedEvent, player.GetController(), nullptr);
    EXPECT_EQ(text("ETIM"), "5");
    EXPECT_EQ(dialog->GetTime(), 450);

    dialog->Setup(movie, 720);  // a second clone replaces the first
    EXPECT_EQ(text("ETIM"), "8");
    EXPECT_EQ(dialog->GetTime(), 720);
}

class FrameRatePopupTest : public MoviePlayerTest {
protected:
    void SetUp() override {
        MoviePlayerTest::SetUp();
        // Opened after the base SetUp, whose dataFile_ is linked behind it, and closed before the
        // base TearDown.
        file_ = OpenResourceFile(VELMORA_TEST_RESOURCES "/movies.rsrc");
        ASSERT_NE(file_, nullptr);
        file_->SetNextFile(dataFile_);  // the program's own rates behind the test's
    }
    void TearDown() override {
        CloseResourceFile(file_);
        MoviePlayerTest::TearDown();
    }
    // Makes the view tree from a template in the test's resource file; the caller owns the root.
    RView* Build(int16_t id) {
        return GetViewServer().CreateViewsFromFile(file_, nullptr, nullptr, id, {0, 0});
    }

    RResourceFile* file_ = nullptr;
};

TEST_F(FrameRatePopupTest, RatesAreChosenExactlyOrElseTheLastOneBelow) {
    std::unique_ptr<RView> root(Build(700));
    ASSERT_NE(root, nullptr);
    auto* popup = dynamic_cast<TFrameRatePopup*>(root->FindSubview(Code("RATE")));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetItemCount(), 4);
    RString255 text;
    popup->GetItemText(3, &text);
    EXPECT_STREQ(text.GetBuffer(), "24 fps");
    const struct {
        int16_t asked, item, rate;
    } cases[] = {{20, 2, 15}, {5, 1, 10}, {24, 3, 24}, {100, 4, 30}, {10, 1, 10}, {-1, 1, 10}};
    for (const auto& c : cases) {
        popup->SelectFramesPerSecond(c.asked, false);
        EXPECT_EQ(popup->GetCurrentItem(), c.item) << c.asked;
        EXPECT_EQ(popup->GetFramesPerSecond(), c.rate) << c.asked;
    }
    // The last case left item 1 selected. Choosing item 3 lets the check after the rebuild tell a
    // kept choice from a reset one.
    popup->SelectFramesPerSecond(24, false);
    {
        // The test's file is made current just for the rebuild, which reads the list again.
        CurrentResourceFileScope scope(file_);
        popup->RebuildItems();
    }
    EXPECT_EQ(popup->GetItemCount(), 4);
    EXPECT_EQ(popup->GetFramesPerSecond(), 24);  // the item number is kept
}

TEST_F(FrameRatePopupTest, TheProgramOffersItsRatesFromOneToSixty) {
    std::unique_ptr<RView> root(Build(703));
    auto* popup = dynamic_cast<TFrameRatePopup*>(root.get());
    ASSERT_NE(popup, nullptr);
    popup->SelectFramesPerSecond(1, false);
    EXPECT_EQ(popup->GetFramesPerSecond(), 1);
    popup->SelectFramesPerSecond(29, false);
    // No 29 is on offer, so the nearest rate below it, 25, is taken.
    EXPECT_EQ(popup->GetFramesPerSecond(), 25);
    popup->SelectFramesPerSecond(1000, false);
    EXPECT_EQ(popup->GetFramesPerSecond(), 60);
}

TEST_F(FrameRatePopupTest, AListCutShortOrMissingFails) {
    // The failure is raised while the views are being made, so Build does not return. A damaged
    // list and an absent one give different codes.
    EXPECT_EQ(RaisedCode([&] { Build(701); }), kFailGeneral);
    EXPECT_EQ(RaisedCode([&] { Build(702); }), kFailNullObject);
}

}  // namespace
