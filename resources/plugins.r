// The plug-in chooser and the texts of the plug-in host.

include "plugin-types.r";

// The chooser's title and buttons.
resource 'STR#' (6011, "Plug-in chooser") {
    /* 1 */ "Choose a Plug-in",
    /* 2 */ "OK",
    /* 3 */ "Cancel",
}

// The chooser: the list of plug-ins 'PLUG'; a double click there ends it as OK does.
resource 'View' (6001) {
    root = ByName { "RWindow", RWindow {
        location = {100, 160}, size = {250, 300}, kind = 1, flagsA = 0x10, flagsB = 0x32,
        titleList = 6011, titleIndex = 1,
        subviews = {
            ByName { "TPlugListView", TPlugListView {
                identifier = 'PLUG', location = {16, 16}, size = {186, 268}, rows = 0,
                columns = 1, rowHeight = 16, columnWidth = 268
            } },
            ByName { "RButton", RButton {
                identifier = 'cncl', location = {214, 114}, size = {24, 80},
                titleList = 6011, titleIndex = 3
            } },
            ByName { "RButton", RButton {
                identifier = 'ok  ', location = {214, 204}, size = {24, 80},
                titleList = 6011, titleIndex = 2
            } },
        }
    } },
}
