// The layouts of Win32 dialog templates (DLGTEMPLATE with its items), which live in the
// program's module table as type "#5". Numbers are little-endian and texts UTF-16.
//
// A menu, class or title array is either DialogOrdinal { n } or DialogText { "..." }
// (DialogText { "" } for none); the item count must equal the number of items.

type DialogOrdinal { const le16 marker = 0xFFFF; le16 ordinal; }
type DialogText { wstring text; }

const kButtonClass = 0x80;
const kEditClass = 0x81;
const kStaticClass = 0x82;
const kListBoxClass = 0x83;
const kScrollBarClass = 0x84;
const kComboBoxClass = 0x85;

type DialogItem {
    align 4;
    le32 style;
    le32 exStyle = 0;
    le16 x;
    le16 y;
    le16 cx;
    le16 cy;
    le16 id;
    any className;
    any title;
    le16 creationDataSize = 0;
}

type DialogFont { le16 pointSize; wstring typeface; }
type DialogNoFont { bytes none = $""; }

// Without DS_SETFONT (0x40) in the style, leave the font out: DialogNoFont.
type '#5  ' {
    le32 style;
    le32 exStyle = 0;
    le16 itemCount;
    le16 x;
    le16 y;
    le16 cx;
    le16 cy;
    any menu = DialogText { "" };
    any className = DialogText { "" };
    wstring title;
    any font = DialogNoFont {};
    array items { DialogItem item; }
}
