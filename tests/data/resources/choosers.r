// The windows of the choosers' tests: a chooser with the test's preview, and the program's
// list chooser, each in a modal window that the test's script ends.
include "../../../resources/types.r";
include "../../../resources/dialog-types.r";

resource 'View' (3200) {
    root = ByName { "RWindow", RWindow {
        location = {0, 0}, size = {244, 488}, kind = 1, flagsA = 0x10, flagsB = 0x30,
        drawers = ByName { "RDrawerList", RDrawerList { entries = { { 10, ObjectRef { 3 } } } } },
        behaviors = { ByName { "RDialogBehavior", RDialogBehavior { modal = 1 } } },
        subviews = {
            ByName { "TCoChViewWithPrvw", RView {
                identifier = 'COCH', location = {4, 4}, size = {236, 480},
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
                    ByName { "TestChooserPreview", RView {
                        identifier = 'PRVW', location = {40, 340}, size = {128, 128}
                    } },
                }
            } },
        }
    } },
}

resource 'View' (3201) {
    root = ByName { "RWindow", RWindow {
        location = {0, 0}, size = {244, 552}, kind = 1, flagsA = 0x10, flagsB = 0x30,
        drawers = ByName { "RDrawerList", RDrawerList { entries = { { 10, ObjectRef { 3 } } } } },
        behaviors = { ByName { "RDialogBehavior", RDialogBehavior { modal = 1 } } },
        subviews = {
            ByName { "RIncludeView", RIncludeView {
                location = {4, 4}, size = {236, 544}, templateID = 2617
            } },
        }
    } },
}

// A chooser without its area, and a list chooser without its buttons.
resource 'View' (3202) {
    root = ByName { "TComponentChooserView", RView {
        identifier = 'COCH', location = {0, 0}, size = {40, 200},
        subviews = {
            ByCode { 'popp', RPopupView {
                identifier = 'MENU', location = {8, 8}, size = {22, 180}, hitEvent = 11
            } },
        }
    } },
}
resource 'View' (3203) {
    root = ByName { "ComponentListChooserView", RView {
        identifier = 'COCH', location = {0, 0}, size = {200, 200},
        subviews = {
            ByCode { 'popp', RPopupView {
                identifier = 'MENU', location = {8, 8}, size = {22, 180}, hitEvent = 11
            } },
            ByName { "ComponentListView", RTextListView {
                identifier = 'LIST', location = {40, 8}, size = {100, 180}, rows = 0,
                columns = 1, rowHeight = 16, columnWidth = 180
            } },
            ByName { "RView", RView {
                identifier = 'COVW', location = {140, 8}, size = {50, 180}
            } },
        }
    } },
}
