// The names of the component families, as the extensions window and the choosers show
// them.

include "types.r";

resource 'STR#' (5110, "Component families") {
    /* 1 */ "Renderers",
    /* 2 */ "Atmospheres",
    /* 3 */ "Backgrounds",
    /* 4 */ "Primitives",
    /* 5 */ "Lights",
    /* 6 */ "Gels",
    /* 7 */ "Cameras",
    /* 8 */ "Shaders",
    /* 9 */ "3D Importers",
    /* 10 */ "3D Exporters",
    /* 11 */ "Ambient Lights",
    /* 12 */ "Backdrops",
    /* 13 */ "Post-Render Filters",
}
