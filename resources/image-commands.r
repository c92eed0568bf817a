// The image commands: the titles of the plug-in chooser, the enhancement dialog with its
// texts, help table and unit, and the alerts of failing plug-ins.

include "types.r";
include "alert-types.r";
include "dialog-types.r";
include "slider-types.r";

// One big-endian 16-bit item number of 'STR#' 6006 per combination of the enhancement:
// entry 36 x (2 x adding colours + resampling) + 6 x source step + processed step, where
// the step of a depth is 0 for 1 bit up to 5 for 32 bits.
type 'HELP' {
    array entries {
        int16 item;
    }
}

// The unit the enhancement dialog opens with: 1 pixels, 2 inches, 3 centimetres.
type 'UNIT' {
    int16 unit;
}

// The plug-in chooser's titles: acquire, export, filter.
resource 'STR#' (6504, "Plug-in chooser titles") {
    /* 1 */ "Acquire an Image",
    /* 2 */ "Export the Image",
    /* 3 */ "Apply a Filter",
}

// The size text of an image: before and after its kilobytes.
resource 'STR#' (6503, "Image size text") {
    /* 1 */ "",
    /* 2 */ " KB",
}

// The explanations of the enhancement dialog, by what is done and whether the depth stays,
// falls or grows.
resource 'STR#' (6006, "Enhancement help") {
    /* 1 */ "Nothing changes: the image keeps its size, resolution and depth.",
    /* 2 */ "The colours are reduced to the new depth; size and resolution stay.",
    /* 3 */ "The image is stored at the new depth; its colours, size and resolution stay.",
    /* 4 */ "The image is resampled to the new resolution at its own depth.",
    /* 5 */ "The image is resampled to the new resolution, then its colours are reduced to "
            "the new depth.",
    /* 6 */ "The image is resampled to the new resolution and stored at the new depth.",
    /* 7 */ "In-between colours are added at a higher depth, then the colours are reduced "
            "to the image's depth again; the size stays.",
    /* 8 */ "In-between colours are added at a higher depth, then the colours are reduced "
            "to the new depth; the size stays.",
    /* 9 */ "In-between colours are added at the new depth; the size stays.",
    /* 10 */ "The image is resampled to the new resolution with in-between colours, at its "
             "own depth.",
    /* 11 */ "The image is resampled to the new resolution with in-between colours, then "
             "its colours are reduced to the new depth.",
    /* 12 */ "The image is resampled to the new resolution with in-between colours, at the "
             "new depth.",
}

// Appended to the explanation when the image becomes smaller.
resource 'STR#' (6007, "Enhancement help, smaller") {
    /* 1 */ " The image gets fewer pixels, so fine detail is lost.",
}

resource 'HELP' (6200, "Enhancement help table") {
        // Neither resampling nor adding colours. A row per source depth (1 to 32 bits), a
        // column per processed depth.
        1, 3, 3, 3, 3, 3,
        2, 1, 3, 3, 3, 3,
        2, 2, 1, 3, 3, 3,
        2, 2, 2, 1, 3, 3,
        2, 2, 2, 2, 1, 3,
        2, 2, 2, 2, 2, 1,
        // Resampling.
        4, 6, 6, 6, 6, 6,
        5, 4, 6, 6, 6, 6,
        5, 5, 4, 6, 6, 6,
        5, 5, 5, 4, 6, 6,
        5, 5, 5, 5, 4, 6,
        5, 5, 5, 5, 5, 4,
        // Adding colours.
        7, 9, 9, 9, 9, 9,
        8, 7, 9, 9, 9, 9,
        8, 8, 7, 9, 9, 9,
        8, 8, 8, 7, 9, 9,
        8, 8, 8, 8, 7, 9,
        8, 8, 8, 8, 8, 7,
        // Resampling and adding colours.
        10, 12, 12, 12, 12, 12,
        11, 10, 12, 12, 12, 12,
        11, 11, 10, 12, 12, 12,
        11, 11, 11, 10, 12, 12,
        11, 11, 11, 11, 10, 12,
        11, 11, 11, 11, 11, 10
}

resource 'UNIT' (1000, "Enhancement unit") { 1 }

