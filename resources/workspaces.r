// Workspaces: the Workspace menu, the Save and Delete dialogs and the factory arrangements.

include "types.r";
include "workspace-types.r";
include "dialog-types.r";

const kWorkspaceMenu = 63;
const kCommandSaveWorkspace = 401;
const kCommandManageWorkspaces = 402;

// Items 1-3 are the menu's own; the user's workspaces follow from item 4.
resource 'CMNU' (kWorkspaceMenu, "Workspace") {
    menuID = kWorkspaceMenu,
    title = "Wor&kspace",
    items = {
        { "&Save Workspace...", command = kCommandSaveWorkspace },
        { "&Delete Workspace...", command = kCommandManageWorkspaces },
        { "-", command = 0 },
    },
}

// The start of a proposed workspace name; a number follows it.
resource 'STR#' (1703, "Workspace names") {
    /* 1 */ "Workspace ",
}

// The texts of the Save and Delete dialogs.
resource 'STR#' (10005, "Workspace dialogs") {
    /* 1 */ "OK",
    /* 2 */ "Cancel",
    /* 3 */ "Save the arrangement of the windows as:",
    /* 4 */ "Delete",
    /* 5 */ "Choose the workspace to delete:",
}

// The Save dialog: the name is edited in 'NAME' (a workspace name holds 31 characters).
resource 'View' (10005) {
    root = ByName { "RWindow", RWindow {
        location = {120, 160}, size = {110, 320}, kind = 1, flagsA = 0x10, flagsB = 0x32,
        drawers = ByName { "RDrawerList", RDrawerList { entries = { { 10, ObjectRef { 3 } } } } },  // the erase colour behind the items
        behaviors = {
            ByName { "RDialogBehavior", RDialogBehavior {
                modal = 1, defaultItem = 'ok  ', cancelItem = 'cncl'
            } },
        },
        subviews = {
            ByName { "RStaticText", RStaticText {
                location = {10, 16}, size = {18, 288}, textList = 10005, textIndex = 3
            } },
            ByName { "REditText", REditText {
                identifier = 'NAME', location = {32, 16}, size = {22, 288}, maximumLength = 31
            } },
            ByName { "RButton", RButton {
                identifier = 'cncl', location = {74, 134}, size = {24, 80},
                hitEvent = 34, titleList = 10005, titleIndex = 2
            } },
            ByName { "RButton", RButton {
                identifier = 'ok  ', location = {74, 224}, size = {24, 80},
                hitEvent = 34, titleList = 10005, titleIndex = 1
            } },
        }
    } },
}

// The Delete dialog: the list of the workspaces' names.
resource 'View' (10006) {
    root = ByName { "RWindow", RWindow {
        location = {100, 160}, size = {250, 300}, kind = 1, flagsA = 0x10, flagsB = 0x32,
        drawers = ByName { "RDrawerList", RDrawerList { entries = { { 10, ObjectRef { 3 } } } } },  // the erase colour behind the items
        behaviors = {
            ByName { "RDialogBehavior", RDialogBehavior {
                modal = 1, defaultItem = 'ok  ', cancelItem = 'cncl'
            } },
        },
        subviews = {
            ByName { "RStaticText", RStaticText {
                location = {10, 16}, size = {18, 268}, textList = 10005, textIndex = 5
            } },
            ByName { "TWSListView", TWSListView {
                identifier = 'LIST', location = {32, 16}, size = {170, 268}, rows = 0,
                columns = 1, rowHeight = 16, columnWidth = 268
            } },
            ByName { "RButton", RButton {
                identifier = 'cncl', location = {214, 114}, size = {24, 80},
                hitEvent = 34, titleList = 10005, titleIndex = 2
            } },
            ByName { "RButton", RButton {
                identifier = 'ok  ', location = {214, 204}, size = {24, 80},
                hitEvent = 34, titleList = 10005, titleIndex = 4
            } },
        }
    } },
}

// The factory arrangements: the first made for a screen that fits is used.
resource 'prwk' (1, "Large screen") {
    text = "{ wlst { work { name \"@WLarge Screen\" wind { } afrb 1000 afrl 0 afrr 1600 "
           "afrt 0 apst 2 sszh 1600 sszv 1000 vers 350 TbSt 0 TbSw 1 } } }",
}

resource 'prwk' (2, "Standard screen") {
    text = "{ wlst { work { name \"@WStandard Screen\" wind { } afrb 480 afrl 0 afrr 640 "
           "afrt 0 apst 2 sszh 640 sszv 480 vers 350 TbSt 0 TbSw 1 } } }",
}
