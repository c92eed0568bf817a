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

// A 16 x 16 one-bit cursor: the image, then the mask (2 bytes a row, the leftmost pixel in
// the most significant bit), then the hot spot (v, h).
type 'CURS' {
    bytes[32] image;
    bytes[32] mask;
    point hotSpot;
}
