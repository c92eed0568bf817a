// Layouts of the resource types that the program reads; every area file includes this.

// A list of texts; items are numbered from 1.
type 'STR#' {
    array strings: count16 {
        pstring text;
    }
}

// One text.
type 'STR ' {
    pstring text;
}

// Explanations of failure codes: the first entry whose range holds a code gives the index
// of its text in the 'STR#' list of the same ID.
type 'RERR' {
    array entries: count16 {
        int16 low;
        int16 high;
        int16 index;
    }
}

// The menus of a menu bar: 'CMNU' IDs in the order of the bar.
type 'MBAR' {
    array menus: count16 {
        int16 menuID;
    }
}

// One item of a 'CMNU'. The text "-" is a separator. The key is the item's key
// equivalent (0 for none), or 0x1B for an item that opens a submenu, whose menu ID is then
// the mark. The filler keeps the command number at an even offset.
type MenuItem {
    pstring text;
    int8 icon = 0;
    int8 key = 0;
    int8 mark = 0;
    int8 style = 0;
    align 2;
    int32 command = 0;
}

// A menu with a command number for every item; the items end at an empty text.
type 'CMNU' {
    int16 menuID;
    int32 size = 0;
    int16 procID = 0;
    int16 filler = 0;
    int32 enableFlags = -1;
    pstring title;
    array items MenuItem;
    int8 end = 0;
}

// A 16 x 16 one-bit cursor: the image, then the mask (2 bytes a row, the leftmost pixel in
// the most significant bit), then the hot spot (v, h).
type 'CURS' {
    bytes[32] image;
    bytes[32] mask;
    point hotSpot;
}

// A colour table: the seed, the flags, then the entries (their count minus one first),
// each a value word and the red, green and blue of 16 bits.
type 'clut' {
    int32 seed = 0;
    int16 flags = 0;
    array entries: count16m1 {
        int16 value;
        int16 red;
        int16 green;
        int16 blue;
    }
}
// Menus for the menu bar tests.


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
