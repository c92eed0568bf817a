// The batch queue's window, a job's settings dialog and their texts.

include "plugin-types.r";
include "dialog-types.r";

// The queue's list and the settings dialog's filter list read the fields of a text list.
type TQueueListView : RTextTableFields {
    array subviews: count16 {
        any view;
    } = {};
}

type TFilterListView : RTextTableFields {
    array subviews: count16 {
        any view;
    } = {};
}

resource 'STR#' (1600, "Batch queue") {
    /* 1 */ "Batch Processing",
    /* 2 */ "Settings",
    /* 3 */ "Stop",
    /* 4 */ "Launch",
    /* 5 */ "Pause",
    /* 6 */ "Resume",
    /* 7 */ "File",
    /* 8 */ "Output",
    /* 9 */ "Status",
    /* 10 */ "Add...",
    /* 11 */ "Delete",
    /* 12 */ "Clear",
    /* 13 */ "Settings...",
}

resource 'STR#' (3030, "Job started") { /* 1 */ "Started at " }
resource 'STR#' (3035, "Job done") { /* 1 */ "Done in " }
resource 'STR#' (3065, "Batch file chooser") { /* 1 */ "Add Files to the Batch Queue" }
resource 'STR#' (3066, "Batch files refused") {
    /* 1 */ "Some of the chosen files cannot be processed and were left out.",
}
resource 'STR ' (3031, "Job failed") { "Failed: " }
resource 'STR ' (3040, "Job stopped") { "Stopped " }
resource 'STR ' (3041, "Job failure code") { " (code " }
resource 'STR ' (3042, "Job failure code end") { ") " }
resource 'STR ' (3043, "Job paused") { "Paused " }

// The queue: the column headers over the list, the buttons below it; Launch is the
// default button.
resource 'View' (1020) {
    root = ByName { "TBatchQueueWindow", RWindow {
        location = {60, 8}, size = {300, 1000}, kind = 1, flagsA = 0xA0, flagsB = 0x30,
        titleList = 1600, titleIndex = 1,
        drawers = ByName { "RDrawerList", RDrawerList { entries = { { 10, ObjectRef { 3 } } } } },  // the erase colour behind the items
        behaviors = {
            ByName { "RDialogBehavior", RDialogBehavior {
                modal = 0, defaultItem = 'LAUN', cancelItem = '    '
            } },
        },
        subviews = {
            ByName { "TQueueView", RView {
                identifier = 'ROOT', location = {0, 0}, size = {300, 1000},
                subviews = {
                    ByCode { 'stat', RStaticText {
                        identifier = 'FNCS', location = {8, 8}, size = {16, 180},
                        wordWrap = 0, textList = 1600, textIndex = 7
                    } },
                    ByCode { 'stat', RStaticText {
                        identifier = 'IMGF', location = {8, 190}, size = {16, 110},
                        wordWrap = 0, textList = 1600, textIndex = 8
                    } },
                    ByCode { 'stat', RStaticText {
                        identifier = 'STTS', location = {8, 300}, size = {16, 692},
                        wordWrap = 0, textList = 1600, textIndex = 9
                    } },
                    // White paper under the list, whose frame only reaches its last row;
                    // the list takes it as its erase colour too.
                    ByName { "RView", RView {
                        identifier = 'PAPR', location = {28, 8}, size = {220, 984},
                        drawers = ByName { "RDrawerList", RDrawerList { entries = {
                            { 10, ByName { "RWhiteDrawer", RDrawer {} } },
                        } } },
                        subviews = {
                            ByName { "TQueueListView", TQueueListView {
                                identifier = 'LIST', location = {0, 0}, size = {220, 984},
                                rows = 0, columns = 1, rowHeight = 16, columnWidth = 984
                            } },
                        }
                    } },
                    ByCode { 'butn', RButton {
                        identifier = 'ADD_', location = {262, 8}, size = {26, 84},
                        hitEvent = 3, titleList = 1600, titleIndex = 10
                    } },
                    ByCode { 'butn', RButton {
                        identifier = 'DEL_', location = {262, 100}, size = {26, 84},
                        hitEvent = 3, titleList = 1600, titleIndex = 11
                    } },
                    ByCode { 'butn', RButton {
                        identifier = 'CLEA', location = {262, 192}, size = {26, 84},
                        hitEvent = 3, titleList = 1600, titleIndex = 12
                    } },
                    ByCode { 'butn', RButton {
                        identifier = 'SETT', location = {262, 284}, size = {26, 100},
                        hitEvent = 3, titleList = 1600, titleIndex = 13
                    } },
                    ByCode { 'butn', RButton {
                        identifier = 'PAUS', location = {262, 812}, size = {26, 84},
                        hitEvent = 3, titleList = 1600, titleIndex = 5
                    } },
                    ByCode { 'butn', RButton {
                        identifier = 'LAUN', location = {262, 904}, size = {26, 88},
                        hitEvent = 3, titleList = 1600, titleIndex = 4
                    } },
                }
            } },
        }
    } },
}

