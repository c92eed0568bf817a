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

// Entries of the object stream that view templates are written in: a 16-bit tag, then
// for new objects a word (the class code for tag 3), the length of the rest counted from
// its own first byte, a counted class name and the object's own fields. Entries by class
// code are written with an empty name.
type NoObject {
    const int16 tag = 0;
}
type ObjectRef {
    const int16 tag = 1;
    int32 index;
}
type ByName {
    const int16 tag = 2;
    const int32 word = 0;
    sized32 inclusive entry {
        pstring className;
        any fields;
    }
}
type ByCode {
    const int16 tag = 3;
    code4 classCode;
    sized32 inclusive entry {
        const pstring className = "";
        any fields;
    }
}

// An object with no fields of its own, for ByName and ByCode.
type NoFields {
}

// The drawing state that view records carry: 26 bytes that are read and dropped.
type RGDState {
    bytes[26] data = $"0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000";
}

// A drawer: its identifier and whether it is freed with its view.
type RDrawer {
    code4 identifier = '    ';
    int8 freedWithView = 1;
}

// A texture drawer: the 'PICT' resource of its picture in place of the identifier.
type RTextureDrawer {
    int32 pictureID = 3800;
    int8 freedWithView = 1;
}

// A view's drawers: three ignored fields, then entries of a signed position and a drawer
// entry (ObjectRef 1 to 7 name the shared drawers: 1 dim, 2 main, 3 erase, 4 hilite, 5
// none, 6 grow box, 7 selection).
type RDrawerList {
    int16 ignored1 = 0;
    int16 ignored2 = 0;
    int32 ignored3 = 0;
    array entries: count32 {
        int8 position;
        any drawer;
    }
}

// A behaviour: its identifier, enabled flag and idle frequency.
type RBehavior {
    code4 identifier = '    ';
    int8 enabled = 1;
    int32 idleFrequency = 0x7FFF;
}

// The record of a view up to the fields of derived classes. Size determiners: 0 follow
// the superview, 1 keep the far margin, 2 and 4 keep the length, 3 centre, 5 the stored
// length. Cursor codes: 1 I-beam, 4 busy, -1 arrow, 0 none of its own. A context menu of 1
// means none.
type RViewFields {
    code4 identifier = '    ';
    int8 enabled = 1;
    int32 idleFrequency = 0x7FFF;
    array behaviors: count16 {
        any behavior;
    } = {};
    int16 ignored1 = 0;
    point32 location;
    point32 size;
    int8 vDeterminer = 4;
    int8 hDeterminer = 4;
    int8 shown = 1;
    int8 wantsTarget = 0;
    int8 acceptsMouse = 1;
    int8 subviewsAcceptMouse = 1;
    int16 cursor = 0;
    int8 secondSelf = 1;
    int8 secondSubviews = 1;
    int16 helpID = -1;
    int16 contextMenu = 1;
    any drawingState = ByName { "RGDState", RGDState {} };
    any drawers = NoObject {};
    int32 templateValue = 0;
    code4 ignored2 = '    ';
}

// A view with its subviews.
type RView : RViewFields {
    array subviews: count16 {
        any view;
    } = {};
}

// A view that holds the tree of another template at an offset.
type RIncludeView : RViewFields {
    int16 templateID = -1;
    point32 offset = {0, 0};
    array subviews: count16 {
        any view;
    } = {};
}

// Controls. A control's record follows the view's: its hit event, the initial hilite, the
// dimmed byte, whether the inset stays when the view is resized (1) or the control keeps
// its size (0), the inset (top, left, bottom, right), the 'TxSt' style (-1: the default)
// and a reserved byte.
type RControlFields : RViewFields {
    int32 hitEvent = 1;
    int8 hilite = 0;
    int8 dimmed = 0;
    int8 sizesWithFrame = 1;
    int32 insetTop = 0;
    int32 insetLeft = 0;
    int32 insetBottom = 0;
    int32 insetRight = 0;
    int16 textStyle = -1;
    int8 reserved = 0;
}

type RControl : RControlFields {
    array subviews: count16 {
        any view;
    } = {};
}

