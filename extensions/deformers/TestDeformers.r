// The companion resources of the test deformers.

include "../../resources/component-types.r";

resource 'COMP' (128) {
    'defo', 'bend', "Test Bend", "Bend", version = "1.0",
    comment = "Bends the geometry upwards along x; deforms points only.", apiVersion = 1,
}
resource 'pMAP' (128) {
    { 'AMNT', 'qfix', 1, "Amount" },
}
resource 'COMP' (129) {
    'defo', 'move', "Test Move", "Move", version = "1.0",
    comment = "Moves the geometry by an offset, deforming whole lists itself.", apiVersion = 1,
}
resource 'pMAP' (129) {
    { 'OFFS', 'qfv3', 1, "Offset" },
    { 'FAIL', 'bool', 0, "Fail" },
}
resource 'COMP' (130) {
    'defo', 'part', "Test Part", "Part", version = "1.0",
    comment = "A deformer that leaves everything to the host.", apiVersion = 1,
}
resource 'pMAP' (130) {
    { 'AMNT', 'qfix', 1, "Amount" },
}
