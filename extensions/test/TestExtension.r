// The companion resources of the C test extension: two components of family 'tfam' (one
// described in the current form, one in the old form, with parameter maps in the two
// forms), private data, and a module component of family 'modu' with its module record.

include "../../resources/component-types.r";

resource 'COMP' (128) {
    'tfam', 'tcmp', "Test Component", "Test", version = "1.0",
    comment = "Answers every entry of a component with parameters.", apiVersion = 1,
}
resource 'Comp' (129) {
    'tfam', 'tcm2', "Plain Component", "Plain", version = "0.9",
    comment = "Makes and deletes its data, nothing else.", apiVersion = 0,
}
resource 'Cmpp' (128) { $"0102 0304" }
resource 'COMP' (130) {
    'modu', 'tmod', "Test Module", "Module", version = "1.1", comment = "Shows a test window.",
    apiVersion = 1,
}
resource 'Modu' (130) {
    'modu', 'tmod', "Test Module", "Module", version = "1.0", comment = "A module record.",
}
