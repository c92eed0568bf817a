// The image documents' window, menu texts, operation and activity names and alerts.

include "types.r";
include "alert-types.r";
include "icon-types.r";

// The image window: the tool bar down its left side, the image view in its scroller, the
// status left of the horizontal scroll bar (shown only without a status bar window), and
// the progress bar and the magnification below. The scroller places its bars along its
// edges; the bottom row keeps its distance to the window's bottom edge. The image view is
// the window's target: it prints through its print behaviour and its idle turns move the
// selection outline.
resource 'View' (6000) {
    root = ByName { "TTarnoWindow", RWindow {
        location = {40, 40}, size = {330, 440}, kind = 8, target = 'TARN', flagsA = 0xD6,
        flagsB = 0x82, titleList = -1,
        // The shared erase drawer paints the window's background in the face colour: the
        // window class has none, and the texts of the bottom row erase through it.
        drawers = ByName { "RDrawerList", RDrawerList { entries = { { 10, ObjectRef { 3 } } } } },
        subviews = {
            ByName { "TarnoToolView", RView {
                identifier = 'TOOL', location = {0, 0}, size = {314, 27}, vDeterminer = 1,
                hDeterminer = 5
            } },
            ByName { "RScrollView", RScrollView {
                identifier = 'SCRL', location = {0, 28}, size = {298, 396},
                vDeterminer = 1, hDeterminer = 1, verticalBar = 'VBAR', horizontalBar = 'HBAR',
                subviews = {
                    ByName { "TTarnoView", RView {
                        identifier = 'TARN', idleFrequency = 10, wantsTarget = 1,
                        location = {0, 0}, size = {298, 396},
                        behaviors = { ByName { "TImagePrintBehavior", RBehavior {} } }
                    } },
                }
            } },
            ByName { "RScrollViewScrollBar", RScrollViewScrollBar {
                identifier = 'VBAR', location = {0, 424}, size = {298, 16}, axis = 0,
                vDeterminer = 5, hDeterminer = 5
            } },
            ByName { "RScrollViewScrollBar", RScrollViewScrollBar {
                identifier = 'HBAR', location = {298, 28}, size = {16, 396}, axis = 1,
                vDeterminer = 5, hDeterminer = 5
            } },
            ByName { "TRelBotLeftView", RView {
                identifier = 'BROW', location = {298, 28}, size = {32, 192}, vDeterminer = 5,
                hDeterminer = 5,
                subviews = {
                    ByName { "TTarnoStatusView", RView {
                        identifier = 'STAT', location = {0, 0}, size = {16, 170},
                        vDeterminer = 5, hDeterminer = 5, shown = 0
                    } },
                    ByName { "TProgressView", RView {
                        identifier = 'PROG', location = {18, 4}, size = {12, 120},
                        vDeterminer = 5, hDeterminer = 5
                    } },
                    ByName { "RStaticText", RStaticText {
                        identifier = 'MAGN', location = {17, 132}, size = {14, 60},
                        vDeterminer = 5, hDeterminer = 5, wordWrap = 0, textList = 6000,
                        textIndex = 1
                    } },
                }
            } },
        }
    } },
}

// The magnification text at first.
resource 'STR#' (6000, "Image window texts") {
    /* 1 */ "1:1",
}

// The image window's tools: the two selection tools, then the zoom (which zooms out with
// Alt), zoom in, zoom out and the hand.
resource 'TBAR' (6000, "Image tools") {
    name = "Image",
    entries = {
        Tool { 1, 'M', -2, "Rectangle selection" },
        Tool { 2, 'L', -2, "Lasso" },
        EndGroup {},
        Tool { 9401, 'Z', -2, "Zoom" },
        Tool { 9420, 0, -2, "Zoom in" },
        Tool { 9421, 0, -2, "Zoom out" },
        Tool { 9402, 'H', -2, "Hand" },
        EndGroup {},
    },
}

