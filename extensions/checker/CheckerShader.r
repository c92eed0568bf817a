// The companion resources of the checker shader element.

include "../../resources/component-types.r";

resource 'COMP' (128) {
    'shdr', 'chkr', "Checker", "Checker", version = "1.0",
    comment = "Two colours in squares over the surface.", apiVersion = 1,
}
resource 'pMAP' (128) {
    { 'col1', 'colo', 1, "First Colour" },
    { 'col2', 'colo', 1, "Second Colour" },
    { 'scal', 'qfix', 1, "Squares per Unit" },
}
