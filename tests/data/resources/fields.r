// Field templates of the fields' tests.

include "../../../resources/types.r";

resource 'STR#' (300) {
    "Something is wrong with this value.",
    "The number is too small.",
    "The number is too large.",
    "Please type a number.",
    "The text is too long.",
}

resource 'STR#' (520) {
    "Hello",
}

// A dialog with a text field of at most 5 characters, a number field from 1 to 10 with
// arrows, one without arrows of the full range and a time field.
resource 'View' (520) {
    root = ByName { "RWindow", RWindow {
        location = {40, 60}, size = {200, 260}, kind = 1, flagsA = 0x10, flagsB = 0x00,
        titleList = -1,
        subviews = {
            ByCode { 'dlog', RDlogView {
                identifier = 'DLOG', location = {0, 0}, size = {200, 260},
                subviews = {
                    ByCode { 'edit', REditText {
                        identifier = 'TEXT', location = {10, 10}, size = {22, 120},
                        textList = 520, textIndex = 1, maximumLength = 5
                    } },
                    ByCode { 'nmbr', REditNumber {
                        identifier = 'NMBR', location = {40, 10}, size = {22, 80},
                        maximumLength = 0, value = 5, minimum = 1, maximum = 10
                    } },
                    ByCode { 'nmbr', REditNumber {
                        identifier = 'PLAN', location = {70, 10}, size = {22, 80},
                        maximumLength = 0, value = 7, minimum = -100, templateValue = 1
                    } },
                    ByName { "REditTime", REditTime {
                        identifier = 'TIME', location = {100, 10}, size = {22, 100}
                    } },
                }
            } },
        }
    } },
}

resource 'STR#' (521) {
    "The quick brown fox",
}

// A text field in a pane 50 down and 40 right of the dialog's corner.
resource 'View' (521) {
    root = ByName { "RWindow", RWindow {
        location = {40, 60}, size = {200, 260}, kind = 1, flagsA = 0x10, flagsB = 0x00,
        titleList = -1,
        subviews = {
            ByCode { 'dlog', RDlogView {
                identifier = 'DLOG', location = {0, 0}, size = {200, 260},
                subviews = {
                    ByCode { 'view', RView {
                        identifier = 'PANE', location = {50, 40}, size = {60, 200},
                        subviews = {
                            ByCode { 'edit', REditText {
                                identifier = 'TEXT', location = {10, 10}, size = {22, 170},
                                textList = 521, textIndex = 1, maximumLength = 0
                            } },
                        }
                    } },
                }
            } },
        }
    } },
}
