// AVI movies: the format's name in the file type lists.

include "types.r";

resource 'STR#' (6150, "AVI movies") {
    /* 1 */ "AVI movie",
}
