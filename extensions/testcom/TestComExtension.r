// The resources of the COM test extension, carried inside the library: one component of
// family 'tfam' with its interface and class identifiers in the module's own layout
// (numbers little-endian).

include "../../resources/library-component-types.r";

resource 'COMP' (1) {
    'tfam', 'tcom', "Test COM Component", "COM Test", "1.0",
    "Makes its objects through a class factory.", $"01000000",
}
// Interface 7A3C0001-0000-4000-8000-00000000C0DE, class 7A3C0002-0000-4000-8000-00000000C0DE.
resource 'GUID' (1) {
    $"01003C7A 0000 0040 8000 00000000C0DE", $"02003C7A 0000 0040 8000 00000000C0DE",
}
resource 'Cmpp' (1) { $"CAFE" }

// A parameter of every type, in the order of TestParamValues.h.
resource 'PMAP' (1) {
    17, {
        { 'lng ', 'long', 1, "Count", 0, 100 },
        { 'shr ', 'shrt', 0, "Steps", -5, 5 },
        { 'fix ', 'qfix', 1, "Amount" },
        { 'f16 ', 'qf16', 0, "Scale" },
        { 'vec2', 'qfv2', 0, "Offset" },
        { 'vec3', 'qfv3', 0, "Position" },
        { 'dir ', 'dire', 0, "Direction" },
        { 'colr', 'colo', 1, "Colour" },
        { 'rota', 'ROTA', 0, "Rotation" },
        { 'titl', 'c255', 0, "Title" },
        { 'labl', 's255', 0, "Label" },
        { 'flag', 'bool', 0, "Enabled" },
        { 'comm', 'cstr', 0, "Comment" },
        { 'line', 'str#', 0, "Lines" },
        { 'pict', 'mptr', 0, "Picture" },
        { 'film', 'mvtr', 0, "Film" },
        { 'priv', 'ptr ', 0, "Private" },
    }
}
