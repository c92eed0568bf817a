// The companion resources of the test lights and gel.

include "../../resources/component-types.r";

resource 'COMP' (128) {
    'lite', 'spot', "Test Spot", "Spot", version = "1.0",
    comment = "A cone of light from the node along its direction.", apiVersion = 1,
}
resource 'pMAP' (128) {
    { 'dire', 'dire', 1, "Direction" },
    { 'brit', 'qfix', 1, "Brightness" },
    { 'shad', 'bool', 0, "Shadows" },
    { 'colo', 'colo', 1, "Color" },
    { 'cone', 'qfix', 1, "Cone Angle" },
}
resource 'COMP' (129) {
    'lite', 'tops', "Test Point", "Point", version = "1.0",
    comment = "Light from the node in every direction.", apiVersion = 1,
}
resource 'pMAP' (129) {
    { 'dire', 'dire', 1, "Direction" },
    { 'brit', 'qfix', 1, "Brightness" },
    { 'shad', 'bool', 0, "Shadows" },
    { 'colo', 'colo', 1, "Color" },
}
resource 'COMP' (130) {
    'lite', 'dist', "Test Distant", "Distant", version = "1.0",
    comment = "Parallel light along its direction.", apiVersion = 1,
}
resource 'pMAP' (130) {
    { 'dire', 'dire', 1, "Direction" },
    { 'brit', 'qfix', 1, "Brightness" },
    { 'shad', 'bool', 0, "Shadows" },
    { 'colo', 'colo', 1, "Color" },
}
resource 'COMP' (131) {
    'gel ', 'half', "Test Half Gel", "Half", version = "1.0",
    comment = "Passes the half of the light on the side of positive u.", apiVersion = 1,
}
resource 'pMAP' (131) {
    { 'colo', 'colo', 1, "Color" },
}
resource 'COMP' (132) {
    'lite', 'bare', "Test Bare Light", "Bare", version = "1.0",
    comment = "A light without any of the light entries.", apiVersion = 1,
}
resource 'pMAP' (132) {
    { 'dire', 'dire', 1, "Direction" },
    { 'brit', 'qfix', 1, "Brightness" },
    { 'shad', 'bool', 0, "Shadows" },
    { 'colo', 'colo', 1, "Color" },
}
resource 'COMP' (133) {
    'gel ', 'movi', "Test Movie Gel", "Movie", version = "1.0",
    comment = "Stands for a gel that plays a movie.", apiVersion = 1,
}
resource 'pMAP' (133) {
    { 'colo', 'colo', 1, "Color" },
}
resource 'COMP' (134) {
    'gel ', 'bmap', "Test Picture Gel", "Picture", version = "1.0",
    comment = "Stands for a gel that shows a picture.", apiVersion = 1,
}
resource 'pMAP' (134) {
    { 'colo', 'colo', 1, "Color" },
    { 'MAPV', 'mptr', 0, "Picture" },
}
resource 'COMP' (135) {
    'lite', 'volu', "Test Volume Light", "Volume", version = "1.0",
    comment = "Light from the node that also lights the air in a box around it.",
    apiVersion = 1,
}
resource 'pMAP' (135) {
    { 'dire', 'dire', 1, "Direction" },
    { 'brit', 'qfix', 1, "Brightness" },
    { 'shad', 'bool', 0, "Shadows" },
    { 'colo', 'colo', 1, "Color" },
}
