// The shading shapes' names in the animation tree.

include "types.r";

resource 'STR#' (9851, "Shading shape kinds") {
    /* 1 */ "Rectangle",
    /* 2 */ "Polygon",
    /* 3 */ "Oval",
    /* 4 */ "Painted Region",
}

resource 'STR#' (9853, "Main shader") {
    /* 1 */ "Main Shader",
}
