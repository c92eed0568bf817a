// The component layer's resources: the program's version, the interface versions that
// the host accepts of each family, the components it needs, the texts of discovery and
// start-up, and the alerts and the dialog about components.

include "types.r";
include "component-types.r";
include "alert-types.r";
include "dialog-types.r";

resource 'vers' (1) { 0x01000000, 0, "1.0", "Velmora 1.0" }

// The families of the program, each accepting every API version up to the host's.
resource 'APIL' (1000) {
    {'prim', 0}, {'main', 0}, {'lite', 0}, {'gel ', 0}, {'came', 0}, {'rend', 0},
    {'wmqP', 0}, {'3Din', 0}, {'3Dou', 0}, {'tlin', 0}, {'scop', 0}, {'anim', 0},
    {'TMgr', 0}, {'shdr', 0}, {'link', 0}, {'treb', 0}, {'atmo', 0}, {'back', 0},
    {'ambi', 0}, {'drop', 0}, {'post', 0}, {'defo', 0},
}
resource 'APIV' (1000) { 1 }

// Nothing is required yet.
resource 'reqX' (1000) {}

// Texts of the start-up dialog.
resource 'STR#' (3810, "Start-up") {
    "Starting Velmora",
    "Preparing the component registry",
    "Reading the preferences",
    "Preparing the image tools",
    "Preparing the image caches",
    "Registering the built-in components",
    "Looking for extensions",
    "Plug-in: ",
    "Extension: ",
    "Registering file readers",
    "Looking for required extensions only",
    "Required extension: ",
    "Loading the shaders",
}

resource 'STR#' (9950, "Folders") {
    "Extensions",
}

// The file name and the comment shown for components built into the program.
resource 'STR#' (5406, "Built-in components") {
    "Built into Velmora",
    "This component is part of the program.",
}

resource 'ALRT' (1002) { {0, 0, 120, 360}, 1002 }
resource 'DITL' (1002) {
    {bounds = {88, 270, 108, 350}, kind = 4, text = "Quit"},
    {bounds = {10, 70, 80, 350}, kind = 8,
     text = "Velmora cannot start: an extension it needs is missing or could not be read. "
            "Reinstall the program to bring the extension back."},
}

resource 'ALRT' (1003) { {0, 0, 120, 360}, 1003 }
resource 'DITL' (1003) {
    {bounds = {88, 270, 108, 350}, kind = 4, text = "OK"},
    {bounds = {10, 70, 80, 350}, kind = 8,
     text = "The extension component \"^0\" was made for an older version of Velmora and "
            "is not loaded. Ask its maker for an update."},
}

resource 'ALRT' (1004) { {0, 0, 120, 360}, 1004 }
resource 'DITL' (1004) {
    {bounds = {88, 270, 108, 350}, kind = 4, text = "OK"},
    {bounds = {10, 70, 80, 350}, kind = 8,
     text = "The extension component \"^0\" needs a newer version of Velmora and is not "
            "loaded."},
}

// The question about a component that a document needs and that is not installed: "^0"
// is the family, "^1" the component. Its buttons in order: use the family's default this
// time (the default item), for all, skip this one, skip all, stop reading (the cancel
// item); each ends the dialog.
resource 'STR#' (2621, "Missing component") {
    /* 1 */ "A document needs the ^0 component \"^1\", which is not installed.",
    /* 2 */ "Use the default",
    /* 3 */ "Default for all",
    /* 4 */ "Skip",
    /* 5 */ "Skip all",
    /* 6 */ "Stop",
}

resource 'View' (2621) {
    root = ByName { "RWindow", RWindow {
        location = {0, 0}, size = {150, 420}, kind = 1, target = 'REPL',
        flagsA = 0x10, flagsB = 0x30, titleList = -1,
        drawers = ByName { "RDrawerList", RDrawerList { entries = { { 10, ObjectRef { 3 } } } } },  // the erase colour behind the items
        behaviors = {
            ByName { "RDialogBehavior", RDialogBehavior {
                modal = 1, defaultItem = 'REPL', cancelItem = 'ABRT'
            } },
        },
        subviews = {
            ByCode { 'stat', RStaticText {
                identifier = 'text', location = {16, 16}, size = {80, 388},
                textList = 2621, textIndex = 1
            } },
            ByCode { 'butn', RButton {
                identifier = 'REPL', location = {110, 10}, size = {24, 74},
                hitEvent = 34, titleList = 2621, titleIndex = 2
            } },
            ByCode { 'butn', RButton {
                identifier = 'REPA', location = {110, 92}, size = {24, 74},
                hitEvent = 34, titleList = 2621, titleIndex = 3
            } },
            ByCode { 'butn', RButton {
                identifier = 'SKIP', location = {110, 174}, size = {24, 74},
                hitEvent = 34, titleList = 2621, titleIndex = 4
            } },
            ByCode { 'butn', RButton {
                identifier = 'SKPA', location = {110, 256}, size = {24, 74},
                hitEvent = 34, titleList = 2621, titleIndex = 5
            } },
            ByCode { 'butn', RButton {
                identifier = 'ABRT', location = {110, 338}, size = {24, 74},
                hitEvent = 34, titleList = 2621, titleIndex = 6
            } },
        }
    } },
}
