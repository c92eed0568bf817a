include "layouts.r";

resource 'STR#' (128) { "Hello", 5 }
