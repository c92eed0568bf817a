// The pages, templates and pictures of the wizard engine's test wizards, which differ
// only in the dialog behaviour of their windows.
//
// List 100: step 0 the seven pictures (choice 2 opens list 110), step 1 skipped, step 2
// the five fields, step 3 skipped, step 4 the last pictures (choice 1 opens list 120).
// List 110: a page of two pictures, then a page with one text. List 120: one field.
// List 130: a choice page without choices, the last step. List 140 opens itself.
// List 160 starts with a skipped step and skips two more before its last page.
// List 170 is the five fields alone.

include "../../../resources/wizard-types.r";
include "../../../resources/dialog-types.r";
include "../../../resources/slider-types.r";

resource 'STR#' (9600, "Button titles") {
    /* 1 */ "< Back",
    /* 2 */ "Cancel",
    /* 3 */ "More...",
    /* 4 */ "OK",
}

// One choice: 110 wide, so that four fit the grid.
resource 'View' (9600, "Cell") {
    root = ByName { "TWizardCell", TWizardCell {
        location = {0, 0}, size = {90, 110},
        subviews = {
            ByName { "RIcon", RIcon {
                identifier = 'PREV', location = {4, 39}, size = {32, 32}, onButtonFace = 0
            } },
            ByName { "RStaticText", RStaticText {
                identifier = 'TITL', location = {40, 4}, size = {18, 102}, justification = 1
            } },
            ByName { "RStaticText", RStaticText {
                identifier = 'HELP', location = {58, 4}, size = {30, 102}, justification = 1
            } },
        }
    } },
}

resource 'View' (9503, "More information") {
    root = ByName { "RWizardMoreInfo", RWizardMoreInfo {
        location = {0, 0}, size = {40, 120},
        subviews = {
            ByName { "RButton", RButton {
                identifier = 'More', location = {8, 10}, size = {24, 90},
                titleList = 9600, titleIndex = 3
            } },
        }
    } },
}

resource 'View' (9515, "More information window") {
    root = ByName { "RWindow", RWindow {
        location = {80, 100}, size = {240, 360}, kind = 1, flagsA = 0x10, flagsB = 0x32,
        behaviors = { ByName { "TestScriptedDialog", RDialogBehavior { defaultItem = 'ok  ', cancelItem = 'cncl' } } },
        subviews = {
            ByName { "RTextPanel", RTextPanel {
                identifier = 'INFO', location = {10, 10}, size = {180, 340}
            } },
            ByName { "RButton", RButton {
                identifier = 'ok  ', location = {204, 270}, size = {24, 80},
                titleList = 9600, titleIndex = 4
            } },
        }
    } },
}

resource 'View' (9504, "Picture field") {
    root = ByName { "RView", RView {
        location = {0, 0}, size = {40, 460},
        subviews = {
            ByName { "RIcon", RIcon {
                identifier = 'ValP', location = {4, 0}, size = {32, 32}, onButtonFace = 0
            } },
        }
    } },
}

resource 'View' (9505, "Fixed field") {
    root = ByName { "RView", RView {
        location = {0, 0}, size = {24, 460},
        subviews = {
            ByName { "RStaticText", RStaticText { identifier = 'Labl', location = {4, 0}, size = {18, 160} } },
            ByName { "TFixedNumberText", TFixedNumberText {
                identifier = 'Valu', location = {2, 170}, size = {22, 80}, templateValue = 1,
                wantsTarget = 1
            } },
            ByName { "RStaticText", RStaticText { identifier = 'Post', location = {4, 260}, size = {18, 60} } },
        }
    } },
}

resource 'View' (9506, "Unit field") {
    root = ByName { "RView", RView {
        location = {0, 0}, size = {24, 460},
        subviews = {
            ByName { "RStaticText", RStaticText { identifier = 'Labl', location = {4, 0}, size = {18, 160} } },
            ByName { "TUnitNumberText", TFixedNumberText {
                identifier = 'Valu', location = {2, 170}, size = {22, 160}, templateValue = 1,
                wantsTarget = 1
            } },
        }
    } },
}

resource 'View' (9507, "Text field") {
    root = ByName { "RView", RView {
        location = {0, 0}, size = {24, 460},
        subviews = {
            ByName { "RStaticText", RStaticText { identifier = 'Labl', location = {4, 0}, size = {18, 160} } },
            ByName { "REditText", REditText {
                identifier = 'Strg', location = {2, 170}, size = {22, 200}, maximumLength = 63,
                wantsTarget = 1
            } },
        }
    } },
}

resource 'View' (9508, "Number field") {
    root = ByName { "RView", RView {
        location = {0, 0}, size = {24, 460},
        subviews = {
            ByName { "RStaticText", RStaticText { identifier = 'Labl', location = {4, 0}, size = {18, 160} } },
            ByName { "REditNumber", REditNumber {
                identifier = 'Valu', location = {2, 170}, size = {22, 80}, wantsTarget = 1
            } },
            ByName { "RStaticText", RStaticText { identifier = 'Post', location = {4, 260}, size = {18, 60} } },
        }
    } },
}

