// Dialog item templates of the dialog items' tests.

include "../../../resources/types.r";

resource 'STR#' (700) {
    "OK",
    "Cancel",
    "&Backup",
    "Size",
    "&Small",
    "&Large",
    "Huge",
    "&Name: ^0",
    "Or:",
}

// A dialog: OK (default) and Cancel, a check box, a titled group of three radios with a
// text between the second and third, and a text whose shortcut operates the box inside it.
resource 'View' (700) {
    root = ByName { "RWindow", RWindow {
        location = {40, 60}, size = {220, 300}, kind = 1, flagsA = 0x10, flagsB = 0x00,
        titleList = -1,
        subviews = {
            ByCode { 'dlog', RDlogView {
                identifier = 'DLOG', location = {0, 0}, size = {220, 300},
                defaultItem = 'ok  ', cancelItem = 'cncl',
                subviews = {
                    ByCode { 'butn', RButton {
                        identifier = 'ok  ', location = {180, 200}, size = {30, 80},
                        hDeterminer = 2, vDeterminer = 2, hitEvent = 3, titleList = 700, titleIndex = 1
                    } },
                    ByCode { 'butn', RButton {
                        identifier = 'cncl', location = {180, 100}, size = {20, 70},
                        hitEvent = 3, titleList = 700, titleIndex = 2
                    } },
                    ByCode { 'chkb', RCheckBox {
                        identifier = 'back', location = {10, 10}, size = {20, 120},
                        hitEvent = 4, state = 1, titleList = 700, titleIndex = 3
                    } },
                    ByCode { 'clus', RGroupView {
                        identifier = 'size', location = {40, 10}, size = {110, 150},
                        hitEvent = 5, titleList = 700, titleIndex = 4,
                        subviews = {
                            ByCode { 'radb', RRadio {
                                identifier = 'smal', location = {20, 10}, size = {18, 120},
                                hitEvent = 12, titleList = 700, titleIndex = 5
                            } },
                            ByCode { 'radb', RRadio {
                                identifier = 'larg', location = {40, 10}, size = {18, 120},
                                hitEvent = 12, state = 1, titleList = 700, titleIndex = 6
                            } },
                            ByCode { 'stat', RStaticText {
                                identifier = 'or  ', location = {60, 10}, size = {18, 120},
                                hitEvent = 13, wordWrap = 0, textList = 700, textIndex = 9
                            } },
                            ByCode { 'radb', RRadio {
                                identifier = 'huge', location = {80, 10}, size = {18, 120},
                                hitEvent = 12, titleList = 700, titleIndex = 7
                            } },
                        }
                    } },
                    ByCode { 'stat', RStaticText {
                        identifier = 'name', location = {40, 170}, size = {60, 120},
                        hitEvent = 13, justification = -1, textList = 700, textIndex = 8,
                        subviews = {
                            ByCode { 'chkb', RCheckBox {
                                identifier = 'nmbx', location = {30, 0}, size = {20, 100},
                                hitEvent = 4, titleList = -1
                            } },
                        }
                    } },
                }
            } },
        }
    } },
}

// A static text whose justification code is none of the four.
resource 'View' (701) {
    root = ByCode { 'stat', RStaticText {
        identifier = 'bad ', location = {0, 0}, size = {20, 100}, justification = 2
    } },
}
