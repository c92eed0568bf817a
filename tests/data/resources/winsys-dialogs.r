// The dialog templates that the dialog manager's tests open from the program's module.

include "dialog-template-types.r";

const kDialogStyle = 0x80000000 | 0x00C00000 | 0x00080000 | 0x0080 | 0x0040;  // popup, caption, sysmenu, modal frame, font
const kChild = 0x40000000;
const kVisible = 0x10000000;
const kTabStop = 0x00010000;
const kGroup = 0x00020000;

// A form: a label, a field, two radio buttons in a group, OK (default) and Cancel.
resource '#5  ' (100, "SETTINGS") {
    kDialogStyle, 0, 6, 10, 10, 160, 80,
    title = "Settings…",
    font = DialogFont { 8, "Sans" },
    items = {
        { kChild | kVisible, 0, 5, 5, 40, 10, 10, DialogText { "TestLabel" }, DialogText { "&Name" } },
        { kChild | kVisible | kTabStop, 0, 50, 5, 100, 12, 11, DialogText { "TestEdit" }, DialogText { "Ada" } },
        { kChild | kVisible | kTabStop | kGroup, 0, 5, 25, 60, 10, 12, DialogText { "TestRadio" }, DialogText { "&Left" } },
        { kChild | kVisible, 0, 5, 37, 60, 10, 13, DialogText { "TestRadio" }, DialogText { "&Right" } },
        { kChild | kVisible | kTabStop | kGroup | 1, 0, 50, 60, 40, 14, 1, DialogText { "TestButton" }, DialogText { "OK" } },
        { kChild | kVisible | kTabStop, 0, 100, 60, 40, 14, 2, DialogText { "TestButton" }, DialogText { "Cancel" } },
    },
}

// A file dialog's child template (Explorer style) with a button of its own.
resource '#5  ' (200, "EXTRAS95") {
    0x0400 | kChild | 0x0040, 0, 1, 0, 0, 200, 30, title = "", font = DialogFont { 8, "Sans" },
    items = {
        { kChild | kVisible | kTabStop, 0, 5, 5, 50, 14, 1999, DialogText { "TestButton" }, DialogText { "&Options" } },
    },
}

// A file dialog's child template that places the system's controls (control 1119, smaller
// than they need) above a button of its own.
resource '#5  ' (202, "AROUND95") {
    0x0400 | kChild | 0x0040, 0, 2, 0, 0, 200, 100, title = "", font = DialogFont { 8, "Sans" },
    items = {
        { kChild | kVisible, 0, 0, 0, 200, 80, 1119, DialogText { "TestLabel" }, DialogText { "" } },
        { kChild | kVisible | kTabStop, 0, 5, 82, 50, 14, 1999, DialogText { "TestButton" }, DialogText { "&Options" } },
    },
}

// A whole old-style file dialog: the name field, OK and Cancel.
resource '#5  ' (201, "WHOLE") {
    kDialogStyle, 0, 3, 0, 0, 200, 60, title = "Pick", font = DialogFont { 8, "Sans" },
    items = {
        { kChild | kVisible | kTabStop, 0, 5, 5, 120, 12, 1152, DialogText { "TestEdit" }, DialogText { "" } },
        { kChild | kVisible | kTabStop | 1, 0, 140, 5, 50, 14, 1, DialogText { "TestButton" }, DialogText { "OK" } },
        { kChild | kVisible | kTabStop, 0, 140, 25, 50, 14, 2, DialogText { "TestButton" }, DialogText { "Cancel" } },
    },
}
