// AVI movies: the format's name in the file type lists.

include "types.r";

resource 'STR#' (6150, "AVI movies") {
    /* 1 */ "AVI movie",
}

// The controller of AVI movies, which plays their sound with the picture: the buttons and
// slider of the movie controller (template 6011).
resource 'View' (6015, "AVI movie controller") {
    root = ByName { "TAVIMovieControllerView", RView {
        identifier = 'MCTL', location = {0, 0}, size = {26, 320},
        subviews = {
            ByCode { 'butn', RButton {
                identifier = 'PLAY', location = {2, 2}, size = {22, 44},
                hitEvent = 3, titleList = 6012, titleIndex = 1
            } },
            ByCode { 'butn', RButton {
                identifier = 'LOOP', location = {2, 48}, size = {22, 44},
                hitEvent = 3, titleList = 6012, titleIndex = 2
            } },
            ByCode { 'butn', RButton {
                identifier = 'STOP', location = {2, 94}, size = {22, 44},
                hitEvent = 3, titleList = 6012, titleIndex = 3
            } },
            ByName { "TMovieTimeSlider", TSlider {
                identifier = 'TISL', location = {3, 144}, size = {20, 172}, hDeterminer = 0,
                textList = -1
            } },
        }
    } },
}
