// A small source for the compiler's command-line test.
include "layouts.r";

resource 'STR#' (128, "Greetings") { "Hello", "Goodbye" }
