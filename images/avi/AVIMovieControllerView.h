#pragma once
#include "images/movies/MovieController.h"

// The controller of AVI movies (template 6015): it plays the movie's sound from the time
// at which playing started, once, whether the picture loops or not.
class TAVIMovieControllerView : public TKVMovieControllerView {
public:
    void Play() override;
    void Stop() override;
};