// The enhancement dialog's texts.
resource 'STR#' (6510, "Enhancement dialog") {
    /* 1 */ "Image Mode",
    /* 2 */ "Original",
    /* 3 */ "New",
    /* 4 */ "Width:",
    /* 5 */ "Height:",
    /* 6 */ "Resolution (dpi):",
    /* 7 */ "Depth:",
    /* 8 */ "Size:",
    /* 9 */ "Units:",
    /* 10 */ "Resample to a new resolution",
    /* 11 */ "Add in-between colours",
    /* 12 */ "Smooth flat areas",
    /* 13 */ "Threshold:",
    /* 14 */ "Broadcast-safe colours",
    /* 15 */ "Dither",
    /* 16 */ "System palette",
    /* 17 */ "Adaptive palette",
    /* 18 */ "OK",
    /* 19 */ "Cancel",
}

// The processed depths, item n = 2 to the power n - 1 bits.
resource 'CMNU' (6031, "Enhancement depths") {
    menuID = 6031,
    title = "Depth",
    items = {
        { "1 bit (black and white)", command = -1 },
        { "2 bits (4 greys)", command = -1 },
        { "4 bits (16 colours)", command = -1 },
        { "8 bits (256 colours)", command = -1 },
        { "16 bits (thousands of colours)", command = -1 },
        { "32 bits (millions of colours)", command = -1 },
    },
}

resource 'CMNU' (6032, "Enhancement units") {
    menuID = 6032,
    title = "Units",
    items = {
        { "pixels", command = -1 },
        { "inches", command = -1 },
        { "centimetres", command = -1 },
    },
}

