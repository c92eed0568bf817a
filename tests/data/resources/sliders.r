// Templates of the slider tests. The program's own slider and colour resources (editors,
// the colour window, icons, units) come from its data file, chained behind these.

include "../../../resources/slider-types.r";
include "../../../resources/dialog-types.r";

resource 'STR#' (3000, "Slider texts") {
    /* 1 */ "^",
    /* 2 */ "* %",
    /* 3 */ "plain",
}

// The text of sliders of kind 2003.
resource 'STR#' (2003, "Whole steps") {
    /* 1 */ "~ px",
}

// Sliders on a recording view: the plain one shows its value with "^".
resource 'View' (200) {
    root = ByName { "TEventRecorder", RView {
        identifier = 'ROOT', location = {0, 0}, size = {140, 300},
        subviews = {
            ByName { "TSlider", TSlider {
                identifier = 'PLAI', location = {10, 10}, size = {20, 245},
                textList = 3000, textIndex = 1, value = 50, minimum = 0, maximum = 200,
            } },
            ByName { "TSlider", TSlider {
                identifier = 'KIND', location = {40, 10}, size = {20, 245},
                templateValue = 2003, value = 5, minimum = 0, maximum = 10,
            } },
            ByName { "TDifferedSlider", TSlider {
                identifier = 'DIFF', location = {70, 10}, size = {20, 200},
                textList = 3000, textIndex = 3, value = 0, minimum = 0, maximum = 100,
            } },
            ByName { "TLogSlider", TSlider {
                identifier = 'LOG ', location = {100, 10}, size = {20, 200},
                textList = 3000, textIndex = 3, value = 100, minimum = 0, maximum = 100,
            } },
        },
    } },
}

// The value sliders on a recording view.
resource 'View' (210) {
    root = ByName { "TEventRecorder", RView {
        identifier = 'ROOT', location = {0, 0}, size = {230, 300},
        subviews = {
            ByName { "KVMinMaxValueSlider", RControl {
                identifier = 'LINE', location = {10, 10}, size = {24, 260},
            } },
            ByName { "KVMinMaxValueAngle", RControl {
                identifier = 'DIAL', location = {40, 10}, size = {100, 100},
            } },
            ByName { "KVPercentSlider", RControl {
                identifier = 'PERC', location = {150, 10}, size = {20, 180},
            } },
            ByName { "KVNoOverlapSlider", RControl {
                identifier = 'OVER', location = {180, 10}, size = {20, 190},
            } },
        },
    } },
}

// A chooser and two framable colour buttons on a recording view.
resource 'View' (230) {
    root = ByName { "TEventRecorder", RView {
        identifier = 'ROOT', location = {0, 0}, size = {220, 300},
        subviews = {
            ByName { "TColorChooser", RView {
                identifier = 'CHOO', location = {10, 10}, size = {150, 240},
                subviews = {
                    ByName { "TTestModelPopup", RControl { identifier = 'MODL', location = {0, 0}, size = {20, 80} } },
                    ByName { "TColorButton", RControl { identifier = 'SAMP', location = {0, 100}, size = {20, 40} } },
                    ByName { "RView", RView { identifier = 'PICK', location = {0, 150}, size = {20, 20} } },
                    ByName { "TGrayableView", RView {
                        identifier = 'CTSC', location = {24, 0}, size = {120, 230},
                        subviews = { ByName { "THSLEditor", RView { identifier = 'EDTC', location = {2, 2}, size = {10, 10} } } },
                    } },
                },
            } },
            ByName { "TFramableColorButton", RControl { identifier = 'FB1 ', location = {175, 20}, size = {20, 40} } },
            ByName { "TFramableColorButton", RControl {
                identifier = 'FB2 ', location = {175, 80}, size = {20, 40}, templateValue = 1,
            } },
            ByName { "TColorButton", RControl { identifier = 'PLAI', location = {175, 140}, size = {20, 40} } },
        },
    } },
}

// Number fields under a view that validates its target field on Return.
resource 'View' (240) {
    root = ByName { "TEventRecorder", RView {
        identifier = 'ROOT', location = {0, 0}, size = {120, 300},
        behaviors = { ByName { "TEditTextReturnBehavior", RBehavior {} } },
        subviews = {
            ByName { "TFixedNumberText", TFixedNumberText {
                identifier = 'FIXD', location = {10, 10}, size = {22, 100}, templateValue = 1,
                wantsTarget = 1, minimum = -100.0, maximum = 100.0,
            } },
            ByName { "TUnitNumberText", TFixedNumberText {
                identifier = 'UNIT', location = {40, 10}, size = {22, 160}, templateValue = 1,
                value = 72.0,
            } },
            ByName { "TUnitNumberText", TFixedNumberText {
                identifier = 'UNI2', location = {40, 180}, size = {22, 110}, templateValue = 1,
                value = 36.0,
            } },
            ByName { "T3DUnitNumberText", TFixedNumberText {
                identifier = 'UN3D', location = {70, 10}, size = {22, 160}, templateValue = 1,
                value = 2.0,
            } },
        },
    } },
}

// A window's own menu bar.
resource 'CMNU' (620, "Shapes") {
    menuID = 620,
    title = "&Shapes",
    items = {
        { "&Cube", command = 6201 },
        { "&Sphere", command = 6202 },
    },
}

resource 'CMNU' (621, "View") {
    menuID = 621,
    title = "&View",
    items = {
        { "&Front", command = 6211 },
    },
}

resource 'MBAR' (620) { menus = { 620 } }
resource 'MBAR' (621) { menus = { 621 } }

// Choosers that lack their model pop-up, their first editor or their editor's container.
resource 'View' (231) {
    root = ByName { "TColorChooser", RView {
        location = {0, 0}, size = {150, 240},
        subviews = {
            ByName { "TGrayableView", RView {
                identifier = 'CTSC', location = {24, 0}, size = {120, 230},
                subviews = { ByName { "THSLEditor", RView { identifier = 'EDTC', location = {2, 2}, size = {10, 10} } } },
            } },
        },
    } },
}

resource 'View' (232) {
    root = ByName { "TColorChooser", RView {
        location = {0, 0}, size = {150, 240},
        subviews = {
            ByName { "TTestModelPopup", RControl { identifier = 'MODL', location = {0, 0}, size = {20, 80} } },
            ByName { "TGrayableView", RView { identifier = 'CTSC', location = {24, 0}, size = {120, 230} } },
        },
    } },
}

resource 'View' (233) {
    root = ByName { "TColorChooser", RView {
        location = {0, 0}, size = {150, 240},
        subviews = {
            ByName { "TTestModelPopup", RControl { identifier = 'MODL', location = {0, 0}, size = {20, 80} } },
            ByName { "THSLEditor", RView { identifier = 'EDTC', location = {2, 2}, size = {10, 10} } },
        },
    } },
}
