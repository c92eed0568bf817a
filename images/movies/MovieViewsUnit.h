#pragma once

// Makes the movie player's, controller's, window's, time dialog's and frame-rate pop-up's
// classes known to the class registry by name, so that their view templates can build
// them; the program installs it at start-up.
void InitMovieViewsUnit();