resource 'MWPG' (100, "Main") {
    steps = {
        {page = 200, entries = {{1, 10, 0}, {2, 20, 110}, {3, 30, 0}, {4, 40, 0}, {5, 50, 0},
                                {6, 60, 0}, {7, 70, 0}}},
        {page = 0, entries = {{9, 90, 0}}},
        {page = 300, entries = {{11, 0, 0}}},
        {page = 0, entries = {{12, 0, 0}}},
        {page = 400, entries = {{21, 0, 120}, {22, 0, 0}, {23, 0, 0}}},
    },
}

resource 'MWPG' (110, "Nested") {
    steps = {
        {page = 210, entries = {{31, 0, 0}, {32, 0, 0}}},
        {page = 220, entries = {{33, 0, 0}}},
    },
}

resource 'MWPG' (120, "Last fields") {
    steps = {
        {page = 230, entries = {{41, 0, 0}}},
    },
}

resource 'MWPG' (130, "Empty page") {
    steps = {
        {page = 240, entries = {}},
    },
}

resource 'MWPG' (140, "Circle") {
    steps = {
        {page = 0, entries = {{1, 0, 140}}},
    },
}

resource 'CHOI' (200, "Seven") {
    title = "New Scene", explanation = "Pick what the scene starts from.",
    question = "Which kind?", cellTemplate = 9600,
    choices = {
        {"One", 128, "The first"}, {"Two", 129, "Opens more"}, {"Three", 128, ""},
        {"Four", 129, ""}, {"Five", 128, ""}, {"Six", 129, ""}, {"Seven", 128, ""},
    },
}

resource 'CHOI' (210, "Nested pictures") {
    title = "Details", explanation = "", question = "Which detail?", cellTemplate = 9600,
    choices = {{"Left", 128, ""}, {"Right", 129, ""}},
}

resource 'CHOI' (240, "Nothing") {
    title = "Nothing", explanation = "", question = "", cellTemplate = 9600, choices = {},
}

resource 'CHOI' (400, "Last") {
    title = "Finish", explanation = "The last choice.", question = "Which ending?",
    cellTemplate = 9600,
    choices = {{"More", 128, "Asks more"}, {"Done", 129, "Ends here"}, {"Also done", 128, ""}},
}

resource 'MORE' (400) {
    text = "Each ending keeps what the earlier pages chose.",
}

resource 'MWDG' (300, "Fields") {
    title = "Sizes", explanation = "Every kind of field.", question = "How large?",
    items = {
        {kind = 'edit', label = "Name", text = "Untitled"},
        {kind = 'fixe', label = "Width", suffix = "cm", value = 0x00018000, minimum = 0,
         maximum = 0x00640000},
        {kind = 'nmbr', label = "Count", suffix = "items", value = 150, minimum = 1,
         maximum = 100},
        {kind = 'pict', value = 129},
        {kind = 'unit', label = "Depth", value = 0x00020000, minimum = 0,
         maximum = 0x00100000},
    },
}

resource 'MWDG' (220, "Nested text") {
    title = "Name", explanation = "", question = "", items = {{kind = 'edit', label = "Label"}},
}

resource 'MWDG' (230, "Last number") {
    title = "Amount", explanation = "", question = "",
    items = {{kind = 'nmbr', label = "Amount", value = 5, minimum = 0, maximum = 10}},
}

resource 'MWDG' (250, "Bad kind") {
    title = "Bad", explanation = "", question = "", items = {{kind = 'slid'}},
}

resource 'MWPG' (150, "Bad field") {
    steps = {{page = 250, entries = {{1, 0, 0}}}},
}

// Red pixels on blue, and blue on red.
resource 'PICT' (128)
    $"0000 0000 0000 0002 0004"
    $"0011 02FF 0C00"
    $"0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000"
    $"009A 0000 00FF 8010 0000 0000 0002 0004"
    $"0000 0004 0000 0000 0048 0000 0048 0000"
    $"0010 0020 0003 0008 0000 0000 0000 0000 0000 0000"
    $"0000 0000 0002 0004 0000 0000 0002 0004 0000"
    $"0D0B0000000000000000FFFFFFFF"
    $"0D0BFF00FF000000000000FF00FF"
    $"00FF"

resource 'PICT' (129)
    $"0000 0000 0000 0002 0004"
    $"0011 02FF 0C00"
    $"0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000"
    $"009A 0000 00FF 8010 0000 0000 0002 0004"
    $"0000 0004 0000 0000 0048 0000 0048 0000"
    $"0010 0020 0003 0008 0000 0000 0000 0000 0000 0000"
    $"0000 0000 0002 0004 0000 0000 0002 0004 0000"
    $"0D0BFFFFFFFF0000000000000000"
    $"0D0B00FF00FF00000000FF00FF00"
    $"00FF"

resource 'MWPG' (160, "Skipped start") {
    steps = {
        {page = 0, entries = {{5, 0, 0}}},
        {page = 230, entries = {{41, 0, 0}}},
        {page = 0, entries = {{6, 0, 0}}},
        {page = 0, entries = {{7, 0, 0}}},
        {page = 220, entries = {{33, 0, 0}}},
    },
}

resource 'MWPG' (170, "Fields alone") {
    steps = {{page = 300, entries = {{11, 0, 0}}}},
}
