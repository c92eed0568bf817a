/*
 * Shows a movie inside a player view, with a controller made for the movie's kind, and keeps the
 * picture zoomed and centred as the space around it changes. Attaching a movie replaces the
 * controller, may resize the window, then lays out the movie view and redraws. Drawing, seeking
 * and reading the time all pass through the controller, so without one they do nothing or give 0.
 * The movie view finds its player by going two levels up the view tree, and takes the movie and
 * the controller from there.
 */
#include "images/movies/MoviePlayer.h"

#include <algorithm>

#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/utilities/UISettings.h"
#include "framework/dialogitems/RStaticText.h"
#include "framework/views/ViewServer.h"
#include "images/movies/MovieController.h"
#include "images/movies/MovieReference.h"

namespace {

constexpr int16_t kMovieTexts = 6502;
constexpr int16_t kMagnificationSeparatorItem = 9;
constexpr int16_t kMovieMargin = 4;
constexpr int16_t kGrowBoxSide = 15;

struct Zoom {
    int32_t numerator = 1;
    int32_t denominator = 1;
};

// Comparing with half the value keeps the doubling from overflowing. A value of 5 gives 4, and
// values below 1 give 1.
int32_t LargestPowerOfTwoNotAbove(int32_t value) {
    int32_t power = 1;
    while (power <= value / 2) power *= 2;
    return power;
}

// A value of 5 gives 8. The second condition stops the doubling at 2^30, the largest power of two
// an int32_t holds, even when the value is greater.
int32_t PowerOfTwoNotBelow(int32_t value) {
    int32_t power = 1;
    while (power < value && power <= INT32_MAX / 2) power *= 2;
    return power;
}

// Rounds up, so 244 over 100 gives 3. The sum is formed in 64 bits because adding the divisor
// could overflow. Both arguments are expected to be positive.
int32_t CeilingRatio(int32_t value, int32_t divisor) {
    return static_cast<int32_t>((int64_t{value} + divisor - 1) / divisor);
}

// The power-of-two zoom at which a movie of the shown size fits the space. A movie side
// of 0 counts as 1, and a side of the space that is 0 does not count towards shrinking.
Zoom FitZoom(ShortPoint movie, const LongPoint& space) {
    const int32_t movieHeight = std::max<int32_t>(movie.v, 1);
    const int32_t movieWidth = std::max<int32_t>(movie.h, 1);
    const int32_t rh = std::max(space.v, 0) / movieHeight;
    const int32_t rw = std::max(space.h, 0) / movieWidth;
    // The tighter side decides. A movie shown as 324 by 244 in a space 1000 wide and 700 high has
    // ratios 3 and 2, so it is shown at 2 : 1.
    const int32_t r = std::min(rh, rw);
    if (r >= 1) return {LargestPowerOfTwoNotAbove(r), 1};
    int32_t d = 1;
    // Only a side that does not fit asks for shrinking, and the greater need wins. The same movie
    // in a space 150 wide and 100 high needs 3 on both sides, which becomes 1 : 4.
    if (rh == 0 && space.v > 0) d = std::max(d, CeilingRatio(movieHeight, space.v));
    if (rw == 0 && space.h > 0) d = std::max(d, CeilingRatio(movieWidth, space.h));
    return {1, PowerOfTwoNotBelow(d)};
}

}  // namespace

ShortPoint ShownMovieSize(const TMovieReference& movie) {
    const int16_t margin = GetUISettings().threeDLook != 0 ? kMovieMargin : 0;
    ShortPoint size;
    size.h = static_cast<int16_t>(movie.GetWidth() + margin);
    size.v = static_cast<int16_t>(movie.GetHeight() + margin);
    return size;
}

void TMoviePlayerView::FinishCreate(RDocument* document) {
    RView::FinishCreate(document);
    movieView_ = FailIfNull(FindSubview(kMovieViewID));
    SetClipsToVisible(true);
}

void TMoviePlayerView::SetMovie(TMovieReference* movie, bool fitWindow, bool notify) {
    FailIfNull(movie);
    // The address alone does not identify a movie, since a new one can be allocated where a
    // deleted one was. The instance number tells them apart. The same movie attached again keeps
    // its controller and is only redrawn.
    if (movie != movie_ || movie->GetInstanceNumber() != instanceNumber_) {
        TMovieControllerBase* old = controller_;
        // The field is cleared before the delete, so nothing that runs during the destruction can
        // reach the dying controller through the player.
        controller_ = nullptr;
        delete old;
        movie_ = movie;
        instanceNumber_ = movie->GetInstanceNumber();
        BuildController();
        if (fitWindow) FitWindow();
        // The extent is read after the window was fitted, as that may have changed it. The old
        // rectangle is the extent shifted by one, so that old and new differ and the movie view is
        // laid out although the player itself has not changed.
        LongRect extent;
        GetExtent(&extent);
        LongRect before;
        extent.Offset(&before, {-1, -1});
        movieView_->SuperviewFrameChanged(before, extent, true);
    }
    Redraw(notify);
}

// Expects movie_ to be set and no controller to be present. A view of another class is deleted
// before the failure is raised, as it has no superview yet to own it.
void TMoviePlayerView::BuildController() {
    RView* view = GetViewServer().CreateViews(GetDocument(), nullptr, movie_->GetControllerViewID(),
                                              {0, 0}, true);
    auto* controller = dynamic_cast<TMovieControllerBase*>(view);
    if (controller == nullptr) {
        delete view;
        RaiseFailure(kFailNullObject, 0);
    }
    // The controller keeps its own height and takes the player's width.
    controller->SetSize({controller->GetSize().v, GetSize().h}, true);
    AddSubview(controller);
    controller_ = controller;
    LongRect extent;
    GetExtent(&extent);
    LongRect before;
    extent.Offset(&before, {-1, -1});
    controller->SuperviewFrameChanged(before, extent, true);
}

