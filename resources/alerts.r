// The documents' questions. ^0 to ^2 are the texts the caller gives; the first item is the
// one Return chooses.

include "alert-types.r";

// Save changes: ^0 the document's title, ^1 when ("before closing", "before quitting"),
// ^2 the program's name. Items: 1 save, 2 cancel, 3 discard. 231 is the one of the Win32
// shell's settings; 131 the same question for the other platforms.
resource 'ALRT' (231) { {0, 0, 130, 380}, 231 }
resource 'DITL' (231) {
    {bounds = {98, 290, 118, 370}, kind = 4, text = "Save"},
    {bounds = {98, 200, 118, 280}, kind = 4, text = "Cancel"},
    {bounds = {98, 10, 118, 110}, kind = 4, text = "Don't Save"},
    {bounds = {10, 70, 88, 370}, kind = 8,
     text = "Save the changes to the document \"^0\" ^1? ^2 loses them otherwise."},
}

resource 'ALRT' (131) { {0, 0, 130, 380}, 131 }
resource 'DITL' (131) {
    {bounds = {98, 290, 118, 370}, kind = 4, text = "Save"},
    {bounds = {98, 200, 118, 280}, kind = 4, text = "Cancel"},
    {bounds = {98, 10, 118, 110}, kind = 4, text = "Don't Save"},
    {bounds = {10, 70, 88, 370}, kind = 8,
     text = "Save the changes to the document \"^0\" ^1? ^2 loses them otherwise."},
}

// Revert: ^0 the document's title. Items: 1 revert, 2 cancel.
resource 'ALRT' (132) { {0, 0, 120, 360}, 132 }
resource 'DITL' (132) {
    {bounds = {88, 270, 108, 350}, kind = 4, text = "Revert"},
    {bounds = {88, 180, 108, 260}, kind = 4, text = "Cancel"},
    {bounds = {10, 70, 78, 350}, kind = 8,
     text = "Go back to the saved version of \"^0\"? The changes since it was saved are lost."},
}

// A problem the file's handler found: ^0 the document's title, ^1 what is wrong.
// Items: 1 go on, 2 stop.
resource 'ALRT' (133) { {0, 0, 130, 380}, 133 }
resource 'DITL' (133) {
    {bounds = {98, 290, 118, 370}, kind = 4, text = "Continue"},
    {bounds = {98, 200, 118, 280}, kind = 4, text = "Stop"},
    {bounds = {10, 70, 88, 370}, kind = 8, text = "There is a problem with \"^0\": ^1"},
}

// Too little room on the disk for a safe copy: ^0 the file's name. Items: 1 save over the
// old file, 2 cancel.
resource 'ALRT' (134) { {0, 0, 130, 380}, 134 }
resource 'DITL' (134) {
    {bounds = {98, 290, 118, 370}, kind = 4, text = "Save"},
    {bounds = {98, 200, 118, 280}, kind = 4, text = "Cancel"},
    {bounds = {10, 70, 88, 370}, kind = 8,
     text = "The disk has no room for a new copy of \"^0\". Save over the old file? If the "
            "save fails, the old file may be lost."},
}

// Shown before a document's windows come to the front: ^0 its title. Item 1 OK.
resource 'ALRT' (135) { {0, 0, 120, 360}, 135 }
resource 'DITL' (135) {
    {bounds = {88, 270, 108, 350}, kind = 4, text = "OK"},
    {bounds = {10, 70, 78, 350}, kind = 8,
     text = "The document \"^0\" is already open. Its windows come to the front."},
}

// The save dialog's check of a chosen name: ^0 the name. Items: 1 use it, 2 choose another.
resource 'ALRT' (139) { {0, 0, 120, 360}, 139 }
resource 'DITL' (139) {
    {bounds = {88, 270, 108, 350}, kind = 4, text = "Replace"},
    {bounds = {88, 180, 108, 260}, kind = 4, text = "Cancel"},
    {bounds = {10, 70, 78, 350}, kind = 8,
     text = "\"^0\" already exists. Replace it?"},
}
