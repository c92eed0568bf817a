// The scene model: the default names of scene objects and the alert of a master's block
// read with a warning.

include "types.r";
include "alert-types.r";

// Items 1 to 4 and 6 name new scene objects; camera, light and group names are followed
// by the scene's counter.
resource 'STR#' (8001, "Scene object names") {
    /* 1 */ "Universe",
    /* 2 */ "Camera ",
    /* 3 */ "Light ",
    /* 4 */ "Group ",
    /* 5 */ "Object ",
    /* 6 */ "Bounding Box",
}

// A master's block held data that its kind could not take whole: ^0 the master's name.
// Items: 1 go on reading the file, 2 stop.
resource 'ALRT' (9806) { {0, 0, 130, 380}, 9806 }
resource 'DITL' (9806) {
    {bounds = {98, 290, 118, 370}, kind = 4, text = "Continue"},
    {bounds = {98, 200, 118, 280}, kind = 4, text = "Cancel"},
    {bounds = {10, 70, 88, 370}, kind = 8,
     text = "Part of the object \"^0\" could not be read and is left out. Continue reading "
            "the file?"},
}