resource 'STR#' (6020, "Job settings") {
    /* 1 */ "Job Settings",
    /* 2 */ "OK",
    /* 3 */ "Cancel",
    /* 4 */ "Easy enhance",
    /* 5 */ "Enhance",
    /* 6 */ "Apply a filter",
    /* 7 */ "Save as:",
    /* 8 */ "Options",
    /* 9 */ "Resample to",
    /* 10 */ "dpi",
    /* 11 */ "Add colours",
    /* 12 */ "Remove lines",
    /* 13 */ "NTSC colours",
    /* 14 */ "Threshold:",
    /* 15 */ "Depth:",
    /* 16 */ "Adaptive palette",
    /* 17 */ "System palette",
    /* 18 */ "Dither",
    /* 19 */ "The image is resampled to print well and gets in-between colours as it needs.",
}

resource 'CMNU' (6007, "Job depths") {
    menuID = 6007,
    title = "Depth",
    items = {
        { "1 bit", command = 0 },
        { "2 bits", command = 0 },
        { "4 bits", command = 0 },
        { "8 bits", command = 0 },
        { "16 bits", command = 0 },
        { "32 bits", command = 0 },
    },
}

// A job's settings: the mode's radios choose the pane shown below them.
resource 'View' (6007) {
    root = ByName { "TTevSettingsDlg", RWindow {
        location = {0, 0}, size = {360, 420}, kind = 1, flagsA = 0x10, flagsB = 0x30,
        titleList = 6020, titleIndex = 1,
        drawers = ByName { "RDrawerList", RDrawerList { entries = { { 10, ObjectRef { 3 } } } } },  // the erase colour behind the items
        behaviors = {
            ByName { "RDialogBehavior", RDialogBehavior {
                modal = 1, defaultItem = 'ok  ', cancelItem = 'cncl'
            } },
        },
        subviews = {
            ByCode { 'dlog', RDlogView {
                identifier = 'DLOG', location = {0, 0}, size = {360, 420},
                defaultItem = 'ok  ', cancelItem = 'cncl',
                subviews = {
                    ByCode { 'clus', RGroupView {
                        identifier = 'MODE', location = {8, 10}, size = {28, 400},
                        hitEvent = 5, titleList = -1,
                        subviews = {
                            ByCode { 'radb', RRadio {
                                identifier = 'EASB', location = {4, 0}, size = {20, 130},
                                hitEvent = 12, state = 1, titleList = 6020, titleIndex = 4
                            } },
                            ByCode { 'radb', RRadio {
                                identifier = 'ENHB', location = {4, 135}, size = {20, 120},
                                hitEvent = 12, titleList = 6020, titleIndex = 5
                            } },
                            ByCode { 'radb', RRadio {
                                identifier = 'FILB', location = {4, 260}, size = {20, 140},
                                hitEvent = 12, titleList = 6020, titleIndex = 6
                            } },
                        }
                    } },
                    ByName { "RView", RView {
                        identifier = 'EASV', location = {44, 10}, size = {230, 400},
                        subviews = {
                            ByCode { 'stat', RStaticText {
                                identifier = 'EAST', location = {10, 0}, size = {60, 400},
                                wordWrap = 1, textList = 6020, textIndex = 19
                            } },
                        }
                    } },
                    ByName { "RView", RView {
                        identifier = 'ENHV', location = {44, 10}, size = {230, 400}, shown = 0,
                        subviews = {
                            ByCode { 'chkb', RCheckBox {
                                identifier = 'IDPI', location = {0, 0}, size = {20, 120},
                                hitEvent = 4, titleList = 6020, titleIndex = 9
                            } },
                            ByCode { 'edit', REditText {
                                identifier = 'PRDP', location = {0, 125}, size = {20, 50},
                                wordWrap = 0, textList = -1, maximumLength = 5
                            } },
                            ByCode { 'stat', RStaticText {
                                identifier = 'DPIT', location = {0, 180}, size = {20, 40},
                                wordWrap = 0, textList = 6020, textIndex = 10
                            } },
                            ByCode { 'chkb', RCheckBox {
                                identifier = 'ADDC', location = {26, 0}, size = {20, 180},
                                hitEvent = 4, state = 1, titleList = 6020, titleIndex = 11
                            } },
                            ByCode { 'chkb', RCheckBox {
                                identifier = 'RMLP', location = {52, 0}, size = {20, 180},
                                hitEvent = 4, titleList = 6020, titleIndex = 12
                            } },
                            ByCode { 'chkb', RCheckBox {
                                identifier = 'NTSC', location = {52, 200}, size = {20, 180},
                                hitEvent = 4, titleList = 6020, titleIndex = 13
                            } },
                            ByCode { 'stat', RStaticText {
                                identifier = 'TRST', location = {78, 0}, size = {20, 90},
                                wordWrap = 0, textList = 6020, textIndex = 14
                            } },
                            ByCode { 'edit', REditText {
                                identifier = 'TRSH', location = {78, 95}, size = {20, 50},
                                wordWrap = 0, textList = -1, maximumLength = 5
                            } },
                            ByCode { 'stat', RStaticText {
                                identifier = 'DPTT', location = {106, 0}, size = {20, 90},
                                wordWrap = 0, textList = 6020, textIndex = 15
                            } },
                            ByCode { 'popp', RPopupView {
                                identifier = 'PRDE', location = {104, 95}, size = {20, 120},
                                hitEvent = 11, menuID = 6007
                            } },
                            ByCode { 'clus', RGroupView {
                                identifier = 'PALS', location = {132, 0}, size = {28, 400},
                                hitEvent = 5, titleList = -1,
                                subviews = {
                                    ByCode { 'radb', RRadio {
                                        identifier = 'ADPL', location = {4, 0}, size = {20, 180},
                                        hitEvent = 12, state = 1, titleList = 6020, titleIndex = 16
                                    } },
                                    ByCode { 'radb', RRadio {
                                        identifier = 'SYPL', location = {4, 200}, size = {20, 180},
                                        hitEvent = 12, titleList = 6020, titleIndex = 17
                                    } },
                                }
                            } },
                            ByCode { 'chkb', RCheckBox {
                                identifier = 'DITH', location = {166, 0}, size = {20, 180},
                                hitEvent = 4, state = 1, titleList = 6020, titleIndex = 18
                            } },
                        }
                    } },
                    ByName { "RView", RView {
                        identifier = 'FILV', location = {44, 10}, size = {230, 400}, shown = 0,
                        subviews = {
                            ByName { "TFilterListView", TFilterListView {
                                identifier = 'PLUG', location = {0, 0}, size = {220, 400},
                                rows = 0, columns = 1, rowHeight = 16, columnWidth = 400
                            } },
                        }
                    } },
                    ByCode { 'stat', RStaticText {
                        identifier = 'FRMT', location = {284, 10}, size = {20, 70},
                        wordWrap = 0, textList = 6020, textIndex = 7
                    } },
                    ByCode { 'popp', RPopupView {
                        identifier = 'FORM', location = {282, 85}, size = {20, 200},
                        hitEvent = 11
                    } },
                    ByCode { 'butn', RButton {
                        identifier = 'OPTI', location = {280, 295}, size = {24, 100},
                        hitEvent = 3, titleList = 6020, titleIndex = 8
                    } },
                    ByCode { 'butn', RButton {
                        identifier = 'ok  ', location = {322, 320}, size = {26, 90},
                        hitEvent = 34, titleList = 6020, titleIndex = 2
                    } },
                    ByCode { 'butn', RButton {
                        identifier = 'cncl', location = {322, 220}, size = {26, 90},
                        hitEvent = 34, titleList = 6020, titleIndex = 3
                    } },
                }
            } },
        }
    } },
}
