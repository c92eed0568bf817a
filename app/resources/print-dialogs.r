// The pane that the print dialog shows below its own controls when the printer offers
// rasterizing: a child dialog without a caption.

include "dialog-template-types.r";

const kPrintPaneStyle = 0x40000000 | 0x10000000 | 0x0400 | 0x0040 | 0x0004;
const kPrintPaneItem = 0x40000000 | 0x10000000;
const kPrintPaneCheck = kPrintPaneItem | 0x00010000 | 0x0003;
const kPrintPaneCombo = kPrintPaneItem | 0x00010000 | 0x00200000 | 0x0002;

resource '#5  ' (1546, "KVPRINT95") {
    kPrintPaneStyle, 0, 3, 0, 0, 110, 34, title = "", font = DialogFont { 8, "Sans Serif" },
    items = {
        { kPrintPaneCheck, 0, 4, 4, 102, 10, 1040, DialogOrdinal { kButtonClass }, DialogText { "Rasterize Before Printing" } },
        { kPrintPaneCombo, 0, 14, 18, 36, 24, 1041, DialogOrdinal { kComboBoxClass }, DialogText { "" } },
        { kPrintPaneItem, 0, 54, 20, 20, 9, 1050, DialogOrdinal { kStaticClass }, DialogText { "dpi" } },
    },
}