void TMoviePlayerView::FitWindow() {
    RWindow* window = GetWindowView();
    if (window == nullptr) return;
    const ShortPoint movie = ShownMovieSize(*movie_);
    const LongPoint& windowSize = window->GetSize();
    const LongPoint& viewSize = movieView_->GetSize();
    // The window changes by the difference between the movie and its view, which leaves room for
    // everything else in it. A window 300 wide with a view 200 wide becomes 424 wide for a movie
    // shown 324 wide.
    window->SetSize({WrapLong(int64_t{movie.v} + windowSize.v - viewSize.v),
                     WrapLong(int64_t{movie.h} + windowSize.h - viewSize.h)},
                    true);
}

void TMoviePlayerView::Redraw(bool notify) {
    if (controller_ != nullptr) controller_->AttachToMovie(notify);
    Invalidate();
}

void TMoviePlayerView::SetTime(int32_t time) {
    if (controller_ != nullptr) controller_->SetTime(time, true);
}

int32_t TMoviePlayerView::GetTime() {
    return controller_ != nullptr ? controller_->GetTime() : 0;
}

TMoviePlayerView* TMovieView::GetPlayer() {
    RView* middle = GetSuperview();
    return middle != nullptr ? dynamic_cast<TMoviePlayerView*>(middle->GetSuperview()) : nullptr;
}

void TMovieView::Draw(const LongRect&) {
    TMoviePlayerView* player = GetPlayer();
    if (player != nullptr && player->GetController() != nullptr)
        player->GetController()->ShowCurrentFrame();
}

void TMovieView::SuperviewFrameChanged(const LongRect& oldRect, const LongRect& newRect,
                                       bool invalidate) {
    RView::SuperviewFrameChanged(oldRect, newRect, invalidate);
    TMoviePlayerView* player = GetPlayer();
    if (player == nullptr || player->GetMovie() == nullptr) return;
    const TMovieReference& movie = *player->GetMovie();
    LongRect space;
    GetSuperview()->GetExtent(&space);
    LongPoint spaceSize;
    space.GetSize(&spaceSize);
    // The zoom is chosen with the margin but applied to the bare movie size. With a margin of 4, a
    // movie 320 wide in a space 640 wide therefore stays at 1 : 1, because 640 / 324 is 1.
    const Zoom zoom = FitZoom(ShownMovieSize(movie), spaceSize);
    const int32_t width = zoom.numerator * movie.GetWidth() / zoom.denominator;
    const int32_t height = zoom.numerator * movie.GetHeight() / zoom.denominator;
    const int32_t top = WrapLong(int64_t{space.top} + (int64_t{spaceSize.v} - height) / 2);
    const int32_t left = WrapLong(int64_t{space.left} + (int64_t{spaceSize.h} - width) / 2);
    SetFrame({top, left, WrapLong(int64_t{top} + height), WrapLong(int64_t{left} + width)}, true);
    // Comes after SetFrame because the magnification is worked out from the view's new width.
    ShowMagnification();
}

// The text view is not owned. Passing null ends the display.
void TMovieView::SetMagnificationText(RStaticText* text, bool update) {
    magnificationText_ = text;
    if (update) ShowMagnification();
}

void TMovieView::GetMagnification(int32_t* numerator, int32_t* denominator) {
    *numerator = 1;
    *denominator = 1;
    TMoviePlayerView* player = GetPlayer();
    if (player == nullptr || player->GetMovie() == nullptr) return;
    const int32_t movieWidth = player->GetMovie()->GetWidth();
    const int32_t viewWidth = GetSize().h;
    if (movieWidth <= 0 || viewWidth <= 0) return;
    // Derived from the actual widths, not from the stored zoom: a view 640 wide on a movie 320
    // wide gives 2 : 1, and one 80 wide gives 1 : 4.
    if (viewWidth / movieWidth >= 1)
        *numerator = viewWidth / movieWidth;
    else
        *denominator = movieWidth / viewWidth;
}

void TMovieView::ShowMagnification() {
    if (magnificationText_ == nullptr) return;
    int32_t numerator = 0;
    int32_t denominator = 0;
    GetMagnification(&numerator, &denominator);
    RString255 text;
    text.SetLong(numerator);
    RString255 separator;
    ReadResourceString(separator, kMovieTexts, kMagnificationSeparatorItem);
    text.Append(separator);
    RString255 below;
    below.SetLong(denominator);
    text.Append(below);
    magnificationText_->SetText(text, true);
}

void TMovieWindow::GetGrowBoxRect(ShortRect* rect) {
    LongRect extent;
    GetExtent(&extent);
    ShortRect port;
    LocalToWindowRect(extent, &port);
    // With the grow box off the rectangle is empty, at the bottom right corner. With it on, a port
    // ending at 400 across and 300 down gives 385 to 400 and 285 to 300.
    const int16_t side = GetUISettings().growBox != 0 ? kGrowBoxSide : 0;
    *rect = {static_cast<int16_t>(port.bottom - side), static_cast<int16_t>(port.right - side),
             port.bottom, port.right};
}
