// The program's version resource as the component registry reads it: a version text
// longer than a record's field.
type 'vers' {
    int32 number;
    int16 region;
    pstring shortVersion;
    pstring longVersion;
}

resource 'vers' (1) { 0x01000000, 0, "1.0.0 with a version text longer than the field", "Velmora 1.0" }

type 'Modu' {
    code4 family;
    code4 component;
    pstring[64] name;
    pstring[64] secondName;
    int16 windowView = 0;
    int16 menu = 0;
    int16 toolPalette = 0;
    int16 preferenceSwitch = 0;
    int16 preferenceView = 0;
    int16 preferenceDefaults = 0;
    code4 windowKind = '****';
    int32 reserved = 0;
    pstring[32] version;
    pstring[256] comment;
    int16 backgroundPattern = 0;
    int32 contextMenu = 0;
}

resource 'Modu' (130) {
    'modu', 'pers', "Perspective", "Persp", menu = 3, version = "2.0", comment = "Views.",
    contextMenu = 70000,
}
resource 'Modu' (131) {
    'modu', 'hier', "Hierarchy", "Hier", windowView = 10010, windowKind = 'hwin', version = "",
    comment = "",
}
resource 'Modu' (132) { 'none', 'lost', "Lost", "", version = "", comment = "" }
