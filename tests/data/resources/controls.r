// Control templates of the controls' tests.

include "../../../resources/types.r";

// A document window with a horizontal and a vertical scroll bar whose values pass 16 bits,
// and a plain control with an inset that keeps its size.
resource 'View' (500) {
    root = ByName { "RWindow", RWindow {
        location = {40, 60}, size = {200, 300}, kind = 8, flagsA = 0xD6, flagsB = 0x02,
        titleList = -1,
        subviews = {
            ByCode { 'sbar', RScrollBar {
                identifier = 'HORZ', location = {180, 0}, size = {16, 284}, hitEvent = 40,
                axis = 1, value = 70000, minimum = 0, maximum = 100000
            } },
            ByName { "RScrollBar", RScrollBar {
                identifier = 'VERT', location = {0, 284}, size = {180, 16}, hitEvent = 41,
                axis = 0, value = 3, minimum = 0, maximum = 10
            } },
            ByCode { 'cntl', RControl {
                identifier = 'CTRL', location = {20, 20}, size = {30, 80}, hitEvent = 12,
                hilite = 1, dimmed = 1, sizesWithFrame = 0,
                insetTop = 1, insetLeft = 2, insetBottom = 3, insetRight = 4
            } },
        }
    } },
}

resource 'STR#' (501) {
    "&Push",
    "&Check",
    "&Radio",
    "Static text",
    "Group",
    "&Inside",
    "&Clipped",
}

// Every kind of control from a template: a push button, a check box, a radio button, a
// static text, a group box with a radio inside, a horizontal and a vertical scroll bar, and
// a scroll view with a button inside it.
resource 'View' (501) {
    root = ByName { "RWindow", RWindow {
        location = {40, 60}, size = {240, 320}, kind = 8, flagsA = 0xD6, flagsB = 0x02,
        titleList = -1,
        subviews = {
            ByCode { 'butn', RButton {
                identifier = 'push', location = {10, 10}, size = {20, 80}, hitEvent = 3,
                titleList = 501, titleIndex = 1
            } },
            ByCode { 'chkb', RCheckBox {
                identifier = 'chek', location = {40, 10}, size = {18, 120}, hitEvent = 4,
                state = 1, titleList = 501, titleIndex = 2
            } },
            ByCode { 'radb', RRadio {
                identifier = 'radi', location = {64, 10}, size = {18, 120}, hitEvent = 12,
                titleList = 501, titleIndex = 3
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'stat', location = {88, 10}, size = {18, 120}, hitEvent = 13,
                wordWrap = 0, textList = 501, textIndex = 4
            } },
            ByCode { 'clus', RGroupView {
                identifier = 'grup', location = {110, 10}, size = {60, 130}, hitEvent = 5,
                titleList = 501, titleIndex = 5,
                subviews = {
                    ByCode { 'radb', RRadio {
                        identifier = 'grad', location = {24, 10}, size = {18, 100},
                        hitEvent = 12, state = 1, titleList = 501, titleIndex = 6
                    } },
                }
            } },
            ByCode { 'sbar', RScrollBar {
                identifier = 'hbar', location = {190, 10}, size = {16, 200}, axis = 1,
                value = 25, maximum = 100
            } },
            ByCode { 'sbar', RScrollBar {
                identifier = 'vbar', location = {10, 290}, size = {170, 16}, axis = 0,
                value = 75, maximum = 100
            } },
            ByCode { 'scrl', RScrollView {
                identifier = 'scrl', location = {10, 160}, size = {60, 60},
                contentSize = {200, 200},
                subviews = {
                    ByCode { 'butn', RButton {
                        identifier = 'clip', location = {40, 20}, size = {40, 80},
                        hitEvent = 3, titleList = 501, titleIndex = 7
                    } },
                }
            } },
        }
    } },
}
