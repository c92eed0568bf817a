// Sliders, value sliders and measuring units.
include "slider-types.r";
include "icon-types.r";

// The measuring units of 2D values; the internal unit is the point.
resource 'CMNU' (1800, "2D units") {
    menuID = 1800,
    title = "Units",
    items = {
        { "pt", command = -1 },
        { "in", command = -1 },
        { "cm", command = -1 },
        { "mm", command = -1 },
        { "pica", command = -1 },
    },
}

resource 'MEAS' (0) { factor = 1.0 }
resource 'MEAS' (1) { factor = 72.0 }
resource 'MEAS' (2) { factor = 28.34646 }
resource 'MEAS' (3) { factor = 2.83465 }
resource 'MEAS' (4) { factor = 12.0 }

// The measuring units of 3D values; the internal unit is the centimetre.
resource 'CMNU' (1801, "3D units") {
    menuID = 1801,
    title = "Units",
    items = {
        { "cm", command = -1 },
        { "mm", command = -1 },
        { "m", command = -1 },
        { "in", command = -1 },
        { "ft", command = -1 },
    },
}

resource 'ME3D' (0) { factor = 1.0 }
resource 'ME3D' (1) { factor = 0.1 }
resource 'ME3D' (2) { factor = 100.0 }
resource 'ME3D' (3) { factor = 2.54 }
resource 'ME3D' (4) { factor = 30.48 }

// Default units: item 1 the 2D unit, item 2 the 3D unit (items of 'CMNU' 1800 and 1801).
resource 'STR#' (2010, "Default units") {
    /* 1 */ "1",
    /* 2 */ "1",
}

// The slider thumb, 6 x 12.
resource 'SICN' (1700) {
    image = $"FC00 8400 8400 8400 8400 8400 8400 8400 8400 8400 8400 FC00"
            $"0000 0000 0000 0000",
}

// The minimum limiter, 6 x 12, open to the right.
resource 'SICN' (1702) {
    image = $"FC00 8000 8000 8000 8000 8000 8000 8000 8000 8000 8000 FC00"
            $"0000 0000 0000 0000",
}

// The maximum limiter, 6 x 12, open to the left.
resource 'SICN' (1703) {
    image = $"FC00 0400 0400 0400 0400 0400 0400 0400 0400 0400 0400 FC00"
            $"0000 0000 0000 0000",
}

// The dial knob, a ring of 10 x 10.
resource 'SICN' (1704) {
    image = $"1E00 6180 4080 8040 8040 8040 8040 4080 6180 1E00"
            $"0000 0000 0000 0000 0000 0000",
}

// Zoom in (halve the scale) and zoom out (double it), 12 x 12.
resource 'SICN' (9320) {
    image = $"FFF0 8010 8610 8610 8610 BFD0 BFD0 8610 8610 8610 8010 FFF0"
            $"0000 0000 0000 0000",
}

resource 'SICN' (9321) {
    image = $"FFF0 8010 8010 8010 8010 BFD0 BFD0 8010 8010 8010 8010 FFF0"
            $"0000 0000 0000 0000",
}

resource 'STR#' (1713, "Slider value dialog") {
    /* 1 */ "Value",
    /* 2 */ "Enter a value from",
    /* 3 */ "to",
    /* 4 */ "OK",
    /* 5 */ "Cancel",
    /* 6 */ "&Value:",
}

// The dialog that asks for a slider's value: the value in 'VALU', the range in 'MINV' and
// 'MAXV'.
resource 'View' (1703) {
    root = ByName { "RWindow", RWindow {
        location = {120, 160}, size = {120, 260}, kind = 1, flagsA = 0x10, flagsB = 0x30,
        target = 'VALU', titleList = 1713, titleIndex = 1,
        drawers = ByName { "RDrawerList", RDrawerList { entries = { { 10, ObjectRef { 3 } } } } },  // the erase colour behind the items
        subviews = {
            ByCode { 'dlog', RDlogView {
                identifier = 'DLOG', location = {0, 0}, size = {120, 260},
                defaultItem = 'ok  ', cancelItem = 'cncl',
                subviews = {
                    ByCode { 'stat', RStaticText {
                        location = {12, 12}, size = {16, 110}, textList = 1713, textIndex = 2,
                    } },
                    ByCode { 'stat', RStaticText {
                        identifier = 'MINV', location = {12, 124}, size = {16, 50},
                    } },
                    ByCode { 'stat', RStaticText {
                        location = {12, 176}, size = {16, 20}, textList = 1713, textIndex = 3,
                    } },
                    ByCode { 'stat', RStaticText {
                        identifier = 'MAXV', location = {12, 198}, size = {16, 50},
                    } },
                    ByCode { 'stat', RStaticText {
                        location = {44, 12}, size = {16, 50}, textList = 1713, textIndex = 6,
                    } },
                    ByName { "TFixedNumberText", TFixedNumberText {
                        identifier = 'VALU', location = {40, 64}, size = {22, 100},
                        wantsTarget = 1, templateValue = 1,
                    } },
                    ByCode { 'butn', RButton {
                        identifier = 'ok  ', location = {84, 176}, size = {24, 72},
                        hitEvent = 34, titleList = 1713, titleIndex = 4,
                    } },
                    ByCode { 'butn', RButton {
                        identifier = 'cncl', location = {84, 96}, size = {24, 72},
                        hitEvent = 34, titleList = 1713, titleIndex = 5,
                    } },
                },
            } },
        },
    } },
}

// The pick icon of the colour choosers, 12 x 12: a dropper.
resource 'SICN' (1701) {
    image = $"0070 00F0 01F0 03E0 07C0 0F80 1F00 3E00 7C00 7800 F000 6000"
            $"0000 0000 0000 0000",
}

// The titles of the menu bars inside windows: plain 9-point in the interface font.
resource 'TxSt' (2700)
    $"00 00 00 09 00 00 00 00 00 00 01 41"
