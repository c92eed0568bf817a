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
        { 'long', 'long', 1, "Count", 0, 100 },
        { 'shrt', 'shrt', 0, "Steps", -5, 5 },
        { 'qfix', 'qfix', 1, "Amount" },
        { 'qf16', 'qf16', 0, "Scale" },
        { 'qfv2', 'qfv2', 0, "Offset" },
        { 'qfv3', 'qfv3', 0, "Position" },
        { 'dire', 'dire', 0, "Direction" },
        { 'colo', 'colo', 1, "Colour" },
        { 'ROTA', 'ROTA', 0, "Rotation" },
        { 'c255', 'c255', 0, "Title" },
        { 's255', 's255', 0, "Label" },
        { 'bool', 'bool', 0, "Enabled" },
        { 'cstr', 'cstr', 0, "Comment" },
        { 'str#', 'str#', 0, "Lines" },
        { 'mptr', 'mptr', 0, "Picture" },
        { 'mvtr', 'mvtr', 0, "Film" },
        { 'ptr ', 'ptr ', 0, "Private" },
    }
}
