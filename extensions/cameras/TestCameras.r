// The companion resources of the test cameras.

include "../../resources/component-types.r";

resource 'COMP' (128) {
    'came', 'coni', "Test Pinhole", "Pinhole", version = "1.0",
    comment = "A pinhole camera with a focal length.", apiVersion = 1,
}
resource 'pMAP' (128) {
    { 'foca', 'qfix', 1, "Focal Length" },
}
resource 'COMP' (129) {
    'came', 'bare', "Test Bare Camera", "Bare", version = "1.0",
    comment = "A camera without camera entries.", apiVersion = 1,
}
resource 'COMP' (130) {
    'came', 'shap', "Test Sphere Camera", "Sphere Camera", version = "1.0",
    comment = "The pinhole, shown as the test sphere.", apiVersion = 1,
}
resource 'pMAP' (130) {
    { 'foca', 'qfix', 1, "Focal Length" },
}