// Menus with separators need numbers below 128 in the program's bar.
const kImageMenu = 60;
const kImageViewMenu = 61;

// The menus an image window adds to the menu bar.
resource 'MBAR' (200, "Image window menus") { kImageMenu, kImageViewMenu }

resource 'CMNU' (kImageMenu, "Image") {
    menuID = kImageMenu,
    title = "&Image",
    items = {
        { "&Acquire...", command = 6000 },
        { "&Export...", command = 6001 },
        { "-", command = 0 },
        { "Image &Mode...", command = 6006 },
        { "&Quick Enhance", command = 6010 },
        { "Repeat Image Mode", command = 6011 },
        { "-", command = 0 },
        { "&Filter...", command = 6007 },
        { "&Repeat Filter", command = 6012 },
        { "-", command = 0 },
        { "&Next Channel", command = 6017 },
        { "&Previous Channel", command = 6018 },
    },
}

resource 'CMNU' (kImageViewMenu, "View") {
    menuID = kImageViewMenu,
    title = "&View",
    items = {
        { "Zoom &In", command = 6711 },
        { "Zoom &Out", command = 9712 },
        { "&Actual Size", command = 9472 },
        { "-", command = 0 },
        { "&Rectangle Selection", command = 1 },
        { "&Lasso", command = 2 },
        { "&Zoom Tool", command = 9401 },
        { "Zoom In Tool", command = 9420 },
        { "Zoom Out Tool", command = 9421 },
        { "&Hand", command = 9402 },
    },
}

// Menu texts of the quick enhance, filter and repeat filter commands without a selection;
// Image Mode... (the enhancement dialog) keeps its own text and is dimmed with one.
resource 'STR#' (6004, "Image commands") {
    /* 1 */ "&Quick Enhance",
    /* 2 */ "&Filter...",
    /* 3 */ "&Repeat Filter",
}

// The same commands' texts with a selection.
resource 'STR#' (6005, "Selection commands") {
    /* 1 */ "&Quick Enhance Selection",
    /* 2 */ "&Filter Selection...",
    /* 3 */ "&Repeat Filter on Selection",
}

// Channel names by the shown channel's number; also the names of an image's first three
// channels when a plug-in names its extra channels.
resource 'STR#' (6103, "Channel names") {
    /* 1 */ "Red",
    /* 2 */ "Green",
    /* 3 */ "Blue",
}

// The names of the background operations, followed by the file's or image's name.
resource 'STR#' (6170, "Image operations") {
    /* 1 */ "Reading ",
    /* 2 */ "Writing ",
    /* 3 */ "Filtering ",
    /* 4 */ "Drawing ",
    /* 5 */ "Resizing ",
}

// The status texts of the document activities.
resource 'STR#' (6501, "Image activities") {
    /* 1 */ "Ready",
    /* 2 */ "Reading the image...",
    /* 3 */ "Writing the image...",
    /* 4 */ "Resampling...",
    /* 5 */ "Running the filter...",
    /* 6 */ "Converting the colours...",
    /* 7 */ "Rendering...",
}

// The chosen file format has no options to set.
resource 'ALRT' (6009) { {0, 0, 120, 360}, 6009 }
resource 'DITL' (6009) {
    {bounds = {88, 270, 108, 350}, kind = 4, text = "OK"},
    {bounds = {10, 70, 78, 350}, kind = 8,
     text = "This file format has no options to set."},
}

// Closing an image window while its document works.
resource 'ALRT' (6303) { {0, 0, 120, 380}, 6303 }
resource 'DITL' (6303) {
    {bounds = {88, 290, 108, 370}, kind = 4, text = "OK"},
    {bounds = {10, 70, 78, 370}, kind = 8,
     text = "This image is still being worked on. Stop the work (Esc) or wait for it to "
            "end before closing its window."},
}

