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
// Resources of the platform's tests: cursors and the help file's name.


// Row 0 holds the four cases: image and mask, image alone, mask alone, neither; the last
// pixel of row 15 is black.
resource 'CURS' (128) {
    $"C000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0001",
    $"A000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0001",
    {5, 7},
}

// No mask: invisible except where the image inverts the screen.
resource 'CURS' (129) {
    $"FFFF 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000",
    $"0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000",
    {0, 0},
}

resource 'STR#' (1010) { "velmora.hlp" }
