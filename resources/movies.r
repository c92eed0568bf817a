// The movie player's controller, the movie time dialog, the movie window's background and
// the frame rates that frame-rate pop-ups offer.

include "types.r";
include "dialog-types.r";
include "icon-types.r";
include "slider-types.r";
include "movie-types.r";

resource 'Xs2n' (6011, "Frame rates") {
    {"1", 1},
    {"2", 2},
    {"5", 5},
    {"6", 6},
    {"10", 10},
    {"12", 12},
    {"15", 15},
    {"24", 24},
    {"25", 25},
    {"30", 30},
    {"50", 50},
    {"60", 60},
}

// The titles of the controller's buttons.
resource 'STR#' (6012, "Movie controller") {
    /* 1 */ "Play",
    /* 2 */ "Loop",
    /* 3 */ "Stop",
}

// The captions of the movie time dialog.
resource 'STR#' (6014, "Movie time dialog") {
    /* 1 */ "Movie time",
    /* 2 */ "Size:",
    /* 3 */ "Colours:",
    /* 4 */ "Length:",
    /* 5 */ "Rate:",
    /* 6 */ "Frames:",
    /* 7 */ "to",
    /* 8 */ "Zoom:",
}

// The movie controller: Play, Loop and Stop, then the time slider across the rest. The
// player sets its width and keeps it at its bottom-left corner.
resource 'View' (6011, "Movie controller") {
    root = ByName { "TKVMovieControllerView", RView {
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

// The movie time dialog: a player on the left, the movie's description on the right, the
// frame shown in 'ETIM'; OK and Cancel below.
resource 'View' (6014, "Movie time") {
    root = ByName { "RMovieTimeDialog", RWindow {
        location = {0, 0}, size = {290, 500}, kind = 1, flagsA = 0x10, flagsB = 0x30,
        titleList = 6014, titleIndex = 1,
        drawers = ByName { "RDrawerList", RDrawerList { entries = { { 10, ObjectRef { 3 } } } } },  // the erase colour behind the items
        behaviors = {
            ByName { "RDialogBehavior", RDialogBehavior {
                modal = 1, defaultItem = 'ok  ', cancelItem = 'cncl'
            } },
        },
        subviews = {
            ByName { "TMoviePlayerView", RView {
                identifier = 'MOPL', location = {10, 10}, size = {266, 320},
                subviews = {
                    ByName { "RView", RView {
                        identifier = 'MOVA', location = {0, 0}, size = {240, 320},
                        subviews = {
                            ByName { "TMovieView", RView {
                                identifier = 'MOVI', location = {0, 0}, size = {240, 320}
                            } },
                        }
                    } },
                }
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'NAME', location = {10, 340}, size = {18, 150},
                wordWrap = 0, textList = -1
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'SZTL', location = {34, 340}, size = {18, 60},
                wordWrap = 0, textList = 6014, textIndex = 2
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'SIZE', location = {34, 400}, size = {18, 90},
                wordWrap = 0, textList = -1
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'DPTL', location = {56, 340}, size = {18, 60},
                wordWrap = 0, textList = 6014, textIndex = 3
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'DPTH', location = {74, 340}, size = {18, 150},
                wordWrap = 0, textList = -1
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'DRTL', location = {96, 340}, size = {18, 60},
                wordWrap = 0, textList = 6014, textIndex = 4
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'DURA', location = {96, 400}, size = {18, 90},
                wordWrap = 0, textList = -1
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'RTTL', location = {118, 340}, size = {18, 60},
                wordWrap = 0, textList = 6014, textIndex = 5
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'RATE', location = {136, 340}, size = {18, 150},
                wordWrap = 0, textList = -1
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'FRTL', location = {158, 340}, size = {18, 60},
                wordWrap = 0, textList = 6014, textIndex = 6
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'STRT', location = {158, 400}, size = {18, 30},
                wordWrap = 0, textList = -1
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'TOTL', location = {158, 430}, size = {18, 20},
                wordWrap = 0, textList = 6014, textIndex = 7
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'ENDT', location = {158, 450}, size = {18, 40},
                wordWrap = 0, textList = -1
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'CURT', location = {184, 340}, size = {18, 100},
                wordWrap = 0, textList = -1
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'ETIM', location = {184, 440}, size = {18, 50},
                wordWrap = 0, textList = -1
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'MGTL', location = {210, 340}, size = {18, 60},
                wordWrap = 0, textList = 6014, textIndex = 8
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'MAGN', location = {210, 400}, size = {18, 90},
                wordWrap = 0, textList = -1
            } },
        }
    } },
}

// The movie window's background: a sparse dot grid.
resource 'SICN' (6011) {
    image =
        $"8080"
        $"0000"
        $"0000"
        $"0000"
        $"0808"
        $"0000"
        $"0000"
        $"0000"
        $"8080"
        $"0000"
        $"0000"
        $"0000"
        $"0808"
        $"0000"
        $"0000"
        $"0000",
}
