// The companion resources of the test primitive renderers.

include "../../resources/component-types.r";

resource 'COMP' (128) {
    'main', 'ver1', "Test Primitive Renderer", "Primitive Renderer", version = "1.0",
    comment = "Records every call and answers what its test set.", apiVersion = 1,
}
resource 'COMP' (129) {
    'wmqP', 'ver1', "Test Second Primitive Renderer", "Second Renderer", version = "1.0",
    comment = "Records every call and answers what its test set.", apiVersion = 1,
}
resource 'COMP' (130) {
    'main', 'bare', "Bare Primitive Renderer", "Bare Renderer", version = "1.0",
    comment = "A primitive renderer with none of the renderer entries but SetPrimitive.",
    apiVersion = 1,
}