// The enhancement dialog: the original values beside the new ones, the options, and the
// help text that explains them. OK and Cancel end it.
resource 'View' (6003) {
    root = ByName { "TAADialog", RWindow {
        location = {0, 0}, size = {422, 460}, kind = 1, flagsA = 0x10, flagsB = 0x30,
        titleList = 6510, titleIndex = 1,
        behaviors = {
            ByName { "RDialogBehavior", RDialogBehavior {
                modal = 1, defaultItem = 'ok  ', cancelItem = 'cncl'
            } },
        },
        subviews = {
            ByCode { 'dlog', RDlogView {
                identifier = 'DLOG', location = {0, 0}, size = {422, 460},
                defaultItem = 'ok  ', cancelItem = 'cncl',
                subviews = {
                    ByCode { 'stat', RStaticText {
                        location = {12, 130}, size = {18, 100}, wordWrap = 0,
                        textList = 6510, textIndex = 2
                    } },
                    ByCode { 'stat', RStaticText {
                        location = {12, 260}, size = {18, 100}, wordWrap = 0,
                        textList = 6510, textIndex = 3
                    } },
                    ByCode { 'stat', RStaticText {
                        location = {42, 10}, size = {18, 115}, wordWrap = 0,
                        textList = 6510, textIndex = 4
                    } },
                    ByCode { 'stat', RStaticText {
                        identifier = 'ORWI', location = {42, 130}, size = {18, 120},
                        wordWrap = 0, textList = -1
                    } },
                    ByName { "TFixedNumberText", TFixedNumberText {
                        identifier = 'PRWI', location = {40, 260}, size = {22, 90},
                        wantsTarget = 1, minimum = 0.0, maximum = 32767.0
                    } },
                    ByCode { 'stat', RStaticText {
                        location = {70, 10}, size = {18, 115}, wordWrap = 0,
                        textList = 6510, textIndex = 5
                    } },
                    ByCode { 'stat', RStaticText {
                        identifier = 'ORHE', location = {70, 130}, size = {18, 120},
                        wordWrap = 0, textList = -1
                    } },
                    ByName { "TFixedNumberText", TFixedNumberText {
                        identifier = 'PRHE', location = {68, 260}, size = {22, 90},
                        wantsTarget = 1, minimum = 0.0, maximum = 32767.0
                    } },
                    ByCode { 'stat', RStaticText {
                        location = {98, 10}, size = {18, 115}, wordWrap = 0,
                        textList = 6510, textIndex = 6
                    } },
                    ByCode { 'stat', RStaticText {
                        identifier = 'ORDP', location = {98, 130}, size = {18, 120},
                        wordWrap = 0, textList = -1
                    } },
                    ByName { "TFixedNumberText", TFixedNumberText {
                        identifier = 'PRDP', location = {96, 260}, size = {22, 90},
                        wantsTarget = 1, minimum = 1.0, maximum = 32767.0
                    } },
                    ByCode { 'stat', RStaticText {
                        location = {126, 10}, size = {18, 115}, wordWrap = 0,
                        textList = 6510, textIndex = 7
                    } },
                    ByCode { 'stat', RStaticText {
                        identifier = 'ORDE', location = {126, 130}, size = {18, 120},
                        wordWrap = 0, textList = -1
                    } },
                    ByCode { 'popp', RPopupView {
                        identifier = 'PRDE', location = {124, 260}, size = {20, 190},
                        hitEvent = 11, menuID = 6031
                    } },
                    ByCode { 'stat', RStaticText {
                        location = {152, 10}, size = {18, 115}, wordWrap = 0,
                        textList = 6510, textIndex = 8
                    } },
                    ByCode { 'stat', RStaticText {
                        identifier = 'ORSZ', location = {152, 130}, size = {18, 120},
                        wordWrap = 0, textList = -1
                    } },
                    ByCode { 'stat', RStaticText {
                        identifier = 'PRSZ', location = {152, 260}, size = {18, 120},
                        wordWrap = 0, textList = -1
                    } },
                    ByCode { 'stat', RStaticText {
                        location = {180, 10}, size = {18, 115}, wordWrap = 0,
                        textList = 6510, textIndex = 9
                    } },
                    ByCode { 'popp', RPopupView {
                        identifier = 'UNIT', location = {178, 260}, size = {20, 120},
                        hitEvent = 11, menuID = 6032
                    } },
                    ByCode { 'chkb', RCheckBox {
                        identifier = 'IDPI', location = {212, 10}, size = {20, 230},
                        hitEvent = 4, titleList = 6510, titleIndex = 10
                    } },
                    ByCode { 'chkb', RCheckBox {
                        identifier = 'ADDC', location = {212, 250}, size = {20, 200},
                        hitEvent = 4, titleList = 6510, titleIndex = 11
                    } },
                    ByCode { 'chkb', RCheckBox {
                        identifier = 'RMLP', location = {238, 10}, size = {20, 230},
                        hitEvent = 4, titleList = 6510, titleIndex = 12
                    } },
                    ByCode { 'stat', RStaticText {
                        identifier = 'TRST', location = {240, 250}, size = {18, 80}, wordWrap = 0,
                        textList = 6510, textIndex = 13
                    } },
                    ByName { "TFixedNumberText", TFixedNumberText {
                        identifier = 'TRSH', location = {236, 335}, size = {22, 60},
                        wantsTarget = 1, minimum = 0.0, maximum = 255.0
                    } },
                    ByCode { 'chkb', RCheckBox {
                        identifier = 'NTSC', location = {264, 10}, size = {20, 230},
                        hitEvent = 4, titleList = 6510, titleIndex = 14
                    } },
                    ByCode { 'chkb', RCheckBox {
                        identifier = 'DITH', location = {264, 250}, size = {20, 200},
                        hitEvent = 4, titleList = 6510, titleIndex = 15
                    } },
                    ByCode { 'clus', RGroupView {
                        identifier = 'PALT', location = {288, 0}, size = {26, 460},
                        hitEvent = 5, titleList = -1,
                        subviews = {
                            ByCode { 'radb', RRadio {
                                identifier = 'SYPL', location = {2, 10}, size = {20, 230},
                                hitEvent = 12, titleList = 6510, titleIndex = 16
                            } },
                            ByCode { 'radb', RRadio {
                                identifier = 'ADPL', location = {2, 250}, size = {20, 200},
                                hitEvent = 12, titleList = 6510, titleIndex = 17
                            } },
                        }
                    } },
                    ByCode { 'stat', RStaticText {
                        identifier = 'HELP', location = {320, 10}, size = {52, 440},
                        wordWrap = 1, textList = -1
                    } },
                    ByCode { 'butn', RButton {
                        identifier = 'ok  ', location = {384, 360}, size = {26, 90},
                        hitEvent = 34, titleList = 6510, titleIndex = 18
                    } },
                    ByCode { 'butn', RButton {
                        identifier = 'cncl', location = {384, 260}, size = {26, 90},
                        hitEvent = 34, titleList = 6510, titleIndex = 19
                    } },
                }
            } },
        }
    } },
}

// A plug-in failed: its own failure code stands in the explanation.
resource 'ALRT' (6301) { {0, 0, 130, 380}, 6301 }
resource 'DITL' (6301) {
    {bounds = {98, 290, 118, 370}, kind = 4, text = "OK"},
    {bounds = {10, 70, 88, 370}, kind = 8,
     text = "The plug-in could not finish its work (error ^0)."},
}

// An acquire plug-in delivered an image wider or taller than 16384 pixels.
resource 'ALRT' (6306) { {0, 0, 130, 380}, 6306 }
resource 'DITL' (6306) {
    {bounds = {98, 290, 118, 370}, kind = 4, text = "OK"},
    {bounds = {10, 70, 88, 370}, kind = 8,
     text = "The image is too large: neither its width nor its height may exceed 16384 "
            "pixels."},
}
