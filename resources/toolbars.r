// The toolbars, their windows and the menu and dialog of the dockable windows.

include "types.r";
include "icon-types.r";
include "dialog-types.r";

const kCommandNewTool = 10;
const kCommandOpenTool = 20;
const kCommandSaveTool = 30;
const kCommandUndoTool = 101;
const kCommandCutTool = 103;
const kCommandCopyTool = 104;
const kCommandPasteTool = 105;
const kCommandPrintTool = 178;
const kCommandToolbarsItem = 67;
const kDockableFloatingKind = 0x40;

// The main toolbar: the framework's standard commands as buttons, in three groups.
resource 'TBAR' (850, "Main toolbar") {
    name = "Standard",
    entries = {
        Tool { kCommandNewTool, 0, kCommandNewTool, "New" },
        Tool { kCommandOpenTool, 0, kCommandOpenTool, "Open" },
        Tool { kCommandSaveTool, 0, kCommandSaveTool, "Save" },
        EndGroup {},
        Tool { kCommandUndoTool, 0, kCommandUndoTool, "Undo" },
        Tool { kCommandCutTool, 0, kCommandCutTool, "Cut" },
        Tool { kCommandCopyTool, 0, kCommandCopyTool, "Copy" },
        Tool { kCommandPasteTool, 0, kCommandPasteTool, "Paste" },
        EndGroup {},
        Tool { kCommandPrintTool, 0, kCommandPrintTool, "Print" },
        EndGroup {},
    },
}

// Titles of the windows and items below.
resource 'STR#' (850, "Toolbar texts") {
    /* 1 */ "Toolbars",
    /* 2 */ "OK",
    /* 3 */ "Cancel",
    /* 4 */ "Show the checked windows:",
}

// The main toolbar's window: a dockable window round the toolbar, which start-up fills
// from 'TBAR' 850.
resource 'View' (850, "Main toolbar window") {
    root = ByName { "RSimpleToolbarWindow", RWindow {
        location = {0, 0}, size = {29, 260}, kind = kDockableFloatingKind, flagsA = 0x20,
        flagsB = 0x0A, titleList = 850, titleIndex = 1,
        drawers = ByName { "RDrawerList", RDrawerList { entries = { { 10, ObjectRef { 3 } } } } },  // the erase colour round the toolbar
        subviews = {
            ByName { "TToolbarView", RView {
                identifier = 'tool', location = {4, 4}, size = {21, 252}, vDeterminer = 5,
                hDeterminer = 5
            } },
        }
    } },
}

// The Toolbars dialog: a list of the dockable windows with checks.
resource 'View' (852, "Toolbars dialog") {
    root = ByName { "RWindow", RWindow {
        location = {120, 160}, size = {230, 280}, kind = 1, flagsA = 0x10, flagsB = 0x32,
        titleList = 850, titleIndex = 1,
        drawers = ByName { "RDrawerList", RDrawerList { entries = { { 10, ObjectRef { 3 } } } } },  // the erase colour behind the items
        behaviors = {
            ByName { "RDialogBehavior", RDialogBehavior {
                modal = 1, defaultItem = 'ok  ', cancelItem = 'cncl'
            } },
        },
        subviews = {
            ByCode { 'dlog', RDlogView {
                location = {0, 0}, size = {230, 280}, defaultItem = 'ok  ', cancelItem = 'cncl',
                subviews = {
                    ByName { "RStaticText", RStaticText {
                        location = {12, 16}, size = {18, 248}, textList = 850, textIndex = 4
                    } },
                    ByName { "RToolbarListView", RTextListView {
                        identifier = 'tblt', location = {36, 16}, size = {140, 248},
                        rows = 0, columns = 1, rowHeight = 18, columnWidth = 248
                    } },
                    ByCode { 'butn', RButton {
                        identifier = 'ok  ', location = {190, 104}, size = {24, 76},
                        hitEvent = 34, titleList = 850, titleIndex = 2
                    } },
                    ByCode { 'butn', RButton {
                        identifier = 'cncl', location = {190, 188}, size = {24, 76},
                        hitEvent = 34, titleList = 850, titleIndex = 3
                    } },
                }
            } },
        }
    } },
}

// The window that toolbars of other 'TBAR' resources open in.
resource 'View' (10000, "Toolbar window") {
    root = ByName { "RSimpleToolbarWindow", RWindow {
        location = {0, 0}, size = {120, 31}, kind = kDockableFloatingKind, flagsA = 0x20,
        flagsB = 0x0A, titleList = 850, titleIndex = 1,
        drawers = ByName { "RDrawerList", RDrawerList { entries = { { 10, ObjectRef { 3 } } } } },  // the erase colour round the toolbar
        subviews = {
            ByName { "TToolbarView", RView {
                identifier = 'tool', location = {4, 4}, size = {112, 23}, vDeterminer = 5,
                hDeterminer = 5
            } },
        }
    } },
}

// The frame's pop-up menu: the windows follow these items, one per dockable window.
resource 'CMNU' (13100, "Dock menu") {
    menuID = 13100,
    title = "Docking",
    items = {
        { "Tool&bars...", command = kCommandToolbarsItem },
        { "-", command = 0 },
    },
}

