// The shader family's element names and insert-menu groups, and the two default shaders.

include "types.r";

// A shader element in tagged text: its type tag, then its block, stored as written.
type 'SHAD' {
    bytes text;
}

resource 'STR#' (9919, "Shader element groups") {
    /* 1 */ "Leaves",
    /* 2 */ "Operators",
    /* 3 */ "Extensions",
    /* 4 */ "Shaders",
}

resource 'STR#' (9920, "Shader elements") {
    /* 1 */ "Value",
    /* 2 */ "Color",
    /* 3 */ "Image Map",
    /* 4 */ "Mixer",
    /* 5 */ "Add",
    /* 6 */ "Multiply",
    /* 7 */ "Subtract",
    /* 8 */ "Movie Map",
}

resource 'STR#' (9923, "Shaders") {
    /* 1 */ "Composite",
    /* 2 */ "Global Mixer",
}

// What a new object is shaded with: a light grey, slightly shiny, opaque.
resource 'SHAD' (9800, "Default object shader") {
    "scmp {\n"
    "  ssub {\n"
    "    sclr { colr 0.8,0.8,0.8 }\n"
    "    sval { Val  0.5 }\n"
    "    sval { Val  0.3 }\n"
    "    void { }\n"
    "    sval { Val  0 }\n"
    "    sval { Val  0 }\n"
    "    void { }\n"
    "    void { }\n"
    "  }\n"
    "}\n"
}

// What a new library entry or painted shape starts with: a mid grey, matte, opaque.
resource 'SHAD' (9801, "Default new shader") {
    "scmp {\n"
    "  ssub {\n"
    "    sclr { colr 0.5,0.5,0.5 }\n"
    "    sval { Val  0.2 }\n"
    "    sval { Val  0.1 }\n"
    "    void { }\n"
    "    sval { Val  0 }\n"
    "    sval { Val  0 }\n"
    "    void { }\n"
    "    void { }\n"
    "  }\n"
    "}\n"
}
