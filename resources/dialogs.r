// Texts of the common file dialogs.

include "types.r";

resource 'STR#' (400, "File dialogs") {
    "All Files",
}
