// The image layer's texts and the colour tables that images of 1, 2 and 4 bits start with
// (8-bit images take the default colours of pictures.r).

include "types.r";

// Item 1: how the names of scratch files begin; a number follows. Item 7: the category
// of filters that name none. Item 9: the name of the plug-ins folder beside the program.
resource 'STR#' (6500, "Image texts") {
    /* 1 */ "VelmoraScratch",
    /* 2 */ "",
    /* 3 */ "",
    /* 4 */ "",
    /* 5 */ "",
    /* 6 */ "",
    /* 7 */ "Other",
    /* 8 */ "",
    /* 9 */ "Plug-ins",
}

// Black and white: paper first, ink last.
resource 'clut' (1, "One-bit colours") {
    entries = {
        {0, 0xFFFF, 0xFFFF, 0xFFFF},
        {1, 0x0000, 0x0000, 0x0000},
    }
}

// Four greys from white to black.
resource 'clut' (2, "Two-bit colours") {
    entries = {
        {0, 0xFFFF, 0xFFFF, 0xFFFF},
        {1, 0xAAAA, 0xAAAA, 0xAAAA},
        {2, 0x5555, 0x5555, 0x5555},
        {3, 0x0000, 0x0000, 0x0000},
    }
}

// Sixteen colours: white, the bright hues, the dark ones, greys, then black.
resource 'clut' (4, "Four-bit colours") {
    entries = {
        {0, 0xFFFF, 0xFFFF, 0xFFFF},
        {1, 0xFFFF, 0xFFFF, 0x0000},
        {2, 0xFFFF, 0x8080, 0x0000},
        {3, 0xFFFF, 0x0000, 0x0000},
        {4, 0xFFFF, 0x0000, 0xFFFF},
        {5, 0x8080, 0x0000, 0x8080},
        {6, 0x0000, 0x0000, 0xFFFF},
        {7, 0x0000, 0xFFFF, 0xFFFF},
        {8, 0x0000, 0xFFFF, 0x0000},
        {9, 0x0000, 0x8080, 0x0000},
        {10, 0x8080, 0x4040, 0x0000},
        {11, 0xC0C0, 0xA0A0, 0x8080},
        {12, 0xC0C0, 0xC0C0, 0xC0C0},
        {13, 0x8080, 0x8080, 0x8080},
        {14, 0x4040, 0x4040, 0x4040},
        {15, 0x0000, 0x0000, 0x0000},
    }
}
