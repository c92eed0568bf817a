// The wizard engine's own texts; every wizard's pages and templates live in its file.

include "alert-types.r";
include "types.r";

// The default button: item 1 while more pages follow, item 2 on the last.
resource 'STR#' (9551, "Wizard buttons") {
    /* 1 */ "Next >",
    /* 2 */ "Finish",
}

// The wizard's file holds no step list of the number asked for.
resource 'ALRT' (9502) { {0, 0, 120, 360}, 9502 }
resource 'DITL' (9502) {
    {bounds = {88, 270, 108, 350}, kind = 4, text = "OK"},
    {bounds = {10, 70, 78, 350}, kind = 8,
     text = "This wizard cannot start: its description is missing or damaged."},
}
