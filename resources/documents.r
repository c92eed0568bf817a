// Texts of documents: their titles, the questions asked before closing, and the problems
// reported before saving or reverting.

include "types.r";

// Items 3 and 4 name the clipboard window's item by its state; 5, 6 and 11 name the Undo
// item; 8 is the untitled title, whose marked part takes the document's number.
resource 'STR#' (250, "Documents") {
    /* 1 */ "",
    /* 2 */ "",
    /* 3 */ "Show &Clipboard",
    /* 4 */ "Hide &Clipboard",
    /* 5 */ "&Undo <<<>>>",
    /* 6 */ "&Redo <<<>>>",
    /* 7 */ "",
    /* 8 */ "Untitled <<<1>>>",
    /* 9 */ "before closing",
    /* 10 */ "before quitting",
    /* 11 */ "Can't Undo",
    /* 12 */ "The file could not be saved.",
    /* 13 */ "The file could not be reverted.",
}
