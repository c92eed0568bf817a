// The views that show a component's parameters: the generic view around a library's
// native pane, and the modal dialog that shows a component's own view.
include "types.r";
include "dialog-types.r";

resource 'STR#' (2622, "Component parameters") {
    /* 1 */ "Parameters",
    /* 2 */ "OK",
    /* 3 */ "Cancel",
}

// The view of a component whose library has no companion file: its dialog pane, made
// from the library's dialog resource when the component is set; the view takes the
// pane's size.
resource 'View' (2620) {
    root = ByName { "TPlatformComponentView", RView {
        identifier = 'CVEW', location = {0, 0}, size = {40, 120},
        subviews = {
            ByName { "RPlatformDlogView", RControl {
                identifier = 'PFDG', location = {0, 0}, size = {40, 120}, wantsTarget = 1
            } },
        }
    } },
}

// The parameter dialog: the component's view goes into 'PRMS', which takes its size; the
// dialog grows or shrinks with it, and the row of buttons 'BTNS' keeps its margins to the
// bottom right.
resource 'View' (2622) {
    root = ByName { "RWindow", RWindow {
        location = {0, 0}, size = {80, 220}, kind = 1, target = 'ok  ',
        flagsA = 0x10, flagsB = 0x30, titleList = 2622, titleIndex = 1,
        drawers = ByName { "RDrawerList", RDrawerList { entries = { { 10, ObjectRef { 3 } } } } },  // the erase colour behind the items
        behaviors = {
            ByName { "RDialogBehavior", RDialogBehavior {
                modal = 1, defaultItem = 'ok  ', cancelItem = 'cncl'
            } },
        },
        subviews = {
            ByName { "RView", RView {
                identifier = 'PRMS', location = {0, 0}, size = {36, 220},
                vDeterminer = 2, hDeterminer = 2
            } },
            ByName { "RView", RView {
                identifier = 'BTNS', location = {46, 58}, size = {24, 154},
                vDeterminer = 2, hDeterminer = 2,
                subviews = {
                    ByCode { 'butn', RButton {
                        identifier = 'cncl', location = {0, 0}, size = {24, 74},
                        hitEvent = 34, titleList = 2622, titleIndex = 3
                    } },
                    ByCode { 'butn', RButton {
                        identifier = 'ok  ', location = {0, 80}, size = {24, 74},
                        hitEvent = 34, titleList = 2622, titleIndex = 2
                    } },
                }
            } },
        }
    } },
}
