// The component choosers: a family's components in a pop-up menu above the chosen
// component's own view, with a preview beside it or without, and the chooser of an ordered
// list of components with the dialog that adds one.
include "types.r";
include "dialog-types.r";

// Item 1: the menu's first item when a chooser offers no component at all.
resource 'STR#' (2660, "Component chooser") {
    /* 1 */ "None",
}

resource 'STR#' (2616, "Component lists") {
    /* 1 */ "Add Component",
    /* 2 */ "OK",
    /* 3 */ "Cancel",
    /* 4 */ "Add...",
    /* 5 */ "Remove",
    /* 6 */ "Up",
    /* 7 */ "Down",
}

// The chooser with a preview: the family's name and the pop-up in a row, the component's
// view in 'COVW' and the preview 'PRVW' to its right.
resource 'View' (2609) {
    root = ByName { "TCoChViewWithPrvw", RView {
        identifier = 'COCH', location = {0, 0}, size = {236, 480},
        subviews = {
            ByCode { 'stat', RStaticText {
                identifier = 'NAME', location = {11, 8}, size = {16, 120}
            } },
            ByCode { 'popp', RPopupView {
                identifier = 'MENU', location = {8, 132}, size = {22, 196}, hitEvent = 11
            } },
            ByName { "RView", RView {
                identifier = 'COVW', location = {40, 8}, size = {188, 320}
            } },
            ByName { "TCoChPreview", RView {
                identifier = 'PRVW', location = {40, 340}, size = {128, 128}
            } },
        }
    } },
}

// The chooser without a preview.
resource 'View' (2610) {
    root = ByName { "TComponentChooserView", RView {
        identifier = 'COCH', location = {0, 0}, size = {236, 336},
        subviews = {
            ByCode { 'stat', RStaticText {
                identifier = 'NAME', location = {11, 8}, size = {16, 120}
            } },
            ByCode { 'popp', RPopupView {
                identifier = 'MENU', location = {8, 132}, size = {22, 196}, hitEvent = 11
            } },
            ByName { "RView", RView {
                identifier = 'COVW', location = {40, 8}, size = {188, 320}
            } },
        }
    } },
}

// The list chooser: the list with its buttons on the left, the chooser of the selected
// element's component on the right.
resource 'View' (2617) {
    root = ByName { "ComponentListChooserView", RView {
        identifier = 'COCH', location = {0, 0}, size = {236, 544},
        subviews = {
            ByName { "ComponentListView", RTextListView {
                identifier = 'LIST', location = {8, 8}, size = {184, 144}, rows = 0,
                columns = 1, rowHeight = 16, columnWidth = 144
            } },
            ByCode { 'butn', RButton {
                identifier = 'ADDB', location = {198, 8}, size = {22, 70}, hitEvent = 3,
                titleList = 2616, titleIndex = 4
            } },
            ByCode { 'butn', RButton {
                identifier = 'REMO', location = {198, 82}, size = {22, 70}, hitEvent = 3,
                titleList = 2616, titleIndex = 5
            } },
            ByCode { 'butn', RButton {
                identifier = 'UPBU', location = {8, 156}, size = {22, 50}, hitEvent = 3,
                titleList = 2616, titleIndex = 6
            } },
            ByCode { 'butn', RButton {
                identifier = 'DOWN', location = {34, 156}, size = {22, 50}, hitEvent = 3,
                titleList = 2616, titleIndex = 7
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'NAME', location = {11, 216}, size = {16, 80}
            } },
            ByCode { 'popp', RPopupView {
                identifier = 'MENU', location = {8, 300}, size = {22, 236}, hitEvent = 11
            } },
            ByName { "RView", RView {
                identifier = 'COVW', location = {40, 216}, size = {188, 320}
            } },
        }
    } },
}

// The dialog of the list chooser's Add... button: the family's components in 'LIST'.
resource 'View' (2616) {
    root = ByName { "RWindow", RWindow {
        location = {0, 0}, size = {232, 240}, kind = 1, target = 'LIST',
        flagsA = 0x10, flagsB = 0x30, titleList = 2616, titleIndex = 1,
        drawers = ByName { "RDrawerList", RDrawerList { entries = { { 10, ObjectRef { 3 } } } } },  // the erase colour behind the items
        behaviors = {
            ByName { "RDialogBehavior", RDialogBehavior {
                modal = 1, defaultItem = 'ok  ', cancelItem = 'cncl'
            } },
        },
        subviews = {
            ByName { "TCompListView", RTextListView {
                identifier = 'LIST', location = {12, 12}, size = {174, 216}, rows = 0,
                columns = 1, rowHeight = 16, columnWidth = 216, wantsTarget = 1
            } },
            ByCode { 'butn', RButton {
                identifier = 'cncl', location = {198, 62}, size = {24, 74},
                hitEvent = 34, titleList = 2616, titleIndex = 3
            } },
            ByCode { 'butn', RButton {
                identifier = 'ok  ', location = {198, 154}, size = {24, 74},
                hitEvent = 34, titleList = 2616, titleIndex = 2
            } },
        }
    } },
}
