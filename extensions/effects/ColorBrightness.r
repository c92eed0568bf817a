// The companion resources of the default ambient light.

include "../../resources/component-types.r";

resource 'COMP' (128) {
    'ambi', 'cobr', "Color and Brightness", "Ambient", version = "1.0",
    comment = "An ambient light of one colour at a brightness.", apiVersion = 1,
}
resource 'pMAP' (128) {
    { 'colo', 'colo', 1, "Color" },
    { 'brig', 'qfix', 1, "Brightness" },
}
