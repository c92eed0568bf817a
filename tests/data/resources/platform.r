// Resources of the platform's tests: cursors and the help file's name.

include "../../../resources/types.r";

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
