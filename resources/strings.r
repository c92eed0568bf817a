// Texts the program puts together: the unit words of durations and the clock format.

include "types.r";

// Units of a duration: plural forms (for 0 and above 1), then the singular forms.
resource 'STR#' (5401, "Duration units") {
    /* 1 */ "hours",
    /* 2 */ "minutes",
    /* 3 */ "seconds",
    /* 4 */ "hour",
    /* 5 */ "minute",
    /* 6 */ "second",
}

// Item 1: the format of the current time, in the conversions of strftime.
resource 'STR#' (131, "Time format") {
    /* 1 */ "%I:%M:%S %p",
}

// The program's name: the frame window's title.
resource 'STR ' (128, "Application name") { "Velmora" }
