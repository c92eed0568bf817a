// The companion resources of the test animation module: the animation module and the
// time manager it works with.

include "../../resources/component-types.r";

resource 'COMP' (128) {
    'anim', 'ver1', "Test Animation", "Animation", version = "1.0",
    comment = "Keeps keys of fixed-point parameters and records every call.", apiVersion = 1,
}
resource 'COMP' (129) {
    'TMgr', 'ver1', "Test Time Manager", "Time", version = "1.0",
    comment = "Keeps the current time of a scene.", apiVersion = 1,
}
