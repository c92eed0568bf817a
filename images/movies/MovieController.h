#pragma once
#include <cstdint>

#include "framework/sliders/TSlider.h"
#include "framework/status/CornerViews.h"

class TMoviePlayerView;
class Timer;

// The event a controller sends to its player's movie view (or to itself, at the end of an
// unlooped pass) when the time it shows changed for good: stopped, dragged or stepped.
inline constexpr int32_t kMovieTimeChangedEvent = 1972;

// What a movie player asks of its controller, which sits at the bottom-left of the player.
class TMovieControllerBase : public TBotLeftView {
public:
    // Takes the player's movie: its range and the player's current time.
    virtual void AttachToMovie(bool notify) { notify_ = notify; }
    virtual void ShowCurrentFrame() = 0;
    virtual void SetRange(int32_t start, int32_t end) = 0;
    virtual void SetTime(int32_t time, bool redraw) = 0;
    virtual int32_t GetTime() = 0;
    virtual void MovieHook(int32_t) {}
    virtual void Stop() = 0;

    bool Notifies() const { return notify_ != 0; }
    // The player this controller was added to; null before.
    TMoviePlayerView* GetPlayer();

private:
    uint8_t notify_ = 0;
};

// The controller of template 6011: Play ('PLAY'), Loop ('LOOP'), Stop ('STOP') and the time
// slider ('TISL'). Playing follows the wall clock: each timer step shows the frame due at
// the time elapsed since the pass began, so slow drawing skips frames.
class TKVMovieControllerView : public TMovieControllerBase {
public:
    static constexpr uint32_t kSliderID = 0x5449534C;  // 'TISL'
    static constexpr uint32_t kPlayID = 0x504C4159;    // 'PLAY'
    static constexpr uint32_t kLoopID = 0x4C4F4F50;    // 'LOOP'
    static constexpr uint32_t kStopID = 0x53544F50;    // 'STOP'
    static constexpr int32_t kButtonHitEvent = 3;
    static constexpr int32_t kMillisecondsPerTick = 16;

    ~TKVMovieControllerView() override;

    void FinishCreate(RDocument* document) override;
    void* DoEvent(int32_t number, RObject* source, void* data) override;

    void AttachToMovie(bool notify) override;
    void ShowCurrentFrame() override;
    void SetRange(int32_t start, int32_t end) override;
    void SetTime(int32_t time, bool redraw) override;
    int32_t GetTime() override;
    void Stop() override;
    virtual void Play();

    bool IsPlaying() const { return playing_ != 0; }
    bool Loops() const { return loop_ != 0; }
    bool HasTimer() const { return timer_ != nullptr; }
    int32_t GetPlayFromTime() const { return playFrom_; }

    // The timer's interval for a frame rate: 60 / rate ticks, a rate of 0 counting as 1
    // and the interval at least one tick (rates above 60 would give none).
    static uint32_t TimerInterval(int32_t framesPerSecond);

private:
    static bool TimerStep(Timer* timer, void* controller);
    bool Step();
    // Shows the frame at the time, unless a frame is being drawn already.
    void DrawFrameAt(int32_t time);
    void EndTimer();
    void Notify();

    Timer* timer_ = nullptr;
    TSlider* slider_ = nullptr;
    int32_t rangeStart_ = 0;
    int32_t rangeEnd_ = 0;
    uint8_t loop_ = 0;
    int32_t playFrom_ = 0;
    uint32_t playStartTick_ = 0;
    int32_t remaining_ = 0;
    uint8_t drawing_ = 0;
    uint8_t playing_ = 0;
};

// The controller's time slider: its arrows step the movie by one frame.
class TMovieTimeSlider : public TSlider {
public:
    void Nudge(bool up) override;
    void SetController(TKVMovieControllerView* controller) { controller_ = controller; }

private:
    TKVMovieControllerView* controller_ = nullptr;
};
