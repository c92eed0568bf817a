// The companion resources of the C test links and behaviours.

include "../../resources/component-types.r";

resource 'COMP' (128) {
    'link', 'lock', "Test Lock", "Lock", version = "1.0",
    comment = "A link without freedoms.", apiVersion = 1,
}
resource 'COMP' (129) {
    'link', 'hing', "Test Hinge", "Hinge", version = "1.0",
    comment = "One rotation about the z axis within limits.", apiVersion = 1,
}
resource 'pMAP' (129) {
    { 'angl', 'qfix', 1, "Angle" },
    { 'lowr', 'qfix', 0, "Lower Limit" },
    { 'uppr', 'qfix', 0, "Upper Limit" },
}
resource 'COMP' (130) {
    'treb', 'bapl', "Test Applying Behavior", "Apply", version = "1.0",
    comment = "Records each time it is applied.", apiVersion = 1,
}
resource 'COMP' (131) {
    'treb', 'bsgt', "Test Placing Behavior", "Place", version = "1.0",
    comment = "Records its applications and places its node's chain.", apiVersion = 1,
}
