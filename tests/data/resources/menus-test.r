// Menus for the menu bar tests.

include "../../../resources/types.r";

const kSubMenuKey = 0x1B;

resource 'MBAR' (128) { 3, 5 }
// Lists a menu that is missing.
resource 'MBAR' (129) { 5, 99 }
// A menu that holds one of its own submenus again.
resource 'MBAR' (130) { 30 }

resource 'CMNU' (3) {
    menuID = 3,
    title = "@MMac title@W&Edit",
    items = {
        { "&Undo", key = 'Z', command = 101 },
        { "-", command = 0 },
        { "Cu&t\tCtrl+X", key = 'X', command = 103 },
        { "&Copy", key = 'C', command = 104 },
        { "&Format", key = kSubMenuKey, mark = 20 },
        { "@MMac only@WThis platform", command = 110 },
        { "\0Blank start", command = 111 },
        { "By position", command = -1 },
    },
}

resource 'CMNU' (5) {
    menuID = 5,
    title = "&View",
    items = {
        { "&Grid", command = 120 },
        { "&Rulers", command = 121 },
    },
}

resource 'CMNU' (20) {
    menuID = 20,
    title = "Format",
    items = {
        { "&Bold", key = 'B', command = 130 },
        { "&Size", key = kSubMenuKey, mark = 21 },
    },
}

resource 'CMNU' (21) {
    menuID = 21,
    title = "Size",
    items = {
        { "Small", command = 140 },
        { "Large", command = 141 },
    },
}

// A submenu that leads back to its own menu.
resource 'CMNU' (30) {
    menuID = 30,
    title = "Loop",
    items = {
        { "Inner", key = kSubMenuKey, mark = 31 },
        { "Loop item", command = 150 },
    },
}

resource 'CMNU' (31) {
    menuID = 31,
    title = "Inner",
    items = {
        { "Back", key = kSubMenuKey, mark = 30 },
        { "Inner item", command = 151 },
    },
}

// Context menus: icons, a command taken from the position, and a text with no variant
// for this platform that ends the list early.
resource 'CMNU' (128) {
    menuID = 128,
    title = "Context",
    items = {
        { "Rename", icon = 2, command = 160 },
        { "Delete", command = -1 },
        { "@MOnly elsewhere", command = 162 },
        { "Never read", command = 163 },
    },
}

// An item text longer than a list item's 31 bytes.
resource 'CMNU' (129) {
    menuID = 129,
    title = "Long",
    items = {
        { "An item text that is far longer than thirty-one bytes", command = 170 },
    },
}

// Texts for a command that changes its name.
resource 'STR#' (300) { "Undo Move", "Redo Move" }

// A submenu resource whose header names another menu number.
resource 'CMNU' (60) {
    menuID = 61,
    title = "Asked",
    items = {
        { "Filed", command = 190 },
    },
}
