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

// The about box and the start-up dialog: the program's name, what it is for, and a line
// where the start-up reports what it is doing (item 4). OK closes the about box.
resource 'DLOG' (3800) {
    bounds = {0, 0, 150, 360}, kind = 1, itemList = 3800, title = "About Velmora"
}
resource 'DITL' (3800) {
    {bounds = {118, 270, 138, 350}, kind = 4, text = "OK"},
    {bounds = {16, 20, 40, 340}, kind = 8, text = "Velmora"},
    {bounds = {44, 20, 80, 340}, kind = 8, text = "3D scenes and images."},
    {bounds = {90, 20, 110, 340}, kind = 8, text = ""},
}
