// The colour editors of the colour choosers.
include "slider-types.r";
include "dialog-types.r";

resource 'STR#' (1701, "Colour channels") {
    /* 1 */ "&R",
    /* 2 */ "&G",
    /* 3 */ "&B",
    /* 4 */ "&C",
    /* 5 */ "&M",
    /* 6 */ "&Y",
    /* 7 */ "&K",
}

// The RGB editor: one slider over 0 .. 0xFFFF and one number of 0 .. 255 per channel.
resource 'View' (1701) {
    root = ByName { "TRGBEditor", RView {
        identifier = 'EDTC', location = {0, 0}, size = {84, 220},
        subviews = {
            ByCode { 'stat', RStaticText { location = {4, 0}, size = {16, 16}, textList = 1701, textIndex = 1 } },
            ByName { "TSlider", TSlider { identifier = 'R   ', location = {2, 18}, size = {20, 150}, maximum = 0xFFFF } },
            ByName { "TVNumberText", REditNumber {
                identifier = 'RTXT', location = {2, 172}, size = {20, 44}, templateValue = 1,
                maximumLength = 3, maximum = 255,
            } },
            ByCode { 'stat', RStaticText { location = {32, 0}, size = {16, 16}, textList = 1701, textIndex = 2 } },
            ByName { "TSlider", TSlider { identifier = 'G   ', location = {30, 18}, size = {20, 150}, maximum = 0xFFFF } },
            ByName { "TVNumberText", REditNumber {
                identifier = 'GTXT', location = {30, 172}, size = {20, 44}, templateValue = 1,
                maximumLength = 3, maximum = 255,
            } },
            ByCode { 'stat', RStaticText { location = {60, 0}, size = {16, 16}, textList = 1701, textIndex = 3 } },
            ByName { "TSlider", TSlider { identifier = 'B   ', location = {58, 18}, size = {20, 150}, maximum = 0xFFFF } },
            ByName { "TVNumberText", REditNumber {
                identifier = 'BTXT', location = {58, 172}, size = {20, 44}, templateValue = 1,
                maximumLength = 3, maximum = 255,
            } },
        },
    } },
}

// The CMYK editor: sliders over 0 .. 0xFFFF and percentages of 0 .. 100.
resource 'View' (1702) {
    root = ByName { "TCMYKEditor", RView {
        identifier = 'EDTC', location = {0, 0}, size = {112, 220},
        subviews = {
            ByCode { 'stat', RStaticText { location = {4, 0}, size = {16, 16}, textList = 1701, textIndex = 4 } },
            ByName { "TSlider", TSlider { identifier = 'C   ', location = {2, 18}, size = {20, 150}, maximum = 0xFFFF } },
            ByName { "TVNumberText", REditNumber {
                identifier = 'CTXT', location = {2, 172}, size = {20, 44}, templateValue = 1,
                maximumLength = 3, maximum = 100,
            } },
            ByCode { 'stat', RStaticText { location = {32, 0}, size = {16, 16}, textList = 1701, textIndex = 5 } },
            ByName { "TSlider", TSlider { identifier = 'M   ', location = {30, 18}, size = {20, 150}, maximum = 0xFFFF } },
            ByName { "TVNumberText", REditNumber {
                identifier = 'MTXT', location = {30, 172}, size = {20, 44}, templateValue = 1,
                maximumLength = 3, maximum = 100,
            } },
            ByCode { 'stat', RStaticText { location = {60, 0}, size = {16, 16}, textList = 1701, textIndex = 6 } },
            ByName { "TSlider", TSlider { identifier = 'Y   ', location = {58, 18}, size = {20, 150}, maximum = 0xFFFF } },
            ByName { "TVNumberText", REditNumber {
                identifier = 'YTXT', location = {58, 172}, size = {20, 44}, templateValue = 1,
                maximumLength = 3, maximum = 100,
            } },
            ByCode { 'stat', RStaticText { location = {88, 0}, size = {16, 16}, textList = 1701, textIndex = 7 } },
            ByName { "TSlider", TSlider { identifier = 'K   ', location = {86, 18}, size = {20, 150}, maximum = 0xFFFF } },
            ByName { "TVNumberText", REditNumber {
                identifier = 'KTXT', location = {86, 172}, size = {20, 44}, templateValue = 1,
                maximumLength = 3, maximum = 100,
            } },
        },
    } },
}

// The colour models of the choosers' 'MODL' pop-up, in the order of their items.
resource 'CMNU' (1720, "Colour models") {
    menuID = 1720,
    title = "Model",
    items = {
        { "RGB", command = -1 },
        { "CMYK", command = -1 },
    },
}

resource 'STR#' (1720, "Colour window") {
    /* 1 */ "Colour",
}

// The floating colour window of the framable colour buttons: a chooser without a sample
// of its own, since the selected button is its sample. The editor's container starts with
// a placeholder 'EDTC' that the chooser replaces by the editor of the current model.
resource 'View' (1720) {
    root = ByName { "RColorWindow", RWindow {
        location = {40, 320}, size = {150, 240}, kind = 0x30, flagsA = 0xA0, flagsB = 0x08,
        titleList = 1720, titleIndex = 1,
        // The main drawer and the shared erase drawer, which paints the window's background.
        drawers = ByName { "RDrawerList", RDrawerList { entries = {
            { 10, ObjectRef { 3 } },
            { 64, ObjectRef { 2 } },
        } } },
        subviews = {
            ByName { "TBlindColorChooser", RView {
                identifier = 'COLR', location = {0, 0}, size = {150, 240},
                subviews = {
                    ByCode { 'popp', RPopupView {
                        identifier = 'MODL', location = {0, 0}, size = {20, 80},
                        hitEvent = 11, menuID = 1720,
                    } },
                    ByName { "RIcon", RIcon {
                        identifier = 'PICK', location = {2, 150}, size = {16, 16},
                        hitEvent = 7, iconID = 1701,
                    } },
                    ByName { "TGrayableView", RView {
                        identifier = 'CTSC', location = {24, 0}, size = {120, 230},
                        subviews = { ByName { "RView", RView { identifier = 'EDTC', location = {2, 2}, size = {10, 10} } } },
                    } },
                },
            } },
        },
    } },
}

// A colour chooser to place in a dialog: the model pop-up, its sample, the pick icon and
// the editor's container.
resource 'View' (1721) {
    root = ByName { "TColorChooser", RView {
        identifier = 'CHOO', location = {0, 0}, size = {150, 240},
        subviews = {
            ByCode { 'popp', RPopupView {
                identifier = 'MODL', location = {0, 0}, size = {20, 80},
                hitEvent = 11, menuID = 1720,
            } },
            ByName { "TColorButton", RControl { identifier = 'SAMP', location = {0, 100}, size = {20, 40} } },
            ByName { "RIcon", RIcon {
                identifier = 'PICK', location = {2, 150}, size = {16, 16},
                hitEvent = 7, iconID = 1701,
            } },
            ByName { "TGrayableView", RView {
                identifier = 'CTSC', location = {24, 0}, size = {120, 230},
                subviews = { ByName { "RView", RView { identifier = 'EDTC', location = {2, 2}, size = {10, 10} } } },
            } },
        },
    } },
}
