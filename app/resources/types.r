// Layouts of the resources that the program file carries in its own table
// (docs/module-resources.md).

// One entry of the string table.
type 'STR ' {
    pstring text;
}

// Version information: key and value texts in turn.
type 'VERS' {
    array values {
        cstring key;
        cstring value;
    }
}

// A menu of pop-ups, each a title and its items (text and command; "-" with command 0
// is a separator).
type 'MENU' {
    array popups: count16 {
        cstring title;
        array items: count16 {
            cstring text;
            int32 command;
        }
    }
}

// A 32 x 32 icon: its image and its mask, one bit a pixel, rows of four bytes from the
// top, the high bit leftmost; the image's set bits are black, its clear bits white, where
// the mask is set.
type 'ICON' {
    bytes[128] image;
    bytes[128] mask;
}
