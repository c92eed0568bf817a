// Menus of the Win32 menu bar's tests; the shortcut texts come from the program's data file.

include "../../../resources/types.r";

const kSubMenuKey = 0x1B;

resource 'MBAR' (128) { 3 }

resource 'CMNU' (3) {
    menuID = 3,
    title = "&Edit",
    items = {
        { "&Save", key = 83, command = 30 },
        { "Ctrl Shift", key = 152, command = 40 },
        { "Ctrl Shift Alt", key = 24, command = 41 },
        { "Ctrl Alt", key = 216, command = 42 },
        { "&Open...", key = 'O', command = 20 },
        { "-", command = 0 },
        { "&Format", key = kSubMenuKey, mark = 20 },
        { "Plain", command = 43 },
    },
}

resource 'CMNU' (20) {
    menuID = 20,
    title = "Format",
    items = {
        { "&Bold", command = 130 },
        { "&Size", key = kSubMenuKey, mark = 21 },
    },
}

resource 'CMNU' (21) {
    menuID = 21,
    title = "Size",
    items = {
        { "Small", command = 140 },
    },
}

// Submenus that name their own menu, or each other.
resource 'CMNU' (30) {
    menuID = 30,
    title = "Self",
    items = {
        { "Again", key = kSubMenuKey, mark = 30 },
        { "Other", key = kSubMenuKey, mark = 31 },
        { "Item", command = 150 },
    },
}

resource 'CMNU' (31) {
    menuID = 31,
    title = "Other",
    items = {
        { "Back", key = kSubMenuKey, mark = 30 },
        { "Inner", command = 151 },
    },
}

resource 'CMNU' (5000) {
    menuID = 9,
    title = "&Help",
    items = {
        { "&Help Topics", command = 150 },
    },
}

// The two titles of a bar inside a window.
resource 'CMNU' (40) {
    menuID = 40,
    title = "Tools",
    items = {
        { "Pen", command = 160 },
        { "Brush", command = 161 },
    },
}

resource 'CMNU' (41) {
    menuID = 41,
    title = "View",
    items = {
        { "Zoom", command = 170 },
        { "Grid", command = 171 },
    },
}

// A context menu numbered past the item-command menus, with a separator line.
resource 'CMNU' (200) {
    menuID = 200,
    title = "Context",
    items = {
        { "Cut", command = 180 },
        { "-", command = 0 },
        { "Paste", command = 181 },
    },
}

// A submenu resource whose header names another menu number.
resource 'CMNU' (60) {
    menuID = 61,
    title = "Asked",
    items = {
        { "Filed", command = 190 },
    },
}
