// The animation kinds: the display names of their component families, and the names of
// the animatable parameters that the animation module shows (item n + 1 names parameter
// name n).

include "types.r";

resource 'STR#' (9360, "Animation families") {
    /* 1 */ "Time Line",
    /* 2 */ "Animation",
    /* 3 */ "Time Manager",
    /* 4 */ "Tweeners",
    /* 5 */ "Behaviors",
    /* 6 */ "Links",
    /* 7 */ "Deformers",
}

resource 'STR#' (9361, "Parameter names") {
    /* 1 */ "Parameter",
    /* 2 */ "Position",
    /* 3 */ "X",
    /* 4 */ "Y",
    /* 5 */ "Z",
    /* 6 */ "Hot Point",
    /* 7 */ "Scale",
    /* 8 */ "Orientation",
}
