// The movie document's window: the player on the left, the movie's description on the
// right (its labels are the time dialog's), the magnification below them.

include "types.r";

resource 'View' (6004, "Movie window") {
    root = ByName { "TMovieWindow", RWindow {
        location = {40, 40}, size = {290, 500}, kind = 8, flagsA = 0xD6, flagsB = 0x82,
        titleList = -1,
        drawers = ByName { "RDrawerList", RDrawerList { entries = { { 10, ObjectRef { 3 } } } } },  // the erase colour behind the items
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
                location = {34, 340}, size = {18, 60}, wordWrap = 0, textList = 6014, textIndex = 2
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'SIZE', location = {34, 400}, size = {18, 90},
                wordWrap = 0, textList = -1
            } },
            ByCode { 'stat', RStaticText {
                location = {56, 340}, size = {18, 60}, wordWrap = 0, textList = 6014, textIndex = 3
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'DPTH', location = {74, 340}, size = {18, 150},
                wordWrap = 0, textList = -1
            } },
            ByCode { 'stat', RStaticText {
                location = {96, 340}, size = {18, 60}, wordWrap = 0, textList = 6014, textIndex = 4
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'DURA', location = {96, 400}, size = {18, 90},
                wordWrap = 0, textList = -1
            } },
            ByCode { 'stat', RStaticText {
                location = {118, 340}, size = {18, 60}, wordWrap = 0, textList = 6014, textIndex = 5
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'RATE', location = {136, 340}, size = {18, 150},
                wordWrap = 0, textList = -1
            } },
            ByCode { 'stat', RStaticText {
                location = {158, 340}, size = {18, 60}, wordWrap = 0, textList = 6014, textIndex = 6
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'STRT', location = {158, 400}, size = {18, 30},
                wordWrap = 0, textList = -1
            } },
            ByCode { 'stat', RStaticText {
                location = {158, 430}, size = {18, 20}, wordWrap = 0, textList = 6014, textIndex = 7
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'ENDT', location = {158, 450}, size = {18, 40},
                wordWrap = 0, textList = -1
            } },
            ByCode { 'stat', RStaticText {
                location = {184, 340}, size = {18, 60}, wordWrap = 0, textList = 6014, textIndex = 8
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'MAGN', location = {184, 400}, size = {18, 90},
                wordWrap = 0, textList = -1
            } },
        }
    } },
}
