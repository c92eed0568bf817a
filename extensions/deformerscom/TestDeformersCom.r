// The resources of the COM test deformers, carried inside the library, with the
// identifiers in the module's own layout (numbers little-endian).

include "../../resources/library-component-types.r";

resource 'COMP' (1) {
    'defo', 'cmov', "Test COM Move", "COM Move", "1.0",
    "Moves the geometry by an offset, deforming whole lists itself.", $"01000000",
}
// Interface 7A3C00A1-0000-4000-8000-00000000C0DE, class 7A3C00A2-0000-4000-8000-00000000C0DE.
resource 'GUID' (1) {
    $"A1003C7A 0000 0040 8000 00000000C0DE", $"A2003C7A 0000 0040 8000 00000000C0DE",
}
resource 'PMAP' (1) {
    1, {
        { 'OFFS', 'qfv3', 1, "Offset", 0, 0 },
    }
}
resource 'COMP' (2) {
    'defo', 'cben', "Test COM Bend", "COM Bend", "1.0",
    "Bends points, leaving its lists to the host.", $"01000000",
}
// The same interface, class 7A3C00B2-0000-4000-8000-00000000C0DE.
resource 'GUID' (2) {
    $"A1003C7A 0000 0040 8000 00000000C0DE", $"B2003C7A 0000 0040 8000 00000000C0DE",
}
resource 'PMAP' (2) {
    1, {
        { 'AMNT', 'qfix', 1, "Amount", 0, 0 },
    }
}
