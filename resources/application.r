// The program's own pop-up menu.

include "types.r";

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

