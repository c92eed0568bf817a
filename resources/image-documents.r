// The image documents' window, menu texts, operation and activity names and alerts.

include "types.r";
include "alert-types.r";

// The image window: the image view, with the progress bar and the status below it.
resource 'View' (6000) {
    root = ByName { "TCommonWindow", RWindow {
        location = {40, 40}, size = {320, 400}, kind = 8, flagsA = 0xD6, flagsB = 0x82,
        titleList = -1,
        subviews = {
            ByName { "TTarnoView", RView {
                identifier = 'TARN', location = {0, 0}, size = {300, 400}
            } },
            ByName { "TProgressView", RView {
                identifier = 'PROG', location = {302, 4}, size = {14, 120}, vDeterminer = 1
            } },
            ByName { "RView", RView {
                identifier = 'STAT', location = {302, 130}, size = {14, 266}, vDeterminer = 1
            } },
        }
    } },
}

// Menu texts of the image commands without a selection.
resource 'STR#' (6004, "Image commands") {
    /* 1 */ "Image &Mode...",
    /* 2 */ "&Filter...",
    /* 3 */ "&Repeat Filter",
}

// Menu texts of the image commands with a selection.
resource 'STR#' (6005, "Selection commands") {
    /* 1 */ "Selection &Mode...",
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
