// The companion resources of the C test effects.

include "../../resources/component-types.r";

resource 'COMP' (128) {
    'atmo', 'tfog', "Test Fog", "Fog", version = "1.0",
    comment = "Dims light by its density over any distance.", apiVersion = 1,
}
resource 'pMAP' (128) {
    { 'dens', 'qfix', 1, "Density" },
}
resource 'COMP' (129) {
    'back', 'colo', "Test Color Background", "Color", version = "1.0",
    comment = "One colour in every direction.", apiVersion = 1,
}
resource 'pMAP' (129) {
    { 'colo', 'colo', 1, "Color" },
}
resource 'COMP' (130) {
    'back', 'tsky', "Test Sky", "Sky", version = "1.0",
    comment = "Its colour above the horizon, black below.", apiVersion = 1,
}
resource 'pMAP' (130) {
    { 'colo', 'colo', 1, "Sky Color" },
}
resource 'COMP' (131) {
    'drop', 'bmap', "Test Picture Backdrop", "Picture", version = "1.0",
    comment = "A picture behind the scene.", apiVersion = 1,
}
resource 'pMAP' (131) {
    { 'MAPV', 'c255', 0, "Picture" },
    { 'tile', 'bool', 0, "Tiled" },
}
resource 'COMP' (132) {
    'drop', 'tgrd', "Test Grid Backdrop", "Grid", version = "1.0",
    comment = "Lines behind the scene.", apiVersion = 1,
}
resource 'pMAP' (132) {
    { 'step', 'long', 1, "Step" },
}
resource 'COMP' (133) {
    'post', 'tinv', "Test Inverting Filter", "Invert", version = "1.0",
    comment = "Asks for extra buffers and records its call.", apiVersion = 1,
}
resource 'pMAP' (133) {
    { 'amnt', 'long', 1, "Amount" },
}
resource 'COMP' (134) {
    'post', 'tbar', "Test Plain Filter", "Plain", version = "1.0",
    comment = "Records its call; asks for nothing.", apiVersion = 1,
}
resource 'pMAP' (134) {
    { 'widt', 'long', 0, "Width" },
}
resource 'COMP' (135) {
    'ambi', 'tamb', "Test Silent Ambient", "Silent", version = "1.0",
    comment = "An ambient light without a colour entry.", apiVersion = 1,
}
resource 'pMAP' (135) {
    { 'levl', 'long', 0, "Level" },
}
