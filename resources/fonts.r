// Texts of the font list.

include "types.r";

// The families tried, in order, for the font that text starts in; the first one installed
// is the default.
resource 'STR#' (1512, "Default font candidates") {
    /* 1 */ "Arial",
    /* 2 */ "Liberation Sans",
    /* 3 */ "DejaVu Sans",
    /* 4 */ "Noto Sans",
}

// Item 1: the title of the progress shown while the installed fonts are read.
resource 'STR#' (1516, "Font list") {
    /* 1 */ "Reading the installed fonts",
}