// A scroll bar: the control's record, its axis (0 vertical, 1 horizontal) and its value,
// minimum and maximum. Scroll bars of templates keep the hit event written here.
type RScrollBar : RControlFields {
    int8 axis = 1;
    int32 value = 0;
    int32 minimum = 0;
    int32 maximum = 0;
    array subviews: count16 {
        any view;
    } = {};
}

// A view template: a count (ignored) and the root object.
type 'View' {
    int16 count = 1;
    any root;
}

// A window: the view record, then the kind code (1-5 dialog; 8 and 12 zoomable document;
// 0x30-0x3F floating and 0x40-0x4F floating dockable, zoomable when the low four bits are
// 12; anything else a plain document window), the identifier of the subview that becomes
// the target, two bytes of flags and the title's 'STR#' list and item (-1: no title).
// Flags A: 0x80 close box, 0x40 grow box, 0x20 clicks while inactive, 0x10 freed on close,
// 0x04 closes its document, 0x02 opens with its document, 0x01 auto position.
// Flags B: 0x80 staggers, 0x40 forced on screen, 0x20 centred vertically, 0x10 centred
// horizontally, 0x08 floating, 0x04 hidden in the background, 0x02 hiding deactivates.
// A title "Name/K" makes K the window's shortcut key; "<<<" and ">>>" mark where the
// document's name goes.
// RFloatWindow templates use the same layout.
type RWindow : RViewFields {
    int16 kind = 8;
    code4 target = '    ';
    int8 flagsA = 0xD6;
    int8 flagsB = 0x02;
    int16 titleList = -1;
    int16 titleIndex = -1;
    array subviews: count16 {
        any view;
    } = {};
}

// The file types that the open and save dialogs offer: for each, its type code, its name
// (at most 31 characters), values that are read and ignored, and its extensions as
// four-character codes padded with blanks ('TXT ', 'BM  '); a fourth character is dropped.
type 'FTYP' {
    array types: count16 {
        code4 type;
        cstring name;
        array values: count16 {
            int32 value;
        } = {};
        array extensions: count16 {
            code4 extension;
        }
    }
}

// Tables: the view record, then the grid. Sizes are pixels; gaps are made even. Lines
// and single-cell selection are flags.
type RTableFields : RViewFields {
    int16 rows = 0;
    int16 columns = 0;
    int16 rowHeight = 0;
    int16 columnWidth = 0;
    int16 verticalGap = 0;
    int16 horizontalGap = 0;
    int8 rowLines = 0;
    int8 columnLines = 0;
    int8 singleCell = 1;
}

type RTableView : RTableFields {
    array subviews: count16 {
        any view;
    } = {};
}

// Text tables and text lists add their text style ('TxSt' ID, -1 none) and one byte.
type RTextTableFields : RTableFields {
    int16 textStyle = -1;
    int8 textExtra = 0;
}

type RTextTableView : RTextTableFields {
    array subviews: count16 {
        any view;
    } = {};
}

type RTextListView : RTextTableFields {
    array subviews: count16 {
        any view;
    } = {};
}

// A factory workspace list: raw tagged text, "{ wlst { work {...} ... } }". A workspace name
// starts with "@W" (kept, the mark dropped) or "@" and another platform's letter (dropped).
type 'prwk' {
    bytes text;
}

// Dialog items. An item text is a 'STR#' list and a 1-based index (list -1: none); the
// character after its first "&" is the item's shortcut.

// A dialog's root view: the view record, then the identifiers of the default and the
// cancel item ('    ' for none).
type RDlogView : RViewFields {
    code4 defaultItem = '    ';
    code4 cancelItem = '    ';
    array subviews: count16 {
        any view;
    } = {};
}

// A group box: the control's record and its title (list -1: none). Template value 1
// draws the frame even without a title.
type RGroupView : RControlFields {
    int16 titleList = -1;
    int16 titleIndex = -1;
    array subviews: count16 {
        any view;
    } = {};
}

// A static text: word wrap, opaque, the justification code (0 or -2 left, 1 centre, -1
// right) and the text. Template value 1 shortens a long text with "..." at its end.
type RStaticTextFields : RControlFields {
    int8 wordWrap = 1;
    int8 opaque = 0;
    int16 justification = 0;
    int16 textList = -1;
    int16 textIndex = 0;
}

type RStaticText : RStaticTextFields {
    array subviews: count16 {
        any view;
    } = {};
}