// Closing the window of an image that the batch queue works on.
resource 'ALRT' (6305) { {0, 0, 120, 380}, 6305 }
resource 'DITL' (6305) {
    {bounds = {88, 290, 108, 370}, kind = 4, text = "OK"},
    {bounds = {10, 70, 78, 370}, kind = 8,
     text = "The batch queue is working on this image. Its window closes when the job "
            "ends."},
}

// The tool bar's pictures; each tool's selected look (its number + 50) is the picture
// inverted inside a frame.

resource 'SICN' (1) {
    image =
        $"0000"
        $"6DB6"
        $"4004"
        $"0000"
        $"4004"
        $"4004"
        $"0000"
        $"4004"
        $"4004"
        $"0000"
        $"4004"
        $"6DB6"
        $"0000"
        $"0000"
        $"0000"
        $"0000",
}

resource 'SICN' (51) {
    image =
        $"FFFF"
        $"9249"
        $"BFFB"
        $"FFFF"
        $"BFFB"
        $"BFFB"
        $"FFFF"
        $"BFFB"
        $"BFFB"
        $"FFFF"
        $"BFFB"
        $"9249"
        $"FFFF"
        $"FFFF"
        $"FFFF"
        $"FFFF",
}

resource 'SICN' (2) {
    image =
        $"0000"
        $"07E0"
        $"1818"
        $"2004"
        $"4002"
        $"4002"
        $"2004"
        $"1818"
        $"06F0"
        $"0200"
        $"0400"
        $"0400"
        $"0300"
        $"0080"
        $"0000"
        $"0000",
}

resource 'SICN' (52) {
    image =
        $"FFFF"
        $"F81F"
        $"E7E7"
        $"DFFB"
        $"BFFD"
        $"BFFD"
        $"DFFB"
        $"E7E7"
        $"F90F"
        $"FDFF"
        $"FBFF"
        $"FBFF"
        $"FCFF"
        $"FF7F"
        $"FFFF"
        $"FFFF",
}

resource 'SICN' (9401) {
    image =
        $"0000"
        $"0F00"
        $"30C0"
        $"2040"
        $"4020"
        $"4020"
        $"4020"
        $"4020"
        $"2040"
        $"30E0"
        $"0F30"
        $"0018"
        $"000C"
        $"0006"
        $"0002"
        $"0000",
}

resource 'SICN' (9451) {
    image =
        $"FFFF"
        $"F0FF"
        $"CF3F"
        $"DFBF"
        $"BFDF"
        $"BFDF"
        $"BFDF"
        $"BFDF"
        $"DFBF"
        $"CF1F"
        $"F0CF"
        $"FFE7"
        $"FFF3"
        $"FFF9"
        $"FFFD"
        $"FFFF",
}

resource 'SICN' (9402) {
    image =
        $"0180"
        $"1A70"
        $"2648"
        $"264A"
        $"124D"
        $"1249"
        $"6809"
        $"9801"
        $"8802"
        $"4002"
        $"2002"
        $"2004"
        $"1004"
        $"0808"
        $"0408"
        $"0000",
}

resource 'SICN' (9452) {
    image =
        $"FFFF"
        $"E58F"
        $"D9B7"
        $"D9B5"
        $"EDB3"
        $"EDB7"
        $"97F7"
        $"E7FF"
        $"F7FD"
        $"BFFD"
        $"DFFD"
        $"DFFB"
        $"EFFB"
        $"F7F7"
        $"FBF7"
        $"FFFF",
}

resource 'SICN' (9420) {
    image =
        $"0000"
        $"0F00"
        $"30C0"
        $"2040"
        $"4420"
        $"4420"
        $"5FA0"
        $"4420"
        $"2440"
        $"30E0"
        $"0F30"
        $"0018"
        $"000C"
        $"0006"
        $"0002"
        $"0000",
}

