// The templates of the program's file dialogs: complete dialogs for the old style
// ("KVOPEN", ...) and the child dialogs that the Explorer style places around the system's
// own controls ("KVOPEN95", ...; control 1119 marks where those go).

include "dialog-template-types.r";

const kChild = 0x40000000;
const kVisible = 0x10000000;
const kTabStop = 0x00010000;
const kGroup = 0x00020000;
const kBorder = 0x00800000;
const kVScroll = 0x00200000;
const kItem = kChild | kVisible;
const kHidden = kChild;

const kOldStyle = 0x80000000 | 0x00C00000 | 0x00080000 | 0x0080 | 0x0040 | 0x0004;
const kExplorerStyle = 0x0400 | 0x40000000 | 0x04000000 | 0x0040 | 0x0004;

const kPush = kItem | kTabStop;
const kDefault = kItem | kTabStop | 0x0001;
const kCheck = kItem | kTabStop | 0x0003;
const kEditField = kItem | kTabStop | kBorder | 0x0080;
const kFileList = kItem | kTabStop | kBorder | kVScroll | 0x0001 | 0x0002 | 0x0040;
const kChosenList = kFileList | 0x0800;
const kTypeCombo = kItem | kTabStop | kVScroll | 0x0003 | 0x0040;
const kDriveCombo = kTypeCombo | 0x0010 | 0x0200;
const kLabel = kItem;

// The open dialog.
resource '#5  ' (1536, "KVOPEN") {
    kOldStyle, 0, 15, 0, 0, 264, 140, title = "Open", font = DialogFont { 8, "Sans Serif" },
    items = {
        { kLabel, 0, 6, 6, 76, 9, 1090, DialogOrdinal { kStaticClass }, DialogText { "File &Name:" } },
        { kEditField, 0, 6, 16, 90, 12, 1152, DialogOrdinal { kEditClass }, DialogText { "" } },
        { kFileList, 0, 6, 32, 90, 68, 1120, DialogOrdinal { kListBoxClass }, DialogText { "" } },
        { kLabel, 0, 110, 6, 92, 9, -1, DialogOrdinal { kStaticClass }, DialogText { "&Directories:" } },
        { kLabel, 0, 110, 18, 92, 9, 1088, DialogOrdinal { kStaticClass }, DialogText { "" } },
        { kFileList, 0, 110, 32, 92, 68, 1121, DialogOrdinal { kListBoxClass }, DialogText { "" } },
        { kLabel, 0, 6, 104, 90, 9, 1089, DialogOrdinal { kStaticClass }, DialogText { "List Files of &Type:" } },
        { kTypeCombo, 0, 6, 114, 90, 36, 1136, DialogOrdinal { kComboBoxClass }, DialogText { "" } },
        { kLabel, 0, 110, 104, 92, 9, -1, DialogOrdinal { kStaticClass }, DialogText { "Dri&ves:" } },
        { kDriveCombo, 0, 110, 114, 92, 68, 1137, DialogOrdinal { kComboBoxClass }, DialogText { "" } },
        { kDefault, 0, 208, 6, 50, 14, 1, DialogOrdinal { kButtonClass }, DialogText { "OK" } },
        { kPush, 0, 208, 24, 50, 14, 2, DialogOrdinal { kButtonClass }, DialogText { "Cancel" } },
        { kPush, 0, 208, 46, 50, 14, 1038, DialogOrdinal { kButtonClass }, DialogText { "&Help" } },
        { kPush, 0, 208, 64, 50, 14, 1999, DialogOrdinal { kButtonClass }, DialogText { "&Options..." } },
        { kCheck, 0, 208, 86, 50, 12, 1040, DialogOrdinal { kButtonClass }, DialogText { "&Read Only" } },
    },
}

