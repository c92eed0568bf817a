// The extensions window: every family of components and the image module's plug-in kinds,
// the components or plug-ins of the one chosen, and the file, version and comment of the
// component chosen there.

include "types.r";
include "dialog-types.r";

resource 'STR#' (2650, "Extensions window") {
    /* 1 */ "Extensions",
    /* 2 */ "Families and plug-ins",
    /* 3 */ "Components",
    /* 4 */ "File:",
    /* 5 */ "Version:",
    /* 6 */ "Comment:",
    /* 7 */ "&About...",
    /* 8 */ "Close",
}

// The first rows of the family list.
resource 'STR#' (5405, "Plug-in kinds") {
    /* 1 */ "File Format Plug-ins",
    /* 2 */ "Acquire Plug-ins",
    /* 3 */ "Export Plug-ins",
    /* 4 */ "Filter Plug-ins",
}

// The character that pads a component's name at its end; the lists show blanks for it.
resource 'STR#' (9922, "Component name padding") {
    /* 1 */ "_",
}

// The two lists lie on white paper, each in a scroll view that clips it, with its scroll bar
// along the paper's right edge, shown while rows are out of sight; a list's frame reaches
// only as far as its last row. The lists draw their rows and then their selection through
// the shared drawers. Close is both the default and the cancel item.
resource 'View' (2650) {
    root = ByName { "TAboutXWindow", RWindow {
        location = {0, 0}, size = {364, 544}, kind = 1, target = 'FAMI',
        flagsA = 0x10, flagsB = 0x30, titleList = 2650, titleIndex = 1,
        drawers = ByName { "RDrawerList", RDrawerList { entries = { { 10, ObjectRef { 3 } } } } },  // the erase colour behind the items
        behaviors = {
            ByName { "RDialogBehavior", RDialogBehavior {
                modal = 1, defaultItem = 'ok  ', cancelItem = 'ok  '
            } },
        },
        subviews = {
            ByCode { 'stat', RStaticText {
                identifier = 'FAML', location = {12, 12}, size = {16, 200},
                wordWrap = 0, textList = 2650, textIndex = 2
            } },
            ByName { "RView", RView {
                identifier = 'FAMP', location = {30, 12}, size = {208, 200},
                drawers = ByName { "RDrawerList", RDrawerList { entries = {
                    { 10, ByName { "RWhiteDrawer", RDrawer {} } },
                } } },
                subviews = {
                    ByCode { 'scrl', RScrollView {
                        identifier = 'FAMS', location = {0, 0}, size = {208, 184},
                        verticalBar = 'FAMV', barInsetTop = 1, barInsetBottom = -1,
                        subviews = {
                            ByName { "TCompFamilyListView", RTextListView {
                                identifier = 'FAMI', location = {0, 0}, size = {208, 184},
                                // The rows, then the selection's colours over them.
                                drawers = ByName { "RDrawerList", RDrawerList { entries = {
                                    { 64, ObjectRef { 2 } }, { 64, ObjectRef { 7 } },
                                } } },
                                wantsTarget = 1, rows = 0, columns = 1, rowHeight = 16,
                                columnWidth = 184
                            } },
                        }
                    } },
                    ByName { "RScrollViewScrollBar", RScrollViewScrollBar {
                        identifier = 'FAMV', location = {0, 184}, size = {208, 16}, axis = 0
                    } },
                }
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'COMH', location = {12, 224}, size = {16, 308},
                wordWrap = 0, textList = 2650, textIndex = 3
            } },
            ByName { "RView", RView {
                identifier = 'COMW', location = {30, 224}, size = {208, 308},
                drawers = ByName { "RDrawerList", RDrawerList { entries = {
                    { 10, ByName { "RWhiteDrawer", RDrawer {} } },
                } } },
                subviews = {
                    ByCode { 'scrl', RScrollView {
                        identifier = 'COMS', location = {0, 0}, size = {208, 292},
                        verticalBar = 'COMV', barInsetTop = 1, barInsetBottom = -1,
                        subviews = {
                            ByName { "TCompListView", RTextListView {
                                identifier = 'COMP', location = {0, 0}, size = {208, 292},
                                // The rows, then the selection's colours over them.
                                drawers = ByName { "RDrawerList", RDrawerList { entries = {
                                    { 64, ObjectRef { 2 } }, { 64, ObjectRef { 7 } },
                                } } },
                                rows = 0, columns = 1, rowHeight = 16,
                                columnWidth = 292
                            } },
                        }
                    } },
                    ByName { "RScrollViewScrollBar", RScrollViewScrollBar {
                        identifier = 'COMV', location = {0, 292}, size = {208, 16}, axis = 0
                    } },
                }
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'FILL', location = {250, 12}, size = {16, 70},
                wordWrap = 0, textList = 2650, textIndex = 4
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'FILE', location = {250, 88}, size = {16, 444}, wordWrap = 0,
                templateValue = 1
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'VERL', location = {270, 12}, size = {16, 70},
                wordWrap = 0, textList = 2650, textIndex = 5
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'VERS', location = {270, 88}, size = {16, 444}, wordWrap = 0,
                templateValue = 1
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'COML', location = {290, 12}, size = {16, 70},
                wordWrap = 0, textList = 2650, textIndex = 6
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'COMT', location = {290, 88}, size = {32, 444}
            } },
            ByCode { 'butn', RButton {
                identifier = 'PSAB', location = {328, 12}, size = {24, 100},
                hitEvent = 3, titleList = 2650, titleIndex = 7
            } },
            ByCode { 'butn', RButton {
                identifier = 'ok  ', location = {328, 444}, size = {24, 88},
                hitEvent = 34, titleList = 2650, titleIndex = 8
            } },
        }
    } },
}
