// The native dialog panes that the framework's tests put into views: child dialogs
// without a frame of their own.

include "dialog-template-types.r";

const kPaneStyle = 0x40000000 | 0x0400;  // child, control
const kChild = 0x40000000;
const kVisible = 0x10000000;
const kTabStop = 0x00010000;
const kAutoCheckBox = 0x0003;

// A name field, a check box and a track bar.
resource '#5  ' (300, "PANE") {
    kPaneStyle, 0, 3, 0, 0, 120, 60, title = "",
    items = {
        { kChild | kVisible | kTabStop, 0, 4, 4, 80, 12, 10, DialogOrdinal { kEditClass }, DialogText { "Ada" } },
        { kChild | kVisible | kTabStop | kAutoCheckBox, 0, 4, 20, 80, 10, 11, DialogOrdinal { kButtonClass }, DialogText { "Shadows" } },
        { kChild | kVisible | kTabStop, 0, 4, 34, 100, 16, 12, DialogText { "msctls_trackbar32" }, DialogText { "" } },
    },
}

// A wider pane with one field.
resource '#5  ' (301, "WIDE") {
    kPaneStyle, 0, 1, 0, 0, 200, 30, title = "",
    items = {
        { kChild | kVisible | kTabStop, 0, 4, 4, 150, 12, 10, DialogOrdinal { kEditClass }, DialogText { "" } },
    },
}

// One control of every class the pane reads and writes: a field, a check box, a track bar,
// an up-down control and a colour button.
resource '#5  ' (302, "ALL ") {
    kPaneStyle | kVisible, 0, 5, 0, 0, 160, 90, title = "",
    items = {
        { kChild | kVisible | kTabStop, 0, 4, 4, 80, 12, 20, DialogOrdinal { kEditClass }, DialogText { "Ada" } },
        { kChild | kVisible | kTabStop | kAutoCheckBox, 0, 4, 20, 80, 10, 21, DialogOrdinal { kButtonClass }, DialogText { "Shadows" } },
        { kChild | kVisible | kTabStop, 0, 4, 34, 100, 16, 22, DialogText { "msctls_trackbar32" }, DialogText { "" } },
        { kChild | kVisible, 0, 110, 34, 10, 16, 23, DialogText { "msctls_updown32" }, DialogText { "" } },
        { kChild | kVisible | kTabStop, 0, 4, 56, 30, 20, 24, DialogText { "colorbutton" }, DialogText { "" } },
    },
}
