// Standard dialogs of the dialogs' tests. The standard buttons come from the program's
// file, which the tests chain behind this one.

include "../../../resources/types.r";
include "../../../resources/icon-types.r";
include "../../../resources/dialog-types.r";

resource 'STR#' (540) {
    "&Details",
    "Mode",
    "&None",
    "&Some",
    "or",
    "&All",
    "Name: ^0",
    "Size",
    "&Do not show this again",
    "&Push",
    "&Off",
}

resource 'CMNU' (540) {
    menuID = 540,
    title = "Size",
    items = {
        { "Small", command = 1 },
        { "Medium", command = 2 },
        { "-", command = 0 },
        { "Large", command = 3 },
    },
}

// Choosing None dims Details, Some and All undim it; the last entry names a view that is
// not there.
resource 'DPND' (12337) {
    entries = {
        { controller = 'none', dependent = 'deta', mode = 1 },
        { controller = 'some', dependent = 'deta', mode = 0 },
        { controller = 'all ', dependent = 'deta', mode = 7 },
        { controller = 'none', dependent = 'gone', mode = 1 },
    }
}

// A plus sign.
resource 'ICON' (541) {
    image =
        $"00000000" $"00000000" $"00000000" $"00000000"
        $"0007E000" $"0007E000" $"0007E000" $"0007E000"
        $"0007E000" $"0007E000" $"0007E000" $"0007E000"
        $"0007E000" $"0FFFFFF0" $"0FFFFFF0" $"0FFFFFF0"
        $"0FFFFFF0" $"0FFFFFF0" $"0FFFFFF0" $"0007E000"
        $"0007E000" $"0007E000" $"0007E000" $"0007E000"
        $"0007E000" $"0007E000" $"0007E000" $"0007E000"
        $"0007E000" $"00000000" $"00000000" $"00000000",
}

// An 8 x 2 picture of one direct pixel map, two columns of each colour:
// white, red, green, blue.
resource 'PICT' (542)
    $"0000 0000 0000 0002 0008"                      // size, frame
    $"0011 02FF 0C00"                                // version 2 and its header
    $"0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000"
    $"009A 0000 00FF 8020 0000 0000 0002 0008"       // direct pixel map, bounds
    $"0000 0004 0000 0000 0048 0000 0048 0000"       // version, packing, resolutions
    $"0010 0020 0003 0008 0000 0000 0000 0000 0000 0000"  // direct, 32 bits, 3 planes
    $"0000 0000 0002 0008 0000 0000 0002 0008 0000"  // source, destination, mode
    $"1917FFFFFFFF00000000FFFF0000FFFF0000FFFF00000000FFFF"  // two rows of three planes
    $"1917FFFFFFFF00000000FFFF0000FFFF0000FFFF00000000FFFF"
    $"00FF"

// A standard dialog over every kind of item: a check box, a group of radios with a text
// between them, a pop-up, an icon, a picture narrower than itself, a text, and a view that
// refuses to validate while the test asks it to. Its behaviours: the dialog's (modal, OK
// and Cancel) and auto-dimming by 'DPND' 12337 ('dm01').
resource 'View' (540) {
    root = ByName { "RStdDialog", RWindow {
        location = {40, 60}, size = {190, 300}, kind = 1, flagsA = 0x10, flagsB = 0x00,
        titleList = -1,
        drawers = ByName { "RDrawerList", RDrawerList { entries = {
            { 10, ByName { "TGrayBackgroundAdorner", RDrawer {} } },
        } } },
        behaviors = {
            ByName { "RDialogBehavior", RDialogBehavior {
                modal = 1, defaultItem = 'ok  ', cancelItem = 'cncl'
            } },
            ByName { "RAutoDimBehavior", RAutoDimBehavior { identifier = 'dm01' } },
        },
        subviews = {
            ByCode { 'chkb', RCheckBox {
                identifier = 'deta', location = {10, 10}, size = {20, 120},
                hitEvent = 4, titleList = 540, titleIndex = 1
            } },
            ByCode { 'clus', RGroupView {
                identifier = 'mode', location = {36, 10}, size = {104, 150},
                hitEvent = 5, titleList = 540, titleIndex = 2,
                subviews = {
                    ByCode { 'radb', RRadio {
                        identifier = 'none', location = {18, 10}, size = {18, 120},
                        hitEvent = 12, titleList = 540, titleIndex = 3
                    } },
                    ByCode { 'radb', RRadio {
                        identifier = 'some', location = {38, 10}, size = {18, 120},
                        hitEvent = 12, state = 1, titleList = 540, titleIndex = 4
                    } },
                    ByCode { 'stat', RStaticText {
                        identifier = 'or  ', location = {58, 10}, size = {18, 120},
                        hitEvent = 13, wordWrap = 0, textList = 540, textIndex = 5
                    } },
                    ByCode { 'radb', RRadio {
                        identifier = 'all ', location = {78, 10}, size = {18, 120},
                        hitEvent = 12, titleList = 540, titleIndex = 6
                    } },
                }
            } },
            ByCode { 'popp', RPopupView {
                identifier = 'size', location = {150, 10}, size = {22, 150},
                hitEvent = 11, menuID = 540, titleList = 540, titleIndex = 8
            } },
            ByCode { 'icon', RIcon {
                identifier = 'icon', location = {10, 250}, size = {32, 32},
                hitEvent = 7, onButtonFace = 0, iconID = 541
            } },
            ByCode { 'pict', RPicture {
                identifier = 'pict', location = {50, 250}, size = {2, 4},
                hitEvent = 10, pictureID = 542
            } },
            ByCode { 'stat', RStaticText {
                identifier = 'name', location = {70, 170}, size = {40, 120},
                hitEvent = 13, textList = 540, textIndex = 7
            } },
            ByName { "RefusingView", RView {
                identifier = 'chek', location = {120, 170}, size = {10, 10}
            } },
        }
    } },
}

