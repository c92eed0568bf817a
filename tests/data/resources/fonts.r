// Resources of the font list's tests: default-font candidates and the progress title.

include "../../../resources/types.r";

// The first candidate is not in the test lists; "_Beta" resolves to "Beta" by its name.
resource 'STR#' (1512) {
    "Missing Family",
    "_Beta",
    "Alpha",
}

resource 'STR#' (1516) { "Reading the test fonts" }
