#pragma once
#include <cstdint>

#include "framework/views/RView.h"
#include "framework/windows/RWindow.h"

class RStaticText;
class TMovieControllerBase;
class TMovieReference;

// A view that shows a movie: the movie view ('MOVI', inside one intermediate view of the
// player's template) and the controller that the movie's kind names, built anew whenever
// another movie is attached. The player holds the movie but does not own it.
class TMoviePlayerView : public RView {
public:
    static constexpr uint32_t kMovieViewID = 0x4D4F5649;  // 'MOVI'

    // Raises -5 without 'MOVI'.
    void FinishCreate(RDocument* document) override;

    // Attaches the movie (not null); with fit the window takes the movie's size.
    void SetMovie(TMovieReference* movie, bool fitWindow, bool notify);
    void Redraw(bool notify);
    void SetTime(int32_t time);
    int32_t GetTime();

    TMovieReference* GetMovie() const { return movie_; }
    RView* GetMovieView() const { return movieView_; }
    TMovieControllerBase* GetController() const { return controller_; }
    int32_t GetCurrentTime() const { return currentTime_; }
    void SetCurrentTime(int32_t time) { currentTime_ = time; }

private:
    void BuildController();
    void FitWindow();

    TMovieControllerBase* controller_ = nullptr;
    RView* movieView_ = nullptr;
    TMovieReference* movie_ = nullptr;
    uint32_t instanceNumber_ = 0xFFFFFFFF;
    int32_t currentTime_ = 0;
};

// Where a player's frames are drawn: zoomed by a power of two to fit its superview and
// centred in it.
class TMovieView : public RView {
public:
    void Draw(const LongRect& rect) override;
    void SuperviewFrameChanged(const LongRect& oldRect, const LongRect& newRect,
                               bool invalidate) override;

    void SetMagnificationText(RStaticText* text, bool update);
    // n : 1 when the view is n times the movie's width or more, else 1 : d.
    void GetMagnification(int32_t* numerator, int32_t* denominator);

    TMoviePlayerView* GetPlayer();

private:
    void ShowMagnification();

    RStaticText* magnificationText_ = nullptr;
};

// The movie document's window, on background pattern 6011.
class TMovieWindow : public RWindow {
public:
    static constexpr int16_t kBackgroundPattern = 6011;

    int16_t GetBackgroundPatternID() override { return kBackgroundPattern; }
    void GetGrowBoxRect(ShortRect* rect) override;
};

// The movie's size as its views show it: 4 more each way while the views keep a margin.
ShortPoint ShownMovieSize(const TMovieReference& movie);
