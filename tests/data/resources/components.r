// The program's version resource as the component registry reads it: a version text
// longer than a record's field.
include "../../../resources/component-types.r";

resource 'vers' (1) { 0x01000000, 0, "1.0.0 with a version text longer than the field", "Velmora 1.0" }

resource 'Modu' (130) {
    'modu', 'pers', "Perspective", "Persp", menu = 3, version = "2.0", comment = "Views.",
    contextMenu = 70000,
}
resource 'Modu' (131) {
    'modu', 'hier', "Hierarchy", "Hier", windowView = 10010, windowKind = 'hwin', version = "",
    comment = "",
}
resource 'Modu' (132) { 'none', 'lost', "Lost", "", version = "", comment = "" }
