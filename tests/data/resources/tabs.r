// Tab view templates of the tab views' tests, with the program's own tab rows.

include "../../../resources/types.r";
include "../../../resources/tabviews.r";

resource 'TABS' (540) {
    tabs = {
        { paneTemplate = 541, title = "one" },
        { paneTemplate = 542, title = "two" },
        { title = "three" },
        { title = "four" },
        { title = "five" },
        { title = "six" },
        { title = "the seventh tab" },
    }
}

resource 'STR#' (541) {
    "First page",
    "Second page",
}

resource 'View' (541) {
    root = ByName { "RStaticText", RStaticText {
        identifier = 'PAN1', location = {0, 0}, size = {100, 100}, helpID = 4101,
        textList = 541, textIndex = 1
    } },
}

resource 'View' (542) {
    root = ByName { "RStaticText", RStaticText {
        identifier = 'PAN2', location = {0, 0}, size = {100, 100}, textList = 541, textIndex = 2
    } },
}

// A tab row over its host, and a show-and-hide tab view whose panes are added in code.
resource 'View' (540) {
    root = ByName { "RWindow", RWindow {
        location = {40, 60}, size = {300, 320}, kind = 1, flagsA = 0x10, flagsB = 0x00,
        titleList = -1,
        subviews = {
            ByName { "TTabsView", RView {
                identifier = 'TABV', location = {10, 10}, size = {26, 300}, templateValue = 540
            } },
            ByName { "RView", RView {
                identifier = 'HOST', location = {36, 10}, size = {100, 300}
            } },
            ByName { "RView", RView {
                identifier = 'SHOW', location = {150, 10}, size = {140, 300},
                subviews = {
                    ByName { "RShowHideTabView", RView {
                        identifier = 'SHTV', location = {0, 0}, size = {26, 300}
                    } },
                    ByName { "RView", RView {
                        identifier = 'HOST', location = {26, 0}, size = {100, 296}
                    } },
                }
            } },
        }
    } },
}

// A 'TABS' of no tabs, for a row that starts empty.
resource 'TABS' (543) {
    tabs = {}
}

resource 'STR#' (550) {
    "Name",
    "&Apply",
    "Drag the bars or use the keys: this text is larger than the view that shows it, so it scrolls both ways.",
}

// Every kind of view of this round in one dialog: tabs over their host, a text, a number and
// a time field, a program-drawn button and a scroll view with its two bars.
resource 'View' (550) {
    root = ByName { "RWindow", RWindow {
        location = {40, 60}, size = {260, 400}, kind = 1, flagsA = 0x10, flagsB = 0x00,
        titleList = -1,
        subviews = {
            ByName { "TTabsView", RView {
                identifier = 'TABV', location = {10, 10}, size = {26, 380}, templateValue = 540
            } },
            ByName { "RView", RView { identifier = 'HOST', location = {36, 10}, size = {60, 380} } },
            ByCode { 'edit', REditText {
                identifier = 'TEXT', location = {110, 10}, size = {22, 120}, textList = 550,
                textIndex = 1, maximumLength = 12
            } },
            ByCode { 'nmbr', REditNumber {
                identifier = 'NMBR', location = {110, 140}, size = {22, 80}, value = 5,
                maximum = 100
            } },
            ByName { "REditTime", REditTime {
                identifier = 'TIME', location = {110, 230}, size = {22, 100}
            } },
            ByName { "TNonPlatformButton", TNonPlatformButton {
                identifier = 'APPL', location = {110, 336}, size = {24, 60}, hitEvent = 3,
                titleList = 550, titleIndex = 2
            } },
            ByName { "RScrollViewScrollBar", RScrollViewScrollBar {
                identifier = 'VBAR', location = {0, 0}, size = {10, 10}, axis = 0
            } },
            ByName { "RScrollViewScrollBar", RScrollViewScrollBar {
                identifier = 'HBAR', location = {0, 0}, size = {10, 10}, axis = 1
            } },
            ByCode { 'scrl', RScrollView {
                identifier = 'SCRL', location = {145, 10}, size = {80, 200},
                verticalBar = 'VBAR', horizontalBar = 'HBAR', scrollUnit = {10, 10},
                subviews = {
                    ByName { "RStaticText", RStaticText {
                        location = {0, 0}, size = {200, 400}, textList = 550, textIndex = 3
                    } },
                }
            } },
        }
    } },
}
