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
