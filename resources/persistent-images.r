// Texts of persistent images whose external file went missing.

include "types.r";

// The find-file prompt: item 1, the file's name, item 2.
resource 'STR#' (5200, "Missing image file") {
    /* 1 */ "Where is the image file \"",
    /* 2 */ "\"?",
}

// Item 1: the cooperative thread that loads shader libraries: it gives a missing image up without failing when
// the user cancels or skips.
resource 'STR#' (9270, "Quiet image workers") {
    /* 1 */ "ShaderLibraryLoader",
}
