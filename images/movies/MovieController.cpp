/*
 * Plays a movie by the clock and keeps its slider and picture in step. The slider holds the
 * current time; Play notes that time and the tick, a timer calls Step, and Step turns the ticks
 * elapsed into a time for both slider and movie view. Buttons and slider changes arrive through
 * DoEvent. FinishCreate must have found the slider before a range or time is set, and
 * AttachToMovie gives the range that playing runs through.
 */
#include "images/movies/MovieController.h"

#include <algorithm>

#include "foundation/failure/Failure.h"
#include "foundation/timers/Ticks.h"
#include "foundation/timers/Timer.h"
#include "framework/drawing/PortSaver.h"
#include "images/movies/MoviePlayer.h"
#include "images/movies/MovieReference.h"

namespace {

constexpr uint32_t kTicksPerSecond = 60;

int32_t ClampToLong(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// A source that is no view gives 0, which matches none of the button identifiers, so its hit has
// no effect.
uint32_t IdentifierOf(RObject* source) {
    auto* view = dynamic_cast<RView*>(source);
    return view != nullptr ? view->GetViewIdentifier() : 0;
}

// Clears the drawing flag however the drawing ends.
class DrawingFlag {
public:
    explicit DrawingFlag(uint8_t& flag) : flag_(flag) { flag_ = 1; }
    ~DrawingFlag() { flag_ = 0; }
    DrawingFlag(const DrawingFlag&) = delete;
    DrawingFlag& operator=(const DrawingFlag&) = delete;

private:
    uint8_t& flag_;
};

}  // namespace

TMoviePlayerView* TMovieControllerBase::GetPlayer() {
    // Only the direct superview is looked at, so the answer is also null when the controller sits
    // inside some other view.
    return dynamic_cast<TMoviePlayerView*>(GetSuperview());
}

TKVMovieControllerView::~TKVMovieControllerView() {
    // The timer holds a bare pointer to this view and would call Step on a deleted object if it
    // outlived it.
    EndTimer();
}

void TKVMovieControllerView::FinishCreate(RDocument* document) {
    TMovieControllerBase::FinishCreate(document);
    auto* slider = FailIfNull(dynamic_cast<TMovieTimeSlider*>(FindSubview(kSliderID)));
    slider->SetController(this);
    slider_ = slider;
}

void TKVMovieControllerView::AttachToMovie(bool notify) {
    TMovieControllerBase::AttachToMovie(notify);
    TMoviePlayerView* player = FailIfNull(GetPlayer());
    TMovieReference* movie = FailIfNull(player->GetMovie());
    // The range goes first, so that the slider has this movie's bounds before it takes the time.
    SetRange(movie->GetStartTime(), movie->GetEndTime());
    SetTime(player->GetCurrentTime(), true);
}

void TKVMovieControllerView::ShowCurrentFrame() {
    TMoviePlayerView* player = GetPlayer();
    if (player == nullptr || player->GetMovie() == nullptr) return;
    player->GetMovie()->DrawFrame(*player->GetMovieView(), GetTime());
}

void TKVMovieControllerView::SetRange(int32_t start, int32_t end) {
    slider_->SetRange(start, end);
    rangeStart_ = start;
    rangeEnd_ = end;
}

void TKVMovieControllerView::SetTime(int32_t time, bool) {
    slider_->SetValue(time, true);
}

int32_t TKVMovieControllerView::GetTime() {
    return slider_->GetValue();
}

void* TKVMovieControllerView::DoEvent(int32_t number, RObject* source, void* data) {
    if (number == kButtonHitEvent) {
        const uint32_t identifier = IdentifierOf(source);
        if (identifier == kLoopID || identifier == kPlayID) {
            loop_ = identifier == kLoopID ? 1 : 0;
            // While playing, either button changes only the loop flag: Loop makes the running pass
            // repeat at its end, and Play lets a looping pass run out.
            if (playing_ == 0) {
                playing_ = 1;
                Play();
            }
        } else if (identifier == kStopID) {
            loop_ = 0;
            playing_ = 0;
            // The timer is ended before Notify, and the slider keeps the time at which playing
            // stopped.
            Stop();
            Notify();
        }
        return nullptr;
    }
    if (number == kValueChangedEvent || number == kValueChangingEvent) {
        if (source != nullptr && source == slider_) {
            TMoviePlayerView* player = FailIfNull(GetPlayer());
            {
                PortSaver saver;
                player->GetMovieView()->Redraw();
            }
            Notify();
        }
        return nullptr;
    }
    return TMovieControllerBase::DoEvent(number, source, data);
}

void TKVMovieControllerView::Notify() {
    if (!Notifies()) return;
    TMoviePlayerView* player = FailIfNull(GetPlayer());
    player->GetMovieView()->DoEvent(kMovieTimeChangedEvent, this, nullptr);
}

uint32_t TKVMovieControllerView::TimerInterval(int32_t framesPerSecond) {
    const uint32_t rate = static_cast<uint32_t>(std::max<int32_t>(framesPerSecond, 1));
    // Integer division rounds the interval down: 25 frames a second gives 2 ticks, or 30 steps a
    // second. The speed is unaffected, since Step takes its time from the clock.
    return std::max<uint32_t>(kTicksPerSecond / rate, 1);
}

void TKVMovieControllerView::Play() {
    // A timer left from an earlier pass is deleted first, so that two never drive the same view.
    EndTimer();
    TMovieReference* movie = FailIfNull(FailIfNull(GetPlayer())->GetMovie());
    playFrom_ = GetTime();
    remaining_ = ClampToLong(int64_t{rangeEnd_} - playFrom_);
    // From the end, playing starts over: in a range of 0 to 1000, a slider at 1000 leaves 0 and
    // the pass becomes 0 to 1000, while a slider at 400 leaves 600.
    if (remaining_ < 1) {
        SetTime(rangeStart_, true);
        playFrom_ = rangeStart_;
        remaining_ = ClampToLong(int64_t{rangeEnd_} - rangeStart_);
    }
    playStartTick_ = CurrentTick();
    timer_ = new Timer(TimerInterval(movie->GetFrameRate()), TimerStep, this);
}

bool TKVMovieControllerView::TimerStep(Timer*, void* controller) {
    return static_cast<TKVMovieControllerView*>(controller)->Step();
}

bool TKVMovieControllerView::Step() {
    // A step that arrives while a frame is still being drawn does nothing but keep the timer
    // alive.
    if (drawing_ != 0) return true;
    const uint32_t now = CurrentTick();
    // The unsigned difference stays right when the tick counter wraps. From time 400, 30 ticks
    // make 480 ms and show time 880.
    const int64_t elapsed = int64_t{now - playStartTick_} * kMillisecondsPerTick;
    if (elapsed <= remaining_) {
        const int32_t time = ClampToLong(playFrom_ + elapsed);
        SetTime(time, true);
        DrawFrameAt(time);
        return true;
    }
    // A repeat begins at the start of the range, even if the first pass began in the middle, and
    // the time overshot is dropped.
    if (loop_ != 0) {
        playFrom_ = rangeStart_;
        remaining_ = ClampToLong(int64_t{rangeEnd_} - rangeStart_);
        playStartTick_ = now;
        SetTime(rangeStart_, true);
        DrawFrameAt(rangeStart_);
        return true;
    }
    // The timer system deletes the timer once this answers false.
    timer_ = nullptr;
    SetTime(rangeEnd_, true);
    // The last tick may have come before the last frame began: it shows at the end.
    DrawFrameAt(rangeEnd_);
    // This number matches neither branch of DoEvent and goes on to the base class. IsPlaying still
    // answers true while it is handled.
    DoEvent(kMovieTimeChangedEvent, this, nullptr);
    playing_ = 0;
    return false;
}

void TKVMovieControllerView::DrawFrameAt(int32_t time) {
    TMoviePlayerView* player = GetPlayer();
    if (player == nullptr || player->GetMovie() == nullptr) return;
    // Step tests this flag, so it must stay set for the whole of the drawing.
    DrawingFlag flag(drawing_);
    player->GetMovie()->DrawFrame(*player->GetMovieView(), time);
}

void TKVMovieControllerView::Stop() {
    EndTimer();
}

void TKVMovieControllerView::EndTimer() {
    Timer* timer = timer_;
    // The member is cleared before the delete, so it never points to a dead timer; with no timer,
    // the call does nothing.
    timer_ = nullptr;
    delete timer;
}

void TMovieTimeSlider::Nudge(bool up) {
    // FinishCreate of the controller must have introduced itself to the slider, or this raises a
    // failure.
    TKVMovieControllerView* controller = FailIfNull(controller_);
    TMoviePlayerView* player = FailIfNull(controller->GetPlayer());
    TMovieReference* movie = FailIfNull(player->GetMovie());
    controller->SetTime(movie->StepTime(controller->GetTime(), up), true);
    player->GetMovieView()->DoEvent(kMovieTimeChangedEvent, controller, nullptr);
    DoEvent(kValueChangedEvent, this, nullptr);
}
