// The program's own windows and menus until the image and scene applications come.

include "types.r";
include "alert-types.r";

// The context menu that views and windows pop up: the editing commands.
resource 'CMNU' (128, "Pop-up menus") {
    menuID = 128,
    title = "Edit",
    items = {
        { "Cu&t", command = 103 },
        { "&Copy", command = 104 },
        { "&Paste", command = 105 },
    },
}

// The title of a text document's window: the document's name, all of it.
resource 'STR#' (1000, "Text document window") {
    "<<<>>>",
}

// The window of a text document: a document window whose title is the document's name,
// filled by the page that shows the document's text.
resource 'View' (1000) {
    root = ByName { "RWindow", RWindow {
        location = {30, 30}, size = {300, 460}, kind = 8, flagsA = 0xD6, flagsB = 0x82,
        titleList = 1000, titleIndex = 1,
        subviews = {
            ByName { "TextPageView", RView {
                identifier = 'text', location = {0, 0}, size = {300, 460},
                vDeterminer = 0, hDeterminer = 0
            } },
        }
    } },
}
