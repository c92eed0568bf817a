// The status bar window, the progress windows and the busy cursors.

include "types.r";

resource 'STR#' (180, "Status bar") {
    "Ready",
}

resource 'STR#' (4001, "Progress windows") {
    "Working",
    "Cancel",
}

// The status bar, docked at the frame's bottom: the status view
// at the left (its text view is made when it is built), the progress bar and percentage at
// the right, hidden until a task shows its progress.
resource 'View' (851) {
    root = ByName { "RStatusBarWindow", RWindow {
        location = {700, 0}, size = {24, 600}, kind = 0x40, flagsA = 0x00, flagsB = 0x08,
        subviews = {
            ByName { "TStatusViewInBar", RView {
                identifier = 'PSt ', location = {0, 0}, size = {24, 380}, acceptsMouse = 0
            } },
            ByName { "TProgressBar", RView {
                identifier = 'PBAR', location = {4, 388}, size = {16, 144}, shown = 0,
                acceptsMouse = 0
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'PERC', location = {4, 536}, size = {16, 56}, shown = 0,
                hitEvent = 13, wordWrap = 0, justification = -1
            } },
        }
    } },
}

// The progress window of a task that cannot be cancelled: the prompt, a message line, the
// bar and the percentage.
resource 'View' (4001) {
    root = ByName { "RWindow", RWindow {
        location = {0, 0}, size = {100, 320}, kind = 1, flagsA = 0x10, flagsB = 0x30,
        drawers = ByName { "RDrawerList", RDrawerList { entries = { { 10, ObjectRef { 3 } } } } },  // the erase colour behind the items
        subviews = {
            ByCode { 'stat', RStaticText {
                identifier = 'PROM', location = {12, 16}, size = {18, 288}, hitEvent = 13,
                wordWrap = 0, textList = 4001, textIndex = 1
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'MESS', location = {34, 16}, size = {18, 288}, hitEvent = 13,
                wordWrap = 0
            } },
            ByName { "TProgressBar", RView {
                identifier = 'PBAR', location = {62, 16}, size = {16, 204}
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'PERC', location = {62, 228}, size = {16, 76}, hitEvent = 13,
                wordWrap = 0, justification = -1
            } },
        }
    } },
}

// The same with a Cancel button, which dismisses the dialog.
resource 'View' (4002) {
    root = ByName { "RWindow", RWindow {
        location = {0, 0}, size = {136, 320}, kind = 1, flagsA = 0x10, flagsB = 0x30,
        drawers = ByName { "RDrawerList", RDrawerList { entries = { { 10, ObjectRef { 3 } } } } },  // the erase colour behind the items
        subviews = {
            ByCode { 'dlog', RDlogView {
                identifier = 'DLOG', location = {0, 0}, size = {136, 320},
                defaultItem = '    ', cancelItem = 'cncl',
                subviews = {
                    ByCode { 'stat', RStaticText {
                        identifier = 'PROM', location = {12, 16}, size = {18, 288},
                        hitEvent = 13, wordWrap = 0, textList = 4001, textIndex = 1
                    } },
                    ByCode { 'stat', RStaticText {
                        identifier = 'MESS', location = {34, 16}, size = {18, 288},
                        hitEvent = 13, wordWrap = 0
                    } },
                    ByName { "TProgressBar", RView {
                        identifier = 'PBAR', location = {62, 16}, size = {16, 204}
                    } },
                    ByCode { 'stat', RStaticText {
                        identifier = 'PERC', location = {62, 228}, size = {16, 76},
                        hitEvent = 13, wordWrap = 0, justification = -1
                    } },
                    ByCode { 'butn', RButton {
                        identifier = 'cncl', location = {96, 224}, size = {24, 80},
                        hitEvent = 3, titleList = 4001, titleIndex = 2
                    } },
                }
            } },
        }
    } },
}

// Busy cursors: a watch whose hand turns (4000, 4001) and a disc whose quarters swap
// (4002, 4003), all with the disc as their mask and the hot spot at the centre.
resource 'CURS' (4000) {
    $"0180 0FF0 1C38 318C 6186 6186 4182 C183 C003 4002 6006 6006 300C 1C38 0FF0 0180",
    $"0180 0FF0 1FF8 3FFC 7FFE 7FFE 7FFE FFFF FFFF 7FFE 7FFE 7FFE 3FFC 1FF8 0FF0 0180",
    {7, 7},
}

resource 'CURS' (4001) {
    $"0180 0FF0 1C38 300C 6006 6006 4002 C0FB C0FB 4002 6006 6006 300C 1C38 0FF0 0180",
    $"0180 0FF0 1FF8 3FFC 7FFE 7FFE 7FFE FFFF FFFF 7FFE 7FFE 7FFE 3FFC 1FF8 0FF0 0180",
    {7, 7},
}

resource 'CURS' (4002) {
    $"0180 0FF0 1F38 3F0C 7F06 7F06 7F02 FF03 C0FF 40FE 60FE 60FE 30FC 1CF8 0FF0 0180",
    $"0180 0FF0 1FF8 3FFC 7FFE 7FFE 7FFE FFFF FFFF 7FFE 7FFE 7FFE 3FFC 1FF8 0FF0 0180",
    {7, 7},
}

resource 'CURS' (4003) {
    $"0180 0FF0 1CF8 30FC 60FE 60FE 40FE C0FF FF03 7F02 7F06 7F06 3F0C 1F38 0FF0 0180",
    $"0180 0FF0 1FF8 3FFC 7FFE 7FFE 7FFE FFFF FFFF 7FFE 7FFE 7FFE 3FFC 1FF8 0FF0 0180",
    {7, 7},
}