resource 'SICN' (9470) {
    image =
        $"FFFF"
        $"F0FF"
        $"CF3F"
        $"DFBF"
        $"BBDF"
        $"BBDF"
        $"A05F"
        $"BBDF"
        $"DBBF"
        $"CF1F"
        $"F0CF"
        $"FFE7"
        $"FFF3"
        $"FFF9"
        $"FFFD"
        $"FFFF",
}

resource 'SICN' (9421) {
    image =
        $"0000"
        $"0F00"
        $"30C0"
        $"2040"
        $"4020"
        $"4020"
        $"5FA0"
        $"4020"
        $"2040"
        $"30E0"
        $"0F30"
        $"0018"
        $"000C"
        $"0006"
        $"0002"
        $"0000",
}

resource 'SICN' (9471) {
    image =
        $"FFFF"
        $"F0FF"
        $"CF3F"
        $"DFBF"
        $"BFDF"
        $"BFDF"
        $"A05F"
        $"BFDF"
        $"DFBF"
        $"CF1F"
        $"F0CF"
        $"FFE7"
        $"FFF3"
        $"FFF9"
        $"FFFD"
        $"FFFF",
}

// The image view's cursors by tool; 6004 is the magnifier at a zoom limit.

resource 'CURS' (6001, "Hand") {
    $"0180 1A70 2648 264A 124D 1249 6809 9801 8802 4002 2002 2004 1004 0808 0408 0000",
    $"3FF8 7FFC 7FFF 7FFF 7FFF FFFF FFFF FC1F FC07 FC07 F00F 780F 7C1E 3E1E 1E1C 0E1C",
    {8, 8},
}

resource 'CURS' (6002, "Zoom in") {
    $"0000 0F00 30C0 2040 4420 4420 5FA0 4420 2440 30E0 0F30 0018 000C 0006 0002 0000",
    $"1F80 7FE0 7FE0 FFF0 FEF0 FFF0 FFF0 FFF0 FFF0 7FF8 7FFC 1FFE 003F 001F 000F 0007",
    {6, 5},
}

resource 'CURS' (6003, "Zoom out") {
    $"0000 0F00 30C0 2040 4020 4020 5FA0 4020 2040 30E0 0F30 0018 000C 0006 0002 0000",
    $"1F80 7FE0 7FE0 F9F0 F0F0 FFF0 FFF0 FFF0 F9F0 7FF8 7FFC 1FFE 003F 001F 000F 0007",
    {6, 5},
}

resource 'CURS' (6004, "No zoom") {
    $"0000 0F00 30C0 2040 4020 4020 4020 4020 2040 30E0 0F30 0018 000C 0006 0002 0000",
    $"1F80 7FE0 7FE0 F9F0 F0F0 E070 E070 F0F0 F9F0 7FF8 7FFC 1FFE 003F 001F 000F 0007",
    {6, 5},
}

resource 'CURS' (6005, "Rectangle selection") {
    $"0100 0100 0100 0100 0100 0100 0000 E00E 0000 0100 0100 0100 0100 0100 0100 0000",
    $"0380 0380 0380 0380 0380 0380 F39F F01F F39F 0380 0380 0380 0380 0380 0380 0380",
    {7, 7},
}

resource 'CURS' (6006, "Lasso") {
    $"0000 07E0 1818 2004 4002 4002 2004 1818 06F0 0200 0400 0400 0300 0080 0000 0000",
    $"0FF0 3FFC 7FFE FC3F F00F F00F FC3F 7FFE 3FFC 0FF8 0F00 0F80 0FC0 07C0 01C0 0000",
    {12, 6},
}

// The image window's background pattern: a light dot grid.

resource 'SICN' (6010) {
    image =
        $"8888"
        $"0000"
        $"2222"
        $"0000"
        $"8888"
        $"0000"
        $"2222"
        $"0000"
        $"8888"
        $"0000"
        $"2222"
        $"0000"
        $"8888"
        $"0000"
        $"2222"
        $"0000",
}