// A view alert: a text and the check box 'SKIP' above the standard buttons.
resource 'View' (543) {
    root = ByName { "RStdDialog", RWindow {
        location = {40, 60}, size = {70, 260}, kind = 1, flagsA = 0x10, flagsB = 0x00,
        titleList = -1,
        subviews = {
            ByCode { 'stat', RStaticText {
                identifier = 'text', location = {10, 10}, size = {20, 240},
                hitEvent = 13, textList = 540, textIndex = 7
            } },
            ByCode { 'chkb', RCheckBox {
                identifier = 'SKIP', location = {40, 10}, size = {20, 240},
                hitEvent = 4, titleList = 540, titleIndex = 9
            } },
        }
    } },
}

// A control whose inset is far larger than any rectangle.
resource 'View' (544) {
    root = ByCode { 'stat', RStaticText {
        identifier = 'huge', location = {0, 0}, size = {20, 100},
        insetTop = 0x7FFFFFF0, insetLeft = 0x7FFFFFF0, insetBottom = -0x7FFFFFF0,
        insetRight = -0x7FFFFFF0
    } },
}

// A standard dialog whose template value picks the second button set, OK alone.
resource 'View' (545) {
    root = ByName { "RStdDialog", RWindow {
        location = {40, 60}, size = {50, 200}, kind = 1, flagsA = 0x10, flagsB = 0x00,
        titleList = -1, templateValue = 1
    } },
}

// A standard dialog whose template value makes it its own button row (510 + 36).
resource 'View' (546) {
    root = ByName { "RStdDialog", RWindow {
        location = {40, 60}, size = {50, 200}, kind = 1, flagsA = 0x10, flagsB = 0x00,
        titleList = -1, templateValue = 36
    } },
}

// A control that keeps its size, with a bottom inset near the 32-bit limit, that follows
// its superview's height.
resource 'View' (547) {
    root = ByCode { 'stat', RStaticText {
        identifier = 'grow', location = {0, 0}, size = {20, 100}, vDeterminer = 0,
        sizesWithFrame = 0, insetBottom = 0x7FFFFFF0
    } },
}

// Platform controls under the accelerator behaviour, ahead of the dialog's own: a push button,
// a check box and a dimmed push button, each with its letter.
resource 'View' (548) {
    root = ByName { "RWindow", RWindow {
        location = {40, 60}, size = {110, 200}, kind = 1, flagsA = 0x10, flagsB = 0x00,
        titleList = -1,
        behaviors = {
            ByName { "RAcceleratorKeyBehavior", RBehavior {} },
            ByName { "RDialogBehavior", RDialogBehavior {
                modal = 1, defaultItem = 'ok  ', cancelItem = 'cncl'
            } },
        },
        subviews = {
            ByCode { 'butn', RButton {
                identifier = 'push', location = {10, 10}, size = {20, 80}, hitEvent = 3,
                titleList = 540, titleIndex = 10
            } },
            ByCode { 'chkb', RCheckBox {
                identifier = 'deta', location = {40, 10}, size = {20, 120},
                hitEvent = 4, titleList = 540, titleIndex = 1
            } },
            ByCode { 'butn', RButton {
                identifier = 'off ', location = {70, 10}, size = {20, 80}, hitEvent = 3,
                dimmed = 1, titleList = 540, titleIndex = 11
            } },
        }
    } },
}

// A dialog laid out as the program's own: its items in a dialog-item view, a one-line text
// field in a group and a field of several lines beside it, and the OK and Cancel buttons.
resource 'View' (549) {
    root = ByName { "RWindow", RWindow {
        location = {40, 60}, size = {150, 260}, kind = 1, flagsA = 0x10, flagsB = 0x30,
        titleList = -1,
        behaviors = {
            ByName { "RDialogBehavior", RDialogBehavior {
                modal = 1, defaultItem = 'ok  ', cancelItem = 'cncl'
            } },
        },
        subviews = {
            ByCode { 'dlog', RDlogView {
                identifier = 'DLOG', location = {0, 0}, size = {150, 260},
                defaultItem = 'ok  ', cancelItem = 'cncl',
                subviews = {
                    ByCode { 'clus', RGroupView {
                        identifier = 'grup', location = {4, 4}, size = {40, 240},
                        hitEvent = 5, titleList = 540, titleIndex = 2,
                        subviews = {
                            ByCode { 'edit', REditText {
                                identifier = 'line', location = {16, 10}, size = {18, 200},
                                wordWrap = 0, textList = 540, textIndex = 2
                            } },
                        }
                    } },
                    ByCode { 'edit', REditText {
                        identifier = 'many', location = {50, 10}, size = {50, 200},
                        textList = 540, textIndex = 5, maximumLength = 200, flags = 0x2000
                    } },
                    ByCode { 'butn', RButton {
                        identifier = 'ok  ', location = {116, 160}, size = {24, 80},
                        hitEvent = 34, titleList = 540, titleIndex = 10
                    } },
                    ByCode { 'butn', RButton {
                        identifier = 'cncl', location = {116, 70}, size = {24, 80},
                        hitEvent = 34, titleList = 540, titleIndex = 11
                    } },
                }
            } },
        }
    } },
}
