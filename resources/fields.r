// Resources of the fields: the cursor the number arrows drag with.

include "types.r";

// Two arrows, up and down, about a bar: the value follows the mouse's vertical travel.
resource 'CURS' (5, "Number drag") {
    $"0100 0380 07C0 0FE0 0100 0100 0100 1FF0 1FF0 0100 0100 0100 0FE0 07C0 0380 0100",
    $"07C0 0FE0 1FF0 1FF0 1FF0 0380 3FF8 3FF8 3FF8 3FF8 0380 1FF0 1FF0 1FF0 0FE0 07C0",
    {7, 7},
}
