// Toolbars of the toolbar tests: their icons and tool sets.

include "../../../resources/icon-types.r";

// Small icons for each tool: a frame with bars, and the selected look inverted.
resource 'SICN' (9401) {
    image =
        $"0000"
        $"7FFE"
        $"4002"
        $"4002"
        $"5FFA"
        $"4002"
        $"4002"
        $"4002"
        $"4002"
        $"4002"
        $"4002"
        $"4002"
        $"4002"
        $"4002"
        $"7FFE"
        $"0000",
}
resource 'SICN' (9451) {
    image =
        $"FFFF"
        $"8001"
        $"BFFD"
        $"BFFD"
        $"A005"
        $"BFFD"
        $"BFFD"
        $"BFFD"
        $"BFFD"
        $"BFFD"
        $"BFFD"
        $"BFFD"
        $"BFFD"
        $"BFFD"
        $"8001"
        $"FFFF",
}
resource 'SICN' (9402) {
    image =
        $"0000"
        $"7FFE"
        $"4002"
        $"4002"
        $"5FFA"
        $"4002"
        $"5FFA"
        $"4002"
        $"4002"
        $"4002"
        $"4002"
        $"4002"
        $"4002"
        $"4002"
        $"7FFE"
        $"0000",
}
resource 'SICN' (9452) {
    image =
        $"FFFF"
        $"8001"
        $"BFFD"
        $"BFFD"
        $"A005"
        $"BFFD"
        $"A005"
        $"BFFD"
        $"BFFD"
        $"BFFD"
        $"BFFD"
        $"BFFD"
        $"BFFD"
        $"BFFD"
        $"8001"
        $"FFFF",
}
resource 'SICN' (9403) {
    image =
        $"0000"
        $"7FFE"
        $"4002"
        $"4002"
        $"5FFA"
        $"4002"
        $"5FFA"
        $"4002"
        $"5FFA"
        $"4002"
        $"4002"
        $"4002"
        $"4002"
        $"4002"
        $"7FFE"
        $"0000",
}
resource 'SICN' (9453) {
    image =
        $"FFFF"
        $"8001"
        $"BFFD"
        $"BFFD"
        $"A005"
        $"BFFD"
        $"A005"
        $"BFFD"
        $"A005"
        $"BFFD"
        $"BFFD"
        $"BFFD"
        $"BFFD"
        $"BFFD"
        $"8001"
        $"FFFF",
}
resource 'SICN' (9404) {
    image =
        $"0000"
        $"7FFE"
        $"4002"
        $"4002"
        $"5FFA"
        $"4002"
        $"5FFA"
        $"4002"
        $"5FFA"
        $"4002"
        $"5FFA"
        $"4002"
        $"4002"
        $"4002"
        $"7FFE"
        $"0000",
}
resource 'SICN' (9454) {
    image =
        $"FFFF"
        $"8001"
        $"BFFD"
        $"BFFD"
        $"A005"
        $"BFFD"
        $"A005"
        $"BFFD"
        $"A005"
        $"BFFD"
        $"A005"
        $"BFFD"
        $"BFFD"
        $"BFFD"
        $"8001"
        $"FFFF",
}
resource 'SICN' (9405) {
    image =
        $"0000"
        $"7FFE"
        $"4002"
        $"4002"
        $"5FFA"
        $"4002"
        $"5FFA"
        $"4002"
        $"5FFA"
        $"4002"
        $"5FFA"
        $"4002"
        $"5FFA"
        $"4002"
        $"7FFE"
        $"0000",
}
resource 'SICN' (9455) {
    image =
        $"FFFF"
        $"8001"
        $"BFFD"
        $"BFFD"
        $"A005"
        $"BFFD"
        $"A005"
        $"BFFD"
        $"A005"
        $"BFFD"
        $"A005"
        $"BFFD"
        $"A005"
        $"BFFD"
        $"8001"
        $"FFFF",
}
resource 'SICN' (9406) {
    image =
        $"0000"
        $"7FFE"
        $"4002"
        $"4002"
        $"5FFA"
        $"4002"
        $"4002"
        $"4002"
        $"4002"
        $"4002"
        $"4002"
        $"4002"
        $"4002"
        $"4002"
        $"7FFE"
        $"0000",
}
resource 'SICN' (9456) {
    image =
        $"FFFF"
        $"8001"
        $"BFFD"
        $"BFFD"
        $"A005"
        $"BFFD"
        $"BFFD"
        $"BFFD"
        $"BFFD"
        $"BFFD"
        $"BFFD"
        $"BFFD"
        $"BFFD"
        $"BFFD"
        $"8001"
        $"FFFF",
}
resource 'SICN' (9410) {
    image =
        $"0000"
        $"7FFE"
        $"4002"
        $"4002"
        $"5FFA"
        $"4002"
        $"5FFA"
        $"4002"
        $"4002"
        $"4002"
        $"4002"
        $"4002"
        $"4002"
        $"4002"
        $"7FFE"
        $"0000",
}
resource 'SICN' (9460) {
    image =
        $"FFFF"
        $"8001"
        $"BFFD"
        $"BFFD"
        $"A005"
        $"BFFD"
        $"A005"
        $"BFFD"
        $"BFFD"
        $"BFFD"
        $"BFFD"
        $"BFFD"
        $"BFFD"
        $"BFFD"
        $"8001"
        $"FFFF",
}
resource 'SICN' (9411) {
    image =
        $"0000"
        $"7FFE"
        $"4002"
        $"4002"
        $"5FFA"
        $"4002"
        $"5FFA"
        $"4002"
        $"5FFA"
        $"4002"
        $"4002"
        $"4002"
        $"4002"
        $"4002"
        $"7FFE"
        $"0000",
}
resource 'SICN' (9461) {
    image =
        $"FFFF"
        $"8001"
        $"BFFD"
        $"BFFD"
        $"A005"
        $"BFFD"
        $"A005"
        $"BFFD"
        $"A005"
        $"BFFD"
        $"BFFD"
        $"BFFD"
        $"BFFD"
        $"BFFD"
        $"8001"
        $"FFFF",
}

const kMove = 9401;
const kRotate = 9402;
const kScale = 9403;
const kZoom = 9404;
const kPan = 9405;
const kText = 9406;
const kSaveButton = 9410;
const kUndoButton = 9411;
const kCommandSave = 30;
const kCommandUndo = 40;

// Mode tools with variants and keys, a row of its own for the buttons.
resource 'TBAR' (200) {
    name = "Modeling:Free",
    entries = {
        Variants {},
        Tool { kMove, 'm', -1, "Move" },
        Tool { kRotate, 'r', -1, "Rotate" },
        Tool { kScale, 's', -1, "Scale" },
        EndVariants {},
        Tool { kZoom, 'z', -2, "Zoom" },
        Tool { kPan, 0, -2, "Pan" },
        EndGroup {},
        Tool { kSaveButton, 0, kCommandSave, "Save" },
        Tool { kUndoButton, 'u', kCommandUndo, "Undo" },
        EndGroup {},
    },
}

// The same tool set under another name: it holds Zoom too.
resource 'TBAR' (201) {
    name = "Modeling:Text",
    entries = {
        Tool { kZoom, 'z', -2, "Zoom" },
        Tool { kText, 't', -2, "Text" },
        EndGroup {},
    },
}

// Another tool set: Zoom is left out since a toolbar of another set holds it.
resource 'TBAR' (202) {
    name = "Painting",
    entries = {
        Tool { kZoom, 'z', -2, "Zoom" },
        Tool { kPan, 'p', -2, "Pan" },
    },
}
