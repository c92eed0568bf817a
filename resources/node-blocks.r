// The alert of a node that a file of the old format placed too far from the origin.

include "types.r";
include "alert-types.r";

// Shown while such a file is read; the node is put at the origin. Item 1 goes on.
resource 'ALRT' (9804) { {0, 0, 130, 380}, 9804 }
resource 'DITL' (9804) {
    {bounds = {98, 290, 118, 370}, kind = 4, text = "OK"},
    {bounds = {10, 70, 88, 370}, kind = 8,
     text = "An object of this file lies too far from the centre of the scene to be placed "
            "there. It has been moved to the centre."},
}
