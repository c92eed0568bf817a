// Window templates of the window tests.

include "../../../resources/types.r";

resource 'STR#' (300) {
    strings = {
        "Tools/T",
        "Untitled/",
        "Scene - <<<name>>>",
        "Render <<<name",
        "Layers",
    }
}

// A zoomable document window with a shortcut key in its title and a target subview.
resource 'View' (400) {
    root = ByName { "RWindow", RWindow {
        location = {40, 60}, size = {120, 200}, kind = 8, target = 'TARG',
        flagsA = 0xD6, flagsB = 0x02, titleList = 300, titleIndex = 1,
        subviews = {
            ByName { "RView", RView { identifier = 'TARG', location = {0, 0}, size = {5, 5} } },
        }
    } },
}

// A floating dockable zoomable palette whose title ends with a slash.
resource 'View' (401) {
    root = ByName { "RFloatWindow", RWindow {
        location = {10, 10}, size = {60, 100}, kind = 0x4C, flagsA = 0x80, flagsB = 0x08,
        titleList = 300, titleIndex = 2
    } },
}

// A floating zoomable window with a marked title.
resource 'View' (402) {
    root = ByName { "RWindow", RWindow {
        location = {10, 10}, size = {60, 100}, kind = 0x3C, flagsA = 0x10, flagsB = 0x00,
        titleList = 300, titleIndex = 3
    } },
}

// A plain document window whose marked title has no closing marker, and a dialog.
resource 'View' (403) {
    root = ByName { "RWindow", RWindow {
        location = {0, 0}, size = {50, 50}, kind = 6, flagsA = 0x00, flagsB = 0x00,
        titleList = 300, titleIndex = 4
    } },
}
resource 'View' (404) {
    root = ByName { "RWindow", RWindow {
        location = {0, 0}, size = {50, 50}, kind = 2, flagsA = 0x90, flagsB = 0x30,
        titleList = -1
    } },
}
