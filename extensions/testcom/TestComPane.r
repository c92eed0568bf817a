// The native pane of the COM test extension's component (its view ID 200), a dialog
// resource in the library: an item for every parameter, numbered by the low 16 bits of its
// tag. The title, the check box and the count are edited there; the others are labels.

include "../../resources/dialog-template-types.r";

const kPaneStyle = 0x40000000 | 0x0400;  // child, control
const kChild = 0x40000000;
const kVisible = 0x10000000;
const kTabStop = 0x00010000;
const kAutoCheckBox = 0x0003;
const kLabel = kChild;

resource '#5  ' (200, "PARAMS") {
    kPaneStyle, 0, 16, 0, 0, 160, 60, title = "",
    items = {
        // 'titl', 'flag' and 'lng '.
        { kChild | kVisible | kTabStop, 0, 4, 4, 120, 12, 0x746C, DialogOrdinal { kEditClass }, DialogText { "" } },
        { kChild | kVisible | kTabStop | kAutoCheckBox, 0, 4, 20, 80, 10, 0x6167, DialogOrdinal { kButtonClass }, DialogText { "Enabled" } },
        { kChild | kVisible | kTabStop, 0, 4, 34, 120, 16, 0x6720, DialogText { "msctls_trackbar32" }, DialogText { "" } },
        // 'shr ' and 'dir ' share their item; 'fix ', 'f16 ', 'vec2', 'vec3', 'colr', 'rota',
        // 'labl', 'comm', 'line', 'pict', 'film', 'priv'.
        { kLabel, 0, 0, 0, 1, 1, 0x7220, DialogOrdinal { kStaticClass }, DialogText { "" } },
        { kLabel, 0, 0, 0, 1, 1, 0x7820, DialogOrdinal { kStaticClass }, DialogText { "" } },
        { kLabel, 0, 0, 0, 1, 1, 0x3620, DialogOrdinal { kStaticClass }, DialogText { "" } },
        { kLabel, 0, 0, 0, 1, 1, 0x6332, DialogOrdinal { kStaticClass }, DialogText { "" } },
        { kLabel, 0, 0, 0, 1, 1, 0x6333, DialogOrdinal { kStaticClass }, DialogText { "" } },
        { kLabel, 0, 0, 0, 1, 1, 0x6C72, DialogOrdinal { kStaticClass }, DialogText { "" } },
        { kLabel, 0, 0, 0, 1, 1, 0x7461, DialogOrdinal { kStaticClass }, DialogText { "" } },
        { kLabel, 0, 0, 0, 1, 1, 0x626C, DialogOrdinal { kStaticClass }, DialogText { "" } },
        { kLabel, 0, 0, 0, 1, 1, 0x6D6D, DialogOrdinal { kStaticClass }, DialogText { "" } },
        { kLabel, 0, 0, 0, 1, 1, 0x6E65, DialogOrdinal { kStaticClass }, DialogText { "" } },
        { kLabel, 0, 0, 0, 1, 1, 0x6374, DialogOrdinal { kStaticClass }, DialogText { "" } },
        { kLabel, 0, 0, 0, 1, 1, 0x6C6D, DialogOrdinal { kStaticClass }, DialogText { "" } },
        { kLabel, 0, 0, 0, 1, 1, 0x6976, DialogOrdinal { kStaticClass }, DialogText { "" } },
    },
}
