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

// A dialog with a button, a check box and two texts, the first coloured red by its item
// colour table (the button's entry has flags too and is skipped).
include "../../../resources/alert-types.r";

resource 'DLOG' (900) { {0, 0, 120, 300}, 1, 1, 0, 0, 0, 0, 900, "Colours" }
resource 'DITL' (900) {
    {bounds = {90, 210, 110, 290}, kind = 4, text = "OK"},
    {bounds = {10, 10, 30, 150}, kind = 5, text = "Keep"},
    {bounds = {40, 10, 60, 290}, kind = 8, text = "Red text"},
    {bounds = {64, 10, 84, 290}, kind = 8, text = "Plain"},
}
resource 'ictb' (900) $"00080010 00000000 40080010 00000000 000000000000 FFFF00000000 000000000000 0001"
resource 'ALRT' (901) { {0, 0, 100, 300}, 902 }
