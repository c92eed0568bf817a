// The file types the program offers in its open and save dialogs, and the texts of its
// preferences.

include "types.r";

resource 'FTYP' (1000, "Document types") {
    {
        'TEXT', "Text Document", {}, { 'TXT ' },
    },
}

// Item 1 is the message of a failure to save the preferences.
resource 'STR#' (253, "Preferences") {
    /* 1 */ "Your preferences could not be saved.",
}
