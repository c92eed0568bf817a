// Layouts of classic alerts: the 'ALRT' names its item list ('DITL') and its bounds; the
// stages are not read.

type 'ALRT' {
    rect bounds;
    int16 itemList;
    int16 stages = 0x5555;
}

// Items of the kinds that alerts use: a button (4) or a static text (8), each its
// rectangle and its text, padded to an even length. The first item is the one Return
// chooses.
type DialogItem {
    int32 placeholder = 0;
    rect bounds;
    int8 kind;
    pstring text;
    align 2;
}
type 'DITL' {
    array items: count16m1 DialogItem;
}

// A dialog: its bounds, window kind and flags (not read), its item list and its title.
type 'DLOG' {
    rect bounds;
    int16 kind = 1;
    int8 visible = 1;
    int8 filler1 = 0;
    int8 closeBox = 0;
    int8 filler2 = 0;
    int32 refCon = 0;
    int16 itemList;
    pstring title;
}