// The open dialog around the system's controls.
resource '#5  ' (1537, "KVOPEN95") {
    kExplorerStyle, 0, 2, 0, 0, 280, 172, title = "", font = DialogFont { 8, "Sans Serif" },
    items = {
        { kLabel, 0, 0, 0, 280, 150, 1119, DialogOrdinal { kStaticClass }, DialogText { "" } },
        { kPush, 0, 6, 154, 60, 14, 1999, DialogOrdinal { kButtonClass }, DialogText { "&Options..." } },
    },
}

// The save dialog.
resource '#5  ' (1538, "KVSAVE") {
    kOldStyle, 0, 15, 0, 0, 264, 140, title = "Save", font = DialogFont { 8, "Sans Serif" },
    items = {
        { kLabel, 0, 6, 6, 76, 9, 1090, DialogOrdinal { kStaticClass }, DialogText { "File &Name:" } },
        { kEditField, 0, 6, 16, 90, 12, 1152, DialogOrdinal { kEditClass }, DialogText { "" } },
        { kFileList, 0, 6, 32, 90, 68, 1120, DialogOrdinal { kListBoxClass }, DialogText { "" } },
        { kLabel, 0, 110, 6, 92, 9, -1, DialogOrdinal { kStaticClass }, DialogText { "&Directories:" } },
        { kLabel, 0, 110, 18, 92, 9, 1088, DialogOrdinal { kStaticClass }, DialogText { "" } },
        { kFileList, 0, 110, 32, 92, 68, 1121, DialogOrdinal { kListBoxClass }, DialogText { "" } },
        { kLabel, 0, 6, 104, 90, 9, 1089, DialogOrdinal { kStaticClass }, DialogText { "Save File as &Type:" } },
        { kTypeCombo, 0, 6, 114, 90, 36, 1136, DialogOrdinal { kComboBoxClass }, DialogText { "" } },
        { kLabel, 0, 110, 104, 92, 9, -1, DialogOrdinal { kStaticClass }, DialogText { "Dri&ves:" } },
        { kDriveCombo, 0, 110, 114, 92, 68, 1137, DialogOrdinal { kComboBoxClass }, DialogText { "" } },
        { kDefault, 0, 208, 6, 50, 14, 1, DialogOrdinal { kButtonClass }, DialogText { "OK" } },
        { kPush, 0, 208, 24, 50, 14, 2, DialogOrdinal { kButtonClass }, DialogText { "Cancel" } },
        { kPush, 0, 208, 46, 50, 14, 1038, DialogOrdinal { kButtonClass }, DialogText { "&Help" } },
        { kPush, 0, 208, 64, 50, 14, 1999, DialogOrdinal { kButtonClass }, DialogText { "&Options..." } },
        { kCheck, 0, 208, 86, 50, 12, 1040, DialogOrdinal { kButtonClass }, DialogText { "&Read Only" } },
    },
}

// The save dialog around the system's controls.
resource '#5  ' (1539, "KVSAVE95") {
    kExplorerStyle, 0, 2, 0, 0, 280, 172, title = "", font = DialogFont { 8, "Sans Serif" },
    items = {
        { kLabel, 0, 0, 0, 280, 150, 1119, DialogOrdinal { kStaticClass }, DialogText { "" } },
        { kPush, 0, 6, 154, 60, 14, 1999, DialogOrdinal { kButtonClass }, DialogText { "&Options..." } },
    },
}

