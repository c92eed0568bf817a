// The companion resources of the test renderers.

include "../../resources/component-types.r";

resource 'COMP' (128) {
    'rend', 'reco', "Recording Renderer", "Recording", version = "1.0",
    comment = "Records every call and answers what its test set.", apiVersion = 1,
}
resource 'COMP' (129) {
    'rend', 'zbuf', "Z-Buffer Renderer", "Z-Buffer", version = "1.0",
    comment = "Draws whole images only, recording every call.", apiVersion = 1,
}
resource 'COMP' (130) {
    'rend', 'bare', "Bare Renderer", "Bare", version = "1.0",
    comment = "A renderer without any of the renderer entries.", apiVersion = 1,
}
