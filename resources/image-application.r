// The image application's menus, file types, preferences dialog, alerts and texts.

include "types.r";
include "alert-types.r";
include "dialog-types.r";

// The plug-in menu: the image application appends a separator, Acquire, Export, another
// separator and the filter categories after its own items. 45 is the same menu under its
// number in the second menu layout.
resource 'CMNU' (33, "Plug-ins") {
    menuID = 33,
    title = "&Plug-ins",
    items = {},
}

resource 'CMNU' (45, "Plug-ins, second layout") {
    menuID = 45,
    title = "&Plug-ins",
    items = {},
}

// The submenus of the acquire and export plug-ins; the application fills them.
resource 'CMNU' (107, "Acquire") {
    menuID = 107,
    title = "Acquire",
    items = {},
}

resource 'CMNU' (108, "Export") {
    menuID = 108,
    title = "Export",
    items = {},
}

// The document types of the image application, offered before the framework's.
resource 'FTYP' (2000, "Image document types") {
    types = {
        { 'imag', "Image", {}, { 'BMP ', 'PNG ' } },
        { 'movi', "Movie", {}, { 'AVI ' } },
    }
}

// Items of the plug-in menu.
resource 'STR#' (6001, "Plug-in menu") {
    /* 1 */ "Acquire",
    /* 2 */ "Export",
}

// The titles of the preferences dialog's controls.
resource 'STR#' (6003, "Image preferences dialog") {
    /* 1 */ "OK",
    /* 2 */ "Cancel",
    /* 3 */ "Plug-ins folder...",
    /* 4 */ "Dither images",
    /* 5 */ "Adaptive palette",
    /* 6 */ "Plug-ins in submenus",
    /* 7 */ "Plug-ins in lists",
    /* 8 */ "Batch processing",
    /* 9 */ "Save the batch queue every",
    /* 10 */ "hours",
    /* 11 */ "Changed image titles",
    /* 12 */ "Scratch disk:",
    /* 13 */ "Plug-ins folder:",
    /* 14 */ "Prefix:",
    /* 15 */ "Suffix:",
}

// The names of the document kinds.
resource 'STR#' (6008, "Image document kinds") {
    /* 1 */ "Image",
    /* 2 */ "Movie",
}

// Depth names by the number of bits: 1, 2, 3-4, 5-8, 9-16, above 16.
resource 'STR#' (6102, "Depth names") {
    /* 1 */ "Black and white",
    /* 2 */ "4 greys",
    /* 3 */ "16 colours",
    /* 4 */ "256 colours",
    /* 5 */ "Thousands of colours",
    /* 6 */ "Millions of colours",
}

// The image and movie descriptions: before the width, between width and height, after
// the height, after the colours, after the resolution and after the kilobytes of an image;
// after the duration, the current-time caption, between the two sides of a magnification
// and after the frame rate of a movie.
resource 'STR#' (6502, "Image and movie description") {
    /* 1 */ "",
    /* 2 */ " x ",
    /* 3 */ " pixels, ",
    /* 4 */ ", ",
    /* 5 */ " dpi, ",
    /* 6 */ " KB",
    /* 7 */ " seconds",
    /* 8 */ "Current frame",
    /* 9 */ ":",
    /* 10 */ " frames per second",
}

// No file-format plug-in was found: the program cannot read or write images.
resource 'ALRT' (1006) { {0, 0, 130, 380}, 1006 }
resource 'DITL' (1006) {
    {bounds = {98, 290, 118, 370}, kind = 4, text = "OK"},
    {bounds = {10, 70, 88, 370}, kind = 8,
     text = "No file-format plug-in was found in the plug-ins folder, so images can be "
            "neither opened nor saved. Velmora ends now."},
}

// Both title texts of changed images are empty. Items: 1 keep them empty, 2 change them.
resource 'ALRT' (6302) { {0, 0, 130, 380}, 6302 }
resource 'DITL' (6302) {
    {bounds = {98, 290, 118, 370}, kind = 4, text = "Keep"},
    {bounds = {98, 180, 118, 280}, kind = 4, text = "Change"},
    {bounds = {10, 70, 88, 370}, kind = 8,
     text = "Without a prefix or a suffix, a changed image has the same title as the "
            "original. Keep them empty?"},
}

// Quitting while documents work. Items: 1 stop the work and quit, 2 keep running.
resource 'ALRT' (6304) { {0, 0, 130, 380}, 6304 }
resource 'DITL' (6304) {
    {bounds = {98, 290, 118, 370}, kind = 4, text = "Quit"},
    {bounds = {98, 180, 118, 280}, kind = 4, text = "Don't Quit"},
    {bounds = {10, 70, 88, 370}, kind = 8,
     text = "Some images or movies are still being worked on. Stop the work and quit?"},
}

