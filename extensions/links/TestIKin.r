// The companion resources of the test inverse-kinematics behaviour.

include "../../resources/component-types.r";

resource 'COMP' (128) {
    'treb', 'ikin', "Test Inverse Kinematics", "IK", version = "1.0",
    comment = "Places a linked node's chain in place of the built-in solver.", apiVersion = 1,
}
resource 'pMAP' (128) {
    { 'leve', 'shrt', 0, "Levels" },
}
