/*
 * Plays and stops the movie's sound along with the picture: the picture starts before the sound
 * and stops after it. Without a player, or with another kind of movie, only the picture is
 * controlled.
 */
#include "images/avi/AVIMovieControllerView.h"

#include "images/avi/AVIMovie.h"
#include "images/movies/MoviePlayer.h"

namespace {

TAVIMovie* MovieOf(TMovieControllerBase& controller) {
    TMoviePlayerView* player = controller.GetPlayer();
    return player != nullptr ? dynamic_cast<TAVIMovie*>(player->GetMovie()) : nullptr;
}

}  // namespace

void TAVIMovieControllerView::Play() {
    TKVMovieControllerView::Play();
    if (TAVIMovie* movie = MovieOf(*this)) movie->StartAudio(GetPlayFromTime());
}

void TAVIMovieControllerView::Stop() {
    if (TAVIMovie* movie = MovieOf(*this)) movie->StopAudio();
    TKVMovieControllerView::Stop();
}