// The image preferences dialog: the scratch drive in the pop-up 'POPM', the batch interval
// and the title prefix and suffix in edit fields. OK and Cancel end it.
resource 'View' (6002) {
    root = ByName { "RWindow", RWindow {
        location = {0, 0}, size = {330, 420}, kind = 1, flagsA = 0x10, flagsB = 0x30,
        titleList = -1,
        drawers = ByName { "RDrawerList", RDrawerList { entries = { { 10, ObjectRef { 3 } } } } },  // the erase colour behind the items
        behaviors = {
            ByName { "RDialogBehavior", RDialogBehavior {
                modal = 1, defaultItem = 'ok  ', cancelItem = 'cncl'
            } },
        },
        subviews = {
            ByCode { 'dlog', RDlogView {
                identifier = 'DLOG', location = {0, 0}, size = {330, 420},
                defaultItem = 'ok  ', cancelItem = 'cncl',
                subviews = {
                    ByCode { 'stat', RStaticText {
                        identifier = 'SCTL', location = {12, 10}, size = {18, 110},
                        wordWrap = 0, textList = 6003, textIndex = 12
                    } },
                    ByCode { 'popp', RPopupView {
                        identifier = 'POPM', location = {10, 125}, size = {20, 180},
                        hitEvent = 11
                    } },
                    ByCode { 'stat', RStaticText {
                        identifier = 'PLTL', location = {40, 10}, size = {18, 110},
                        wordWrap = 0, textList = 6003, textIndex = 13
                    } },
                    ByCode { 'stat', RStaticText {
                        identifier = 'PLGD', location = {40, 125}, size = {18, 285},
                        wordWrap = 0, textList = -1
                    } },
                    ByName { "TPlugInsButton", RButton {
                        identifier = 'PLGB', location = {62, 125}, size = {22, 140},
                        hitEvent = 3, titleList = 6003, titleIndex = 3
                    } },
                    ByCode { 'chkb', RCheckBox {
                        identifier = 'DITH', location = {94, 10}, size = {20, 200},
                        hitEvent = 4, state = 1, titleList = 6003, titleIndex = 4
                    } },
                    ByCode { 'chkb', RCheckBox {
                        identifier = 'ADPL', location = {94, 210}, size = {20, 200},
                        hitEvent = 4, state = 0, titleList = 6003, titleIndex = 5
                    } },
                    ByCode { 'clus', RGroupView {
                        identifier = 'MENU', location = {118, 10}, size = {28, 400},
                        hitEvent = 5, titleList = -1,
                        subviews = {
                            ByCode { 'radb', RRadio {
                                identifier = 'HRMN', location = {4, 0}, size = {20, 190},
                                hitEvent = 12, state = 1, titleList = 6003, titleIndex = 6
                            } },
                            ByCode { 'radb', RRadio {
                                identifier = 'DIDP', location = {4, 200}, size = {20, 190},
                                hitEvent = 12, titleList = 6003, titleIndex = 7
                            } },
                        }
                    } },
                    ByName { "TBatchProcessingCluster", RGroupView {
                        identifier = 'BTCH', location = {150, 10}, size = {130, 400},
                        hitEvent = 5, titleList = 6003, titleIndex = 8,
                        subviews = {
                            ByCode { 'chkb', RCheckBox {
                                identifier = 'SVWC', location = {24, 10}, size = {20, 200},
                                hitEvent = 4, state = 1, titleList = 6003, titleIndex = 9
                            } },
                            ByCode { 'edit', REditText {
                                identifier = 'SVWP', location = {24, 215}, size = {20, 50},
                                wordWrap = 0, textList = -1, maximumLength = 5
                            } },
                            ByCode { 'stat', RStaticText {
                                identifier = 'HOUR', location = {24, 270}, size = {20, 100},
                                wordWrap = 0, textList = 6003, textIndex = 10
                            } },
                            ByCode { 'clus', RGroupView {
                                identifier = 'VFUS', location = {52, 10}, size = {70, 380},
                                hitEvent = 5, titleList = 6003, titleIndex = 11,
                                subviews = {
                                    ByCode { 'stat', RStaticText {
                                        identifier = 'PFTL', location = {22, 10}, size = {18, 60},
                                        wordWrap = 0, textList = 6003, textIndex = 14
                                    } },
                                    ByCode { 'edit', REditText {
                                        identifier = 'PRFX', location = {22, 75}, size = {18, 290},
                                        wordWrap = 0, textList = -1
                                    } },
                                    ByCode { 'stat', RStaticText {
                                        identifier = 'SFTL', location = {44, 10}, size = {18, 60},
                                        wordWrap = 0, textList = 6003, textIndex = 15
                                    } },
                                    ByCode { 'edit', REditText {
                                        identifier = 'SFFX', location = {44, 75}, size = {18, 290},
                                        wordWrap = 0, textList = -1
                                    } },
                                }
                            } },
                        }
                    } },
                    ByCode { 'butn', RButton {
                        identifier = 'ok  ', location = {292, 320}, size = {26, 90},
                        hitEvent = 34, titleList = 6003, titleIndex = 1
                    } },
                    ByCode { 'butn', RButton {
                        identifier = 'cncl', location = {292, 220}, size = {26, 90},
                        hitEvent = 34, titleList = 6003, titleIndex = 2
                    } },
                }
            } },
        }
    } },
}
