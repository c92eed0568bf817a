// Image sequences: the names of their file types and the sequence writer's options dialog.

include "types.r";
include "dialog-types.r";

// The name of a format's sequence type: item 1, the format plug-in's name, item 2.
resource 'STR#' (6009, "Image sequence names") {
    /* 1 */ "",
    /* 2 */ " sequence",
}

resource 'STR#' (6100, "Image sequence options dialog") {
    /* 1 */ "Number of the first file:",
    /* 2 */ "Format Options...",
    /* 3 */ "Help",
}

// The sequence writer's options: the first file number in 'NUMB', the format's own
// options behind 'FOPT', and help. The standard buttons come beside the content.
resource 'View' (6100) {
    root = ByName { "TSeqMovieOptionsDialog", RWindow {
        location = {0, 0}, size = {110, 300}, kind = 1, flagsA = 0x10, flagsB = 0x30,
        titleList = -1,
        drawers = ByName { "RDrawerList", RDrawerList { entries = { { 10, ObjectRef { 3 } } } } },  // the erase colour behind the items
        behaviors = {
            ByName { "RDialogBehavior", RDialogBehavior {
                modal = 1, defaultItem = 'ok  ', cancelItem = 'cncl'
            } },
        },
        subviews = {
            ByCode { 'stat', RStaticText {
                identifier = 'NUTL', location = {14, 10}, size = {18, 170},
                wordWrap = 0, textList = 6100, textIndex = 1
            } },
            ByCode { 'nmbr', REditNumber {
                identifier = 'NUMB', location = {12, 185}, size = {20, 100}, templateValue = 1,
                maximumLength = 8, maximum = 99999999
            } },
            ByCode { 'butn', RButton {
                identifier = 'FOPT', location = {44, 10}, size = {24, 140},
                hitEvent = 3, titleList = 6100, titleIndex = 2
            } },
            ByCode { 'butn', RButton {
                identifier = 'help', location = {76, 10}, size = {24, 80},
                hitEvent = 3, titleList = 6100, titleIndex = 3
            } },
        }
    } },
}
