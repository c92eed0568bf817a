// The companion resources of the C test extension: two components of family 'tfam' (one
// described in the current form, one in the old form), private data and a module record.

type Description {
    code4 family;
    code4 component;
    pstring[64] name;
    pstring[64] secondName;
    int32 reserved = 0;
    pstring[32] version;
    pstring[256] comment;
    int32 apiVersion;
}
type 'COMP' : Description {}
type 'Comp' : Description {}
type 'Cmpp' { bytes data; }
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

resource 'COMP' (128) {
    'tfam', 'tcmp', "Test Component", "Test", version = "1.0",
    comment = "Answers every entry of a component with parameters.", apiVersion = 1,
}
resource 'Comp' (129) {
    'tfam', 'tcm2', "Plain Component", "Plain", version = "0.9",
    comment = "Makes and deletes its data, nothing else.", apiVersion = 0,
}
resource 'Cmpp' (128) { $"0102 0304" }
resource 'Modu' (130) {
    'modu', 'tmod', "Test Module", "Module", version = "1.0", comment = "A module record.",
}
