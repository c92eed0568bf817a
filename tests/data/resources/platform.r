// Resources of the platform's tests: cursors and the help file's name.

include "../../../resources/icon-types.r";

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

// A modeless dialog of pictures and icons: the 'PICT' 911, the 'cicn' 911, an icon with
// only an 'ICON' (912) and one with neither (913).
resource 'DLOG' (910) { {0, 0, 100, 200}, 1, 1, 0, 0, 0, 0, 910, "Pictures" }
// The data of a picture or icon item is its resource ID, written here as a two-byte text.
resource 'DITL' (910) {
    {bounds = {10, 10, 42, 42}, kind = 64, text = "\x03\x8F"},
    {bounds = {10, 100, 42, 132}, kind = 32, text = "\x03\x8F"},
    {bounds = {10, 150, 42, 182}, kind = 32, text = "\x03\x90"},
    {bounds = {50, 100, 82, 132}, kind = 32, text = "\x03\x91"},
}

// 8 x 2 pixels of one 8-bit pixel map, two columns each of white, red, green and blue, as
// indices of the program's default table (the picture's own table is not applied).
resource 'PICT' (911)
    $"0000 0000 0000 0002 0008"
    $"0011 02FF 0C00"
    $"0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000"
    $"0098 8008 0000 0000 0002 0008"
    $"0000 0000 0000 0000 0048 0000 0048 0000"
    $"0000 0008 0001 0008 0000 0000 0000 0000 0000 0000"
    $"0000 0000 0000 0003"
    $"0000 FFFF FFFF FFFF 0001 FFFF 0000 0000"
    $"0002 0000 FFFF 0000 0003 0000 0000 FFFF"
    $"0000 0000 0002 0008 0000 0000 0002 0008 0000"
    $"09 07 00002323B9B9D2D2"
    $"09 07 00002323B9B9D2D2"
    $"00FF"

// A solid blue 4 x 4 colour icon.
resource 'cicn' (911) {
    rowBytes = 0x8000 | 4,
    bounds = {0, 0, 4, 4},
    pixelSize = 8,
    componentSize = 8,
    maskRowBytes = 2,
    maskBounds = {0, 0, 4, 4},
    iconRowBytes = 2,
    iconBounds = {0, 0, 4, 4},
    mask = $"F000 F000 F000 F000",
    icon = $"F000 F000 F000 F000",
    colors = {{0, 0xFFFF, 0xFFFF, 0xFFFF}, {1, 0x0000, 0x0000, 0xFFFF}},
    pixels = $"01010101 01010101 01010101 01010101",
}

// Black in the top-left corner only.
resource 'ICON' (912) {
    image = $"C0000000 C0000000" $"00000000" $"00000000" $"00000000" $"00000000" $"00000000"
        $"00000000" $"00000000" $"00000000" $"00000000" $"00000000" $"00000000" $"00000000"
        $"00000000" $"00000000" $"00000000" $"00000000" $"00000000" $"00000000" $"00000000"
        $"00000000" $"00000000" $"00000000" $"00000000" $"00000000" $"00000000" $"00000000"
        $"00000000" $"00000000" $"00000000" $"00000000",
}
