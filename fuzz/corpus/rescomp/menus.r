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
// The program's menus. 'MBAR' 128 lists the menus of every window's menu bar; each 'CMNU'
// gives its items with their command numbers. The character after "&" is the item's
// access key. A key equivalent is stored as a character code for Ctrl with that character;
// kShift, kAlt and kShiftAlt add the other modifiers.


const kFileMenu = 2;
const kEditMenu = 3;
const kWindowMenu = 8;
const kHelpMenu = 9;

const kShift = 64;
const kAlt = 128;
const kShiftAlt = 192;

// Standard commands.
const kCommandAbout = 1;
const kCommandNew = 10;
const kCommandOpen = 20;
const kCommandSave = 30;
const kCommandClose = 31;
const kCommandSaveAs = 32;
const kCommandSaveACopy = 33;
const kCommandRevert = 34;
const kCommandQuit = 36;
const kCommandCascade = 61;
const kCommandTile = 62;
const kCommandArrangeIcons = 65;
const kCommandToolbars = 67;
const kCommandStatusBar = 68;
const kCommandUndo = 101;
const kCommandCut = 103;
const kCommandCopy = 104;
const kCommandPaste = 105;
const kCommandHelpTopics = 150;
const kCommandHelpSearch = 151;
const kCommandHelpUsing = 152;
const kCommandPageSetup = 176;
const kCommandPrint = 178;

resource 'MBAR' (128, "Window menus") { kFileMenu, kEditMenu, kWindowMenu, kHelpMenu }

resource 'CMNU' (kFileMenu, "File") {
    menuID = kFileMenu,
    title = "&File",
    items = {
        { "&New", key = 'N', command = kCommandNew },
        { "&Open...", key = 'O', command = kCommandOpen },
        { "&Close", command = kCommandClose },
        { "-", command = 0 },
        { "&Save", key = 'S', command = kCommandSave },
        { "Save &As...", command = kCommandSaveAs },
        { "Save a Cop&y...", command = kCommandSaveACopy },
        { "&Revert to Saved", command = kCommandRevert },
        { "-", command = 0 },
        { "Page Set&up...", command = kCommandPageSetup },
        { "&Print...", key = 'P', command = kCommandPrint },
        { "-", command = 0 },
        { "E&xit", command = kCommandQuit },
    },
}

resource 'CMNU' (kEditMenu, "Edit") {
    menuID = kEditMenu,
    title = "&Edit",
    items = {
        { "&Undo", key = 'Z', command = kCommandUndo },
        { "-", command = 0 },
        { "Cu&t", key = 'X', command = kCommandCut },
        { "&Copy", key = 'C', command = kCommandCopy },
        { "&Paste", key = 'V', command = kCommandPaste },
    },
}

resource 'CMNU' (kWindowMenu, "Window") {
    menuID = kWindowMenu,
    title = "&Window",
    items = {
        { "&Cascade", command = kCommandCascade },
        { "&Tile", command = kCommandTile },
        { "&Arrange Icons", command = kCommandArrangeIcons },
        { "-", command = 0 },
        { "Tool&bars...", command = kCommandToolbars },
        { "&Status Bar", command = kCommandStatusBar },
    },
}

resource 'CMNU' (kHelpMenu, "Help") {
    menuID = kHelpMenu,
    title = "&Help",
    items = {
        { "&Help Topics", command = kCommandHelpTopics },
        { "&Search for Help On...", command = kCommandHelpSearch },
        { "How to &Use Help", command = kCommandHelpUsing },
        { "-", command = 0 },
        { "&About ^0...", command = kCommandAbout },
    },
}
