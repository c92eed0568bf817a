// The companion resources of the stand-in renderer.

include "../../resources/component-types.r";

resource 'COMP' (128) {
    'rend', 'wmqR', "Plain Renderer", "Plain", version = "1.0",
    comment = "Fills every picture with the ambient colour.", apiVersion = 1,
}