// The multiple-file selector: the open dialog with the list of chosen files.
resource '#5  ' (1540, "KVMULTIGET") {
    kOldStyle, 0, 19, 0, 0, 264, 220, title = "File Selector", font = DialogFont { 8, "Sans Serif" },
    items = {
        { kLabel, 0, 6, 6, 76, 9, 1090, DialogOrdinal { kStaticClass }, DialogText { "File &Name:" } },
        { kEditField, 0, 6, 16, 90, 12, 1152, DialogOrdinal { kEditClass }, DialogText { "" } },
        { kFileList, 0, 6, 32, 90, 68, 1120, DialogOrdinal { kListBoxClass }, DialogText { "" } },
        { kLabel, 0, 110, 6, 92, 9, -1, DialogOrdinal { kStaticClass }, DialogText { "&Directories:" } },
        { kLabel, 0, 110, 18, 92, 9, 1088, DialogOrdinal { kStaticClass }, DialogText { "" } },
        { kFileList, 0, 110, 32, 92, 68, 1121, DialogOrdinal { kListBoxClass }, DialogText { "" } },
        { kLabel, 0, 6, 104, 90, 9, 1089, DialogOrdinal { kStaticClass }, DialogText { "List Files of &Type:" } },
        { kTypeCombo, 0, 6, 114, 90, 36, 1136, DialogOrdinal { kComboBoxClass }, DialogText { "" } },
        { kLabel, 0, 110, 104, 92, 9, -1, DialogOrdinal { kStaticClass }, DialogText { "Dri&ves:" } },
        { kDriveCombo, 0, 110, 114, 92, 68, 1137, DialogOrdinal { kComboBoxClass }, DialogText { "" } },
        { kDefault, 0, 208, 6, 50, 14, 1, DialogOrdinal { kButtonClass }, DialogText { "Close" } },
        { kPush, 0, 208, 24, 50, 14, 2, DialogOrdinal { kButtonClass }, DialogText { "Cancel" } },
        { kPush, 0, 208, 46, 50, 14, 1038, DialogOrdinal { kButtonClass }, DialogText { "&Help" } },
        { kCheck, 0, 208, 86, 50, 12, 1040, DialogOrdinal { kButtonClass }, DialogText { "&Read Only" } },
        { kLabel, 0, 6, 144, 90, 9, 1901, DialogOrdinal { kStaticClass }, DialogText { "Selected &Files:" } },
        { kChosenList, 0, 6, 154, 196, 60, 1902, DialogOrdinal { kListBoxClass }, DialogText { "" } },
        { kPush | 0x08000000, 0, 208, 154, 50, 14, 1903, DialogOrdinal { kButtonClass }, DialogText { "&Add" } },
        { kPush | 0x08000000, 0, 208, 172, 50, 14, 1904, DialogOrdinal { kButtonClass }, DialogText { "Add A&ll" } },
        { kPush | 0x08000000, 0, 208, 190, 50, 14, 1905, DialogOrdinal { kButtonClass }, DialogText { "R&emove" } },
    },
}

// The multiple-file selector around the system's controls.
resource '#5  ' (1541, "KVMULTIGET95") {
    kExplorerStyle, 0, 6, 0, 0, 280, 230, title = "", font = DialogFont { 8, "Sans Serif" },
    items = {
        { kLabel, 0, 0, 0, 280, 150, 1119, DialogOrdinal { kStaticClass }, DialogText { "" } },
        { kLabel, 0, 6, 156, 90, 9, 1901, DialogOrdinal { kStaticClass }, DialogText { "Selected &Files:" } },
        { kChosenList, 0, 6, 166, 196, 60, 1902, DialogOrdinal { kListBoxClass }, DialogText { "" } },
        { kPush | 0x08000000, 0, 208, 166, 50, 14, 1903, DialogOrdinal { kButtonClass }, DialogText { "&Add" } },
        { kPush | 0x08000000, 0, 208, 184, 50, 14, 1904, DialogOrdinal { kButtonClass }, DialogText { "Add A&ll" } },
        { kPush | 0x08000000, 0, 208, 202, 50, 14, 1905, DialogOrdinal { kButtonClass }, DialogText { "R&emove" } },
    },
}

