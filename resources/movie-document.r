// The movie document's window: the movie's description down the left in rows of a label
// and its value (the labels are the time dialog's), the player filling the rest. The player keeps its margins to the
// window's far edges, so the window that fits itself to the movie resizes the player with
// it while the description stays where it is.

include "types.r";

resource 'View' (6004, "Movie window") {
    root = ByName { "TMovieWindow", RWindow {
        location = {40, 40}, size = {290, 520}, kind = 8, flagsA = 0xD6, flagsB = 0x82,
        titleList = -1,
        drawers = ByName { "RDrawerList", RDrawerList { entries = { { 10, ObjectRef { 3 } } } } },  // the erase colour behind the items
        subviews = {
            ByName { "TMoviePlayerView", RView {
                identifier = 'MOPL', location = {10, 180}, size = {266, 330},
                vDeterminer = 1, hDeterminer = 1,
                subviews = {
                    ByName { "RView", RView {
                        identifier = 'MOVA', location = {0, 0}, size = {240, 330},
                        vDeterminer = 1, hDeterminer = 1,
                        subviews = {
                            ByName { "TMovieView", RView {
                                identifier = 'MOVI', location = {0, 0}, size = {240, 330},
                                vDeterminer = 1, hDeterminer = 1
                            } },
                        }
                    } },
                }
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'NAME', location = {8, 10}, size = {16, 160}, wordWrap = 0, textList = -1
            } },
            ByCode { 'stat', RStaticText {
                location = {26, 10}, size = {16, 50}, wordWrap = 0, textList = 6014, textIndex = 2
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'SIZE', location = {26, 60}, size = {16, 110}, wordWrap = 0, textList = -1
            } },
            ByCode { 'stat', RStaticText {
                location = {44, 10}, size = {16, 50}, wordWrap = 0, textList = 6014, textIndex = 3
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'DPTH', location = {44, 60}, size = {16, 110}, wordWrap = 0, textList = -1
            } },
            ByCode { 'stat', RStaticText {
                location = {62, 10}, size = {16, 50}, wordWrap = 0, textList = 6014, textIndex = 4
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'DURA', location = {62, 60}, size = {16, 110}, wordWrap = 0, textList = -1
            } },
            ByCode { 'stat', RStaticText {
                location = {80, 10}, size = {16, 50}, wordWrap = 0, textList = 6014, textIndex = 5
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'RATE', location = {80, 60}, size = {16, 110}, wordWrap = 0, textList = -1
            } },
            ByCode { 'stat', RStaticText {
                location = {98, 10}, size = {16, 50}, wordWrap = 0, textList = 6014, textIndex = 6
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'STRT', location = {98, 60}, size = {16, 24}, wordWrap = 0, textList = -1
            } },
            ByCode { 'stat', RStaticText {
                location = {98, 84}, size = {16, 20}, wordWrap = 0, textList = 6014, textIndex = 7
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'ENDT', location = {98, 104}, size = {16, 66}, wordWrap = 0, textList = -1
            } },
            ByCode { 'stat', RStaticText {
                location = {116, 10}, size = {16, 50}, wordWrap = 0, textList = 6014, textIndex = 8
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'MAGN', location = {116, 60}, size = {16, 110}, wordWrap = 0, textList = -1
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'CURT', location = {134, 10}, size = {16, 160}, wordWrap = 0, textList = -1
            } },
        }
    } },
}