// The buttons' pictures; each command's selected look (its number + 50) is the picture
// inverted inside a frame.
resource 'SICN' (10) {
    image =
        $"0000"
        $"7FC0"
        $"4060"
        $"4050"
        $"4078"
        $"4008"
        $"4008"
        $"4008"
        $"4008"
        $"4008"
        $"4008"
        $"4008"
        $"4008"
        $"7FF8"
        $"0000"
        $"0000",
}
resource 'SICN' (60) {
    image =
        $"FFFF"
        $"803F"
        $"BF9F"
        $"BFAF"
        $"BF87"
        $"BFF7"
        $"BFF7"
        $"BFF7"
        $"BFF7"
        $"BFF7"
        $"BFF7"
        $"BFF7"
        $"BFF7"
        $"8007"
        $"FFFF"
        $"FFFF",
}
resource 'SICN' (20) {
    image =
        $"0000"
        $"0000"
        $"3C00"
        $"43F8"
        $"4008"
        $"47FE"
        $"4804"
        $"4804"
        $"5008"
        $"5008"
        $"6010"
        $"6010"
        $"7FF0"
        $"0000"
        $"0000"
        $"0000",
}
resource 'SICN' (70) {
    image =
        $"FFFF"
        $"FFFF"
        $"C3FF"
        $"BC07"
        $"BFF7"
        $"B801"
        $"B7FB"
        $"B7FB"
        $"AFF7"
        $"AFF7"
        $"9FEF"
        $"9FEF"
        $"800F"
        $"FFFF"
        $"FFFF"
        $"FFFF",
}
resource 'SICN' (30) {
    image =
        $"0000"
        $"7FFE"
        $"4816"
        $"4816"
        $"4812"
        $"4FF2"
        $"4002"
        $"5FFA"
        $"500A"
        $"500A"
        $"500A"
        $"500A"
        $"7FFE"
        $"0000"
        $"0000"
        $"0000",
}
resource 'SICN' (80) {
    image =
        $"FFFF"
        $"8001"
        $"B7E9"
        $"B7E9"
        $"B7ED"
        $"B00D"
        $"BFFD"
        $"A005"
        $"AFF5"
        $"AFF5"
        $"AFF5"
        $"AFF5"
        $"8001"
        $"FFFF"
        $"FFFF"
        $"FFFF",
}
resource 'SICN' (101) {
    image =
        $"0000"
        $"0000"
        $"0800"
        $"1800"
        $"3FE0"
        $"1818"
        $"0808"
        $"0008"
        $"0008"
        $"0010"
        $"00E0"
        $"0000"
        $"0000"
        $"0000"
        $"0000"
        $"0000",
}
resource 'SICN' (151) {
    image =
        $"FFFF"
        $"FFFF"
        $"F7FF"
        $"E7FF"
        $"C01F"
        $"E7E7"
        $"F7F7"
        $"FFF7"
        $"FFF7"
        $"FFEF"
        $"FF1F"
        $"FFFF"
        $"FFFF"
        $"FFFF"
        $"FFFF"
        $"FFFF",
}
resource 'SICN' (103) {
    image =
        $"0000"
        $"1020"
        $"1020"
        $"0840"
        $"0840"
        $"0480"
        $"0300"
        $"0300"
        $"0480"
        $"1CE0"
        $"2490"
        $"2490"
        $"1860"
        $"0000"
        $"0000"
        $"0000",
}
resource 'SICN' (153) {
    image =
        $"FFFF"
        $"EFDF"
        $"EFDF"
        $"F7BF"
        $"F7BF"
        $"FB7F"
        $"FCFF"
        $"FCFF"
        $"FB7F"
        $"E31F"
        $"DB6F"
        $"DB6F"
        $"E79F"
        $"FFFF"
        $"FFFF"
        $"FFFF",
}
resource 'SICN' (104) {
    image =
        $"0000"
        $"7E00"
        $"4200"
        $"5FC0"
        $"5040"
        $"5740"
        $"7040"
        $"1740"
        $"1040"
        $"1740"
        $"1040"
        $"1FC0"
        $"0000"
        $"0000"
        $"0000"
        $"0000",
}
resource 'SICN' (154) {
    image =
        $"FFFF"
        $"81FF"
        $"BDFF"
        $"A03F"
        $"AFBF"
        $"A8BF"
        $"8FBF"
        $"E8BF"
        $"EFBF"
        $"E8BF"
        $"EFBF"
        $"E03F"
        $"FFFF"
        $"FFFF"
        $"FFFF"
        $"FFFF",
}
resource 'SICN' (105) {
    image =
        $"0000"
        $"0780"
        $"3B70"
        $"2010"
        $"27E0"
        $"2430"
        $"25A8"
        $"243C"
        $"25E4"
        $"2404"
        $"3DF4"
        $"0404"
        $"07FC"
        $"0000"
        $"0000"
        $"0000",
}
resource 'SICN' (155) {
    image =
        $"FFFF"
        $"F87F"
        $"C48F"
        $"DFEF"
        $"D81F"
        $"DBCF"
        $"DA57"
        $"DBC3"
        $"DA1B"
        $"DBFB"
        $"C20B"
        $"FBFB"
        $"F803"
        $"FFFF"
        $"FFFF"
        $"FFFF",
}
resource 'SICN' (178) {
    image =
        $"0000"
        $"0FE0"
        $"0820"
        $"0820"
        $"3FF8"
        $"4004"
        $"4004"
        $"4014"
        $"7FFC"
        $"47C4"
        $"2448"
        $"3C78"
        $"07C0"
        $"0000"
        $"0000"
        $"0000",
}
resource 'SICN' (228) {
    image =
        $"FFFF"
        $"F01F"
        $"F7DF"
        $"F7DF"
        $"C007"
        $"BFFB"
        $"BFFB"
        $"BFEB"
        $"8003"
        $"B83B"
        $"DBB7"
        $"C387"
        $"F83F"
        $"FFFF"
        $"FFFF"
        $"FFFF",
}