// The folder chooser: the name, file list and type controls are there but hidden.
resource '#5  ' (1542, "KVGETFOLDER") {
    kOldStyle, 0, 14, 0, 0, 264, 140, title = "Directory Selection", font = DialogFont { 8, "Sans Serif" },
    items = {
        { kHidden, 0, 6, 6, 76, 9, 1090, DialogOrdinal { kStaticClass }, DialogText { "File &Name:" } },
        { kHidden, 0, 6, 16, 90, 12, 1152, DialogOrdinal { kEditClass }, DialogText { "" } },
        { kHidden, 0, 6, 32, 90, 68, 1120, DialogOrdinal { kListBoxClass }, DialogText { "" } },
        { kLabel, 0, 110, 6, 92, 9, -1, DialogOrdinal { kStaticClass }, DialogText { "&Directory:" } },
        { kLabel, 0, 110, 18, 92, 9, 1088, DialogOrdinal { kStaticClass }, DialogText { "" } },
        { kFileList, 0, 110, 32, 92, 68, 1121, DialogOrdinal { kListBoxClass }, DialogText { "" } },
        { kHidden, 0, 6, 104, 90, 9, 1089, DialogOrdinal { kStaticClass }, DialogText { "" } },
        { kHidden, 0, 6, 114, 90, 36, 1136, DialogOrdinal { kComboBoxClass }, DialogText { "" } },
        { kLabel, 0, 110, 104, 92, 9, -1, DialogOrdinal { kStaticClass }, DialogText { "Dri&ves:" } },
        { kDriveCombo, 0, 110, 114, 92, 68, 1137, DialogOrdinal { kComboBoxClass }, DialogText { "" } },
        { kDefault, 0, 208, 6, 50, 14, 1, DialogOrdinal { kButtonClass }, DialogText { "Select" } },
        { kPush, 0, 208, 24, 50, 14, 2, DialogOrdinal { kButtonClass }, DialogText { "Cancel" } },
        { kPush, 0, 208, 46, 50, 14, 1038, DialogOrdinal { kButtonClass }, DialogText { "&Help" } },
        { kHidden, 0, 208, 86, 50, 12, 1040, DialogOrdinal { kButtonClass }, DialogText { "&Read Only" } },
    },
}

// The same for the newer system, which also shows it in the old style.
resource '#5  ' (1543, "KVGETFOLDER95") {
    kOldStyle, 0, 14, 0, 0, 264, 140, title = "Directory Selection", font = DialogFont { 8, "Sans Serif" },
    items = {
        { kHidden, 0, 6, 6, 76, 9, 1090, DialogOrdinal { kStaticClass }, DialogText { "File &Name:" } },
        { kHidden, 0, 6, 16, 90, 12, 1152, DialogOrdinal { kEditClass }, DialogText { "" } },
        { kHidden, 0, 6, 32, 90, 68, 1120, DialogOrdinal { kListBoxClass }, DialogText { "" } },
        { kLabel, 0, 110, 6, 92, 9, -1, DialogOrdinal { kStaticClass }, DialogText { "&Directory:" } },
        { kLabel, 0, 110, 18, 92, 9, 1088, DialogOrdinal { kStaticClass }, DialogText { "" } },
        { kFileList, 0, 110, 32, 92, 68, 1121, DialogOrdinal { kListBoxClass }, DialogText { "" } },
        { kHidden, 0, 6, 104, 90, 9, 1089, DialogOrdinal { kStaticClass }, DialogText { "" } },
        { kHidden, 0, 6, 114, 90, 36, 1136, DialogOrdinal { kComboBoxClass }, DialogText { "" } },
        { kLabel, 0, 110, 104, 92, 9, -1, DialogOrdinal { kStaticClass }, DialogText { "Dri&ves:" } },
        { kDriveCombo, 0, 110, 114, 92, 68, 1137, DialogOrdinal { kComboBoxClass }, DialogText { "" } },
        { kDefault, 0, 208, 6, 50, 14, 1, DialogOrdinal { kButtonClass }, DialogText { "Select" } },
        { kPush, 0, 208, 24, 50, 14, 2, DialogOrdinal { kButtonClass }, DialogText { "Cancel" } },
        { kPush, 0, 208, 46, 50, 14, 1038, DialogOrdinal { kButtonClass }, DialogText { "&Help" } },
        { kHidden, 0, 208, 86, 50, 12, 1040, DialogOrdinal { kButtonClass }, DialogText { "&Read Only" } },
    },
}

