/*
 * Lets the user pick a time in a movie, working on a clone so that the caller's movie is left
 * alone. FinishCreate must have found the player and the frame number text before Setup is called.
 * Setup attaches the clone and fills in the description, and afterwards time events from the
 * player refresh the frame number. The dialog owns the clone, while the player only refers to it.
 */
#include "images/movies/MovieTimeDialog.h"

#include <memory>

#include "foundation/failure/Failure.h"
#include "framework/dialogitems/RStaticText.h"
#include "images/movies/MovieController.h"
#include "images/movies/MoviePlayer.h"
#include "images/movies/MovieReference.h"

namespace {

// Sent by the window while the dialog idles; the dialog has nothing to do then.
constexpr int32_t kIgnoredEvent = 1500;

// A movie is released through its shared-item part, as in ReleaseMovie. The smart pointer skips
// this call for null, as on the first Setup.
struct MovieDeleter {
    void operator()(TMovieReference* movie) const { movie->DeleteOwner(); }
};

}  // namespace

RMovieTimeDialog::~RMovieTimeDialog() {
    ReleaseMovie();
}

void RMovieTimeDialog::ReleaseMovie() {
    // The controller is stopped before the movie goes, so that it does not go on playing a deleted
    // one.
    if (player_ != nullptr && player_->GetController() != nullptr) player_->GetController()->Stop();
    TMovieReference* movie = movie_;
    movie_ = nullptr;
    if (movie != nullptr) movie->DeleteOwner();
}

void RMovieTimeDialog::FinishCreate(RDocument* document) {
    RStdDialog::FinishCreate(document);
    frameNumber_ = FailIfNull(dynamic_cast<RStaticText*>(FindSubview(kFrameNumberID)));
    player_ = FailIfNull(dynamic_cast<TMoviePlayerView*>(FindSubview(kPlayerID)));
}

void RMovieTimeDialog::Setup(TMovieReference& movie, int32_t time) {
    // The clone shown before goes once the player holds the new one.
    std::unique_ptr<TMovieReference, MovieDeleter> old(movie_);
    TMovieReference* clone = movie.Clone();
    movie_ = clone;
    // The time is stored before SetMovie, which attaches the controller. The window is not fitted,
    // so the movie is zoomed to the room the dialog gives it.
    player_->SetCurrentTime(time);
    player_->SetMovie(clone, false, true);
    ShowFrameNumber(time);
    auto* movieView = dynamic_cast<TMovieView*>(player_->GetMovieView());
    auto* magnification = dynamic_cast<RStaticText*>(FindSubview(kMagnificationID));
    // The magnification text is optional, unlike the two views FinishCreate insists on.
    if (movieView != nullptr && magnification != nullptr)
        movieView->SetMagnificationText(magnification, true);
    FillMovieInfo(*clone, *this);
}

int32_t RMovieTimeDialog::GetTime() {
    return player_->GetTime();
}

void RMovieTimeDialog::ShowFrameNumber(int32_t time) {
    RString255 text;
    text.SetLong(movie_ != nullptr ? movie_->FrameNumberAt(time) : 1);
    frameNumber_->SetText(text, true);
}

void* RMovieTimeDialog::DoEvent(int32_t number, RObject* source, void* data) {
    if (number == kIgnoredEvent) return nullptr;
    if (number == kValueChangingEvent || number == kMovieTimeChangedEvent) {
        // The time is asked of the player, not taken from the event's data, so both events are
        // handled alike and go no further.
        ShowFrameNumber(player_->GetTime());
        return nullptr;
    }
    return RStdDialog::DoEvent(number, source, data);
}
