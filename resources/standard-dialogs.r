// The standard dialog buttons, the fields' validation alert, and the start-up dialog and
// About box.

include "types.r";
include "alert-types.r";
include "dialog-types.r";

resource 'STR#' (510, "Standard buttons") {
    /* 1 */ "OK",
    /* 2 */ "Cancel",
}

// The standard button rows of RStdDialog: 510 OK and Cancel, 511 OK alone. The dialog puts
// the row beside or below its content; OK is the default item and Cancel the cancel item,
// and both end the dialog (event 34).
resource 'View' (510, "OK and Cancel") {
    root = ByName { "RView", RView {
        identifier = 'StBt', location = {0, 0}, size = {76, 100},
        subviews = {
            ByCode { 'butn', RButton {
                identifier = 'ok  ', location = {12, 10}, size = {24, 80},
                hitEvent = 34, titleList = 510, titleIndex = 1
            } },
            ByCode { 'butn', RButton {
                identifier = 'cncl', location = {42, 10}, size = {24, 80},
                hitEvent = 34, titleList = 510, titleIndex = 2
            } },
        }
    } },
}

resource 'View' (511, "OK") {
    root = ByName { "RView", RView {
        identifier = 'StBt', location = {0, 0}, size = {46, 100},
        subviews = {
            ByCode { 'butn', RButton {
                identifier = 'ok  ', location = {12, 10}, size = {24, 80},
                hitEvent = 34, titleList = 510, titleIndex = 1
            } },
        }
    } },
}

// The same rows under the Win32 shell, whose settings name 500 and 501: beside the content.
resource 'View' (500, "OK and Cancel, Win32") {
    root = ByName { "RView", RView {
        identifier = 'StBt', location = {0, 0}, size = {76, 100},
        subviews = {
            ByCode { 'butn', RButton {
                identifier = 'ok  ', location = {12, 10}, size = {23, 80},
                hitEvent = 34, titleList = 510, titleIndex = 1
            } },
            ByCode { 'butn', RButton {
                identifier = 'cncl', location = {42, 10}, size = {23, 80},
                hitEvent = 34, titleList = 510, titleIndex = 2
            } },
        }
    } },
}

resource 'View' (501, "OK, Win32") {
    root = ByName { "RView", RView {
        identifier = 'StBt', location = {0, 0}, size = {46, 100},
        subviews = {
            ByCode { 'butn', RButton {
                identifier = 'ok  ', location = {12, 10}, size = {23, 80},
                hitEvent = 34, titleList = 510, titleIndex = 1
            } },
        }
    } },
}

// Why a field's entry was refused, by the field's problem number; alert 300 shows the
// text as ^0.
resource 'STR#' (300, "Field problems") {
    /* 1 */ "The entry is not valid.",
    /* 2 */ "The number is too small.",
    /* 3 */ "The number is too large.",
    /* 4 */ "Enter a number.",
    /* 5 */ "The text is too long.",
}

resource 'ALRT' (300, "Field problem") { {0, 0, 100, 360}, 300 }
resource 'DITL' (300) {
    {bounds = {68, 270, 88, 350}, kind = 4, text = "OK"},
    {bounds = {10, 20, 60, 350}, kind = 8, text = "^0"},
}

// The start-up dialog, which is also the About box, one for each range of screen depths;
// all four show the same items. Item 1 dismisses the About box; item 8 is the status line
// where start-up reports what it is loading.
resource 'DLOG' (3800, "Start-up, up to 8 bits") {
    bounds = {0, 0, 200, 400}, itemList = 3800, title = "About Velmora"
}
resource 'DLOG' (3801, "Start-up, 16 bits") {
    bounds = {0, 0, 200, 400}, itemList = 3800, title = "About Velmora"
}
resource 'DLOG' (3802, "Start-up, 24 bits") {
    bounds = {0, 0, 200, 400}, itemList = 3800, title = "About Velmora"
}
resource 'DLOG' (3803, "Start-up, 32 bits") {
    bounds = {0, 0, 200, 400}, itemList = 3800, title = "About Velmora"
}
resource 'DITL' (3800) {
    {bounds = {166, 310, 188, 390}, kind = 4, text = "OK"},
    {bounds = {16, 20, 44, 380}, kind = 8, text = "Velmora"},
    {bounds = {48, 20, 66, 380}, kind = 8, text = "3D scenes and images"},
    {bounds = {70, 20, 88, 380}, kind = 8, text = "Version 1.0"},
    {bounds = {96, 20, 114, 380}, kind = 8, text = "Copyright the Velmora developers."},
    {bounds = {118, 20, 136, 380}, kind = 8, text = "^0"},
    {bounds = {140, 20, 158, 300}, kind = 8, text = "^1"},
    {bounds = {166, 20, 188, 300}, kind = 8, text = ""},
}
