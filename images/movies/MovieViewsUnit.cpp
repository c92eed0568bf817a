#include "images/movies/MovieViewsUnit.h"

#include "foundation/objects/ClassRegistry.h"
#include "images/movies/FrameRatePopup.h"
#include "images/movies/MovieController.h"
#include "images/movies/MoviePlayer.h"
#include "images/movies/MovieTimeDialog.h"

REGISTER_CLASS(TKVMovieControllerView)
REGISTER_CLASS(TMovieTimeSlider)
REGISTER_CLASS(TMoviePlayerView)
REGISTER_CLASS(TMovieView)
REGISTER_CLASS(TMovieWindow)
REGISTER_CLASS(RMovieTimeDialog)
REGISTER_CLASS(TFrameRatePopup)

void InitMovieViewsUnit() {
    // The registrations above come with this unit; linking it in is what counts.
}