// Edit fields: the static text's record, the maximum length (0 or less: 0x7FFF) and the
// flags (0x2000 multi-line). A vertical size determiner of 2 gives the standard height.
type REditTextFields : RStaticTextFields {
    int16 maximumLength = 255;
    int32 flags = 0;
}

type REditText : REditTextFields {
    array subviews: count16 {
        any view;
    } = {};
}

// A number field: the edit field's record, then its value and range. Template value 0
// gives it step arrows.
type REditNumber : REditTextFields {
    int32 value = 0;
    int32 minimum = 0;
    int32 maximum = 0x7FFFFFFF;
    array subviews: count16 {
        any view;
    } = {};
}

// A time field: the static text's record only; it makes its own step arrows.
type REditTime : RStaticTextFields {
    array subviews: count16 {
        any view;
    } = {};
}

// A push button: the control's record and its title. A size determiner of 2 gives the
// standard button length, centred on the written one.
type RButton : RControlFields {
    int16 titleList = -1;
    int16 titleIndex = 0;
    array subviews: count16 {
        any view;
    } = {};
}

// Check boxes and radio buttons: the initial state (non-zero on) and the title.
type RCheckBox : RControlFields {
    int8 state = 0;
    int16 titleList = -1;
    int16 titleIndex = 0;
    array subviews: count16 {
        any view;
    } = {};
}

type RRadio : RControlFields {
    int8 state = 0;
    int16 titleList = -1;
    int16 titleIndex = 0;
    array subviews: count16 {
        any view;
    } = {};
}

// Scroll views: the view record, the identifiers of the vertical and horizontal scroll bars
// to attach ('    ': none), the content size (v, h), the scroll unit (v, h), snapping per
// axis, the bar insets (top, left, bottom, right) and a reserved byte. The template value
// picks the frame: 1 the 3D frame, 2 a top line, 4 the 3D frame without its top edge.
type RScrollViewFields : RViewFields {
    code4 verticalBar = '    ';
    code4 horizontalBar = '    ';
    point32 contentSize = {0, 0};
    point32 scrollUnit = {16, 16};
    int8 snapVertical = 0;
    int8 snapHorizontal = 0;
    int32 barInsetTop = 0;
    int32 barInsetLeft = 0;
    int32 barInsetBottom = 0;
    int32 barInsetRight = 0;
    int8 reserved = 1;
}

type RScrollView : RScrollViewFields {
    array subviews: count16 {
        any view;
    } = {};
}

type RScrollViewGray : RScrollViewFields {
    array subviews: count16 {
        any view;
    } = {};
}

// A scroll bar that scrolls the scroll views naming it.
type RScrollViewScrollBar : RScrollBar {
}

// A program-drawn button: the control's record and its title ('STR#' list and index, "&"
// marking the shortcut). Template value 1 gives one-ring bevels.
type TNonPlatformButton : RControlFields {
    int16 titleList = -1;
    int16 titleIndex = 0;
    array subviews: count16 {
        any view;
    } = {};
}

// The tabs of a tab view: for each, the 'View' template of its pane (-1: none) and its
// title of at most 31 characters.
type 'TABS' {
    array tabs: count16 {
        int16 paneTemplate = -1;
        pstring title;
    }
}

// A toolbar: the tool-set name (toolbars whose names agree up to a ':' share one current
// tool), then its entries. A Tool's icons are its command's and the command + 50's (the
// selected look). Menu command -1 makes a mode tool enabled only when told, -2 one always
// enabled; any other value makes a button that sends it. Variants opens a tool whose
// following Tools are its variants, EndVariants closes it; EndGroup ends a row of tools.
type 'TBAR' {
    pstring name;
    array entries: count16 {
        any entry;
    }
}
type Tool {
    int16 command;
    int16 key = 0;
    int16 menuCommand = -1;
    pstring title;
}
type Variants {
    const int16 command = -2;
    const int16 key = 0;
    const int16 menuCommand = 0;
    const pstring title = "";
}
type EndVariants {
    const int16 command = -3;
    const int16 key = 0;
    const int16 menuCommand = 0;
    const pstring title = "";
}
type EndGroup {
    const int16 command = -1;
    const int16 key = 0;
    const int16 menuCommand = 0;
    const pstring title = "";
}
