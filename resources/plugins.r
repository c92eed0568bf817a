// The plug-in chooser and the texts of the plug-in host.

include "plugin-types.r";
include "dialog-types.r";

// The chooser's title.
resource 'STR#' (6011, "Plug-in chooser") {
    /* 1 */ "Choose a Plug-in",
}

// The chooser: the list of plug-ins 'PLUG' beside the standard OK and Cancel row; a
// double click there ends it as OK does.
resource 'View' (6001) {
    root = ByName { "TPlugDialog", RWindow {
        location = {100, 160}, size = {218, 300}, kind = 1, flagsA = 0x10, flagsB = 0x32,
        titleList = 6011, titleIndex = 1,
        drawers = ByName { "RDrawerList", RDrawerList { entries = { { 10, ObjectRef { 3 } } } } },  // the erase colour behind the items
        behaviors = {
            ByName { "RDialogBehavior", RDialogBehavior {
                modal = 1, defaultItem = 'ok  ', cancelItem = 'cncl'
            } },
        },
        subviews = {
            ByName { "TPlugListView", TPlugListView {
                identifier = 'PLUG', location = {16, 16}, size = {186, 268}, rows = 0,
                columns = 1, rowHeight = 16, columnWidth = 268
            } },
        }
    } },
}
