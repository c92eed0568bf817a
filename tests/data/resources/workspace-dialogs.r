// The Save and Delete dialogs of the workspace tests: the program's templates with the
// tests' scripted dialog behaviour.

include "../../../resources/workspace-types.r";
include "../../../resources/dialog-types.r";

resource 'STR#' (10005, "Workspace dialogs") {
    /* 1 */ "OK",
    /* 2 */ "Cancel",
}

resource 'View' (10005) {
    root = ByName { "RWindow", RWindow {
        location = {120, 160}, size = {110, 320}, kind = 1, flagsA = 0x10, flagsB = 0x32,
        behaviors = { ByName { "TestScriptedDialog", RDialogBehavior { defaultItem = 'ok  ', cancelItem = 'cncl' } } },
        subviews = {
            ByName { "RStaticText", RStaticText {
                identifier = 'NAME', location = {32, 16}, size = {22, 288}
            } },
            ByName { "RButton", RButton {
                identifier = 'cncl', location = {74, 134}, size = {24, 80},
                titleList = 10005, titleIndex = 2
            } },
            ByName { "RButton", RButton {
                identifier = 'ok  ', location = {74, 224}, size = {24, 80},
                titleList = 10005, titleIndex = 1
            } },
        }
    } },
}

resource 'View' (10006) {
    root = ByName { "RWindow", RWindow {
        location = {100, 160}, size = {250, 300}, kind = 1, flagsA = 0x10, flagsB = 0x32,
        behaviors = { ByName { "TestScriptedDialog", RDialogBehavior { defaultItem = 'ok  ', cancelItem = 'cncl' } } },
        subviews = {
            ByName { "TWSListView", TWSListView {
                identifier = 'LIST', location = {32, 16}, size = {170, 268}, rows = 0,
                columns = 1, rowHeight = 16, columnWidth = 268
            } },
            ByName { "RButton", RButton {
                identifier = 'ok  ', location = {214, 204}, size = {24, 80},
                titleList = 10005, titleIndex = 1
            } },
        }
    } },
}
