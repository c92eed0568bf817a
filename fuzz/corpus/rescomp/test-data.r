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
// Raw data for the reader's tests.
type 'TEST' { bytes data; }
// The data file of the resource reader's tests; override.r is opened in front of it.


resource 'STR#' (128, "Shared") {
    "data one",
    "data two",
    "@MMac text@Wdata platform text@Xother",
    "@Mno text for this platform",
}

// Only here: found through the chain.
resource 'STR#' (129) { "only in data" }

resource 'STR ' (128) { "@Wsingle text" }

// Twelve lists for the ten-slot cache.
resource 'STR#' (200) { "list 200" }
resource 'STR#' (201) { "list 201" }
resource 'STR#' (202) { "list 202" }
resource 'STR#' (203) { "list 203" }
resource 'STR#' (204) { "list 204" }
resource 'STR#' (205) { "list 205" }
resource 'STR#' (206) { "list 206" }
resource 'STR#' (207) { "list 207" }
resource 'STR#' (208) { "list 208" }
resource 'STR#' (209) { "list 209" }
resource 'STR#' (210) { "list 210" }
resource 'STR#' (211) { "list 211" }

// An unordered set of IDs: indexed access follows the map, not the IDs.
resource 'TEST' (30) { $"03 33" }
resource 'TEST' (10) { $"01" }
// Every attribute bit set: the reader must take only the 24-bit data offset.
resource 'TEST' (20, "all attributes", sysheap, purgeable, locked, protected, preload) {
    $"02 22 22"
}
resource 'TEST' (40) { $"" }

resource 'TxSt' (128) $"01 00 000C 0000 0000 0000 05 53616E7321"

// Overlapping entries: the first in stored order wins; an inverted range never matches.
resource 'RERR' (300) {
    {-50, -40, 1},
    {-45, -45, 2},
    {10, 5, 2},
    {-32768, -32768, 3},
}
resource 'STR#' (300) { "forties", "minus forty-five", "lowest" }

// A negative ID, found through the chain.
resource 'SIGN' (-2, "signed") $"AB"
