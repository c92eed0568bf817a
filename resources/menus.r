// The program's menus. 'MBAR' 128 lists the menus that open every window's menu bar; the
// application's second bar lists those that close it, after the active window's own. Each
// 'CMNU' gives its items with their command numbers. The character after "&" is the item's
// access key. A key equivalent is stored as a character code for Ctrl with that character;
// kShift, kAlt and kShiftAlt add the other modifiers.

include "types.r";

const kFileMenu = 2;
const kEditMenu = 3;
const kWindowMenu = 8;
// The image application's plug-in menu (resources/image-application.r), and its number in
// the second menu layout.
const kPlugInMenu = 33;
const kSecondLayoutPlugInMenu = 45;
const kHelpMenu = 9;
// The menu of commands that work whatever the target; its items are never greyed.
const kAlwaysEnabledMenu = 5000;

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
const kCommandShowClipboard = 35;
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
const kCommandExtensions = 1050;
const kCommandPageSetup = 176;
const kCommandPrint = 178;
const kCommandPreferences = 701;

// The frame's menu bar ends with 'CMNU' kAlwaysEnabledMenu, which the bar adds itself.
resource 'MBAR' (128, "Window menus") { kFileMenu, kEditMenu }

// The image application's second bar, one for each menu layout: the plug-in menu, then
// Window, so that an image window's menus come before them.
resource 'MBAR' (129, "Closing menus") { kPlugInMenu, kWindowMenu }
resource 'MBAR' (130, "Closing menus, second layout") { kSecondLayoutPlugInMenu, kWindowMenu }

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
        { "&Batch Processing...", command = 1600 },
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
        { "-", command = 0 },
        { "Show &Clipboard", command = kCommandShowClipboard },
        { "-", command = 0 },
        { "Pr&eferences...", command = kCommandPreferences },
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

resource 'CMNU' (kAlwaysEnabledMenu, "Help") {
    menuID = kHelpMenu,
    title = "&Help",
    items = {
        { "&Help Topics", command = kCommandHelpTopics },
        { "&Search for Help On...", command = kCommandHelpSearch },
        { "How to &Use Help", command = kCommandHelpUsing },
        { "-", command = 0 },
        { "&Extensions...", command = kCommandExtensions },
        { "&About ^0...", command = kCommandAbout },
    },
}

// The names of the modifiers that a menu item's key equivalent adds to Ctrl, shown before
// the key's character.
resource 'STR#' (252, "Shortcut modifiers") {
    /* 1 */ "Ctrl+",
    /* 2 */ "Ctrl+Shift+",
    /* 3 */ "Ctrl+Alt+",
    /* 4 */ "Ctrl+Shift+Alt+",
}

// The frame window's own commands, shown in its system menu after a separator.
const kFrameSystemMenu = 13110;
resource 'CMNU' (kFrameSystemMenu, "Frame") {
    menuID = kFrameSystemMenu,
    title = "Frame",
    items = {
        { "&Cascade", command = kCommandCascade },
        { "&Tile", command = kCommandTile },
        { "&Arrange Icons", command = kCommandArrangeIcons },
        { "Tool&bars...", command = kCommandToolbars },
        { "&Status Bar", command = kCommandStatusBar },
    },
}