// Finding a missing file: the open dialog with the message and the skip buttons.
resource '#5  ' (1544, "KVFINDFILE") {
    kOldStyle, 0, 18, 0, 0, 264, 160, title = "Open", font = DialogFont { 8, "Sans Serif" },
    items = {
        { kLabel, 0, 6, 2, 252, 18, 1138, DialogOrdinal { kStaticClass }, DialogText { "" } },
        { kLabel, 0, 6, 24, 76, 9, 1090, DialogOrdinal { kStaticClass }, DialogText { "File &Name:" } },
        { kEditField, 0, 6, 34, 90, 12, 1152, DialogOrdinal { kEditClass }, DialogText { "" } },
        { kFileList, 0, 6, 50, 90, 68, 1120, DialogOrdinal { kListBoxClass }, DialogText { "" } },
        { kLabel, 0, 110, 24, 92, 9, -1, DialogOrdinal { kStaticClass }, DialogText { "&Directories:" } },
        { kLabel, 0, 110, 36, 92, 9, 1088, DialogOrdinal { kStaticClass }, DialogText { "" } },
        { kFileList, 0, 110, 50, 92, 68, 1121, DialogOrdinal { kListBoxClass }, DialogText { "" } },
        { kLabel, 0, 6, 122, 90, 9, 1089, DialogOrdinal { kStaticClass }, DialogText { "List Files of &Type:" } },
        { kTypeCombo, 0, 6, 132, 90, 36, 1136, DialogOrdinal { kComboBoxClass }, DialogText { "" } },
        { kLabel, 0, 110, 122, 92, 9, -1, DialogOrdinal { kStaticClass }, DialogText { "Dri&ves:" } },
        { kDriveCombo, 0, 110, 132, 92, 68, 1137, DialogOrdinal { kComboBoxClass }, DialogText { "" } },
        { kDefault, 0, 208, 24, 50, 14, 1, DialogOrdinal { kButtonClass }, DialogText { "OK" } },
        { kPush, 0, 208, 42, 50, 14, 2, DialogOrdinal { kButtonClass }, DialogText { "Cancel" } },
        { kPush, 0, 208, 64, 50, 14, 1038, DialogOrdinal { kButtonClass }, DialogText { "&Help" } },
        { kPush, 0, 208, 82, 50, 14, 1999, DialogOrdinal { kButtonClass }, DialogText { "&Options..." } },
        { kCheck, 0, 208, 140, 50, 12, 1040, DialogOrdinal { kButtonClass }, DialogText { "&Read Only" } },
        { kPush, 0, 208, 100, 50, 14, 1906, DialogOrdinal { kButtonClass }, DialogText { "&Skip" } },
        { kPush, 0, 208, 118, 50, 14, 1907, DialogOrdinal { kButtonClass }, DialogText { "Skip &All" } },
    },
}

// Finding a missing file around the system's controls.
resource '#5  ' (1545, "KVFINDFILE95") {
    kExplorerStyle, 0, 4, 0, 0, 280, 190, title = "", font = DialogFont { 8, "Sans Serif" },
    items = {
        { kLabel, 0, 6, 0, 268, 18, 1138, DialogOrdinal { kStaticClass }, DialogText { "" } },
        { kLabel, 0, 0, 20, 280, 150, 1119, DialogOrdinal { kStaticClass }, DialogText { "" } },
        { kPush, 0, 6, 172, 60, 14, 1906, DialogOrdinal { kButtonClass }, DialogText { "&Skip" } },
        { kPush, 0, 72, 172, 60, 14, 1907, DialogOrdinal { kButtonClass }, DialogText { "Skip &All" } },
    },
}
