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
