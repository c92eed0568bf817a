// The resources of the COM test light and gel, carried inside the library, with the
// identifiers in the module's own layout (numbers little-endian).

include "../../resources/library-component-types.r";

resource 'COMP' (1) {
    'lite', 'clit', "Test COM Light", "COM Light", "1.0",
    "A grey light everywhere, leaving its direction and visibility to the host.", $"01000000",
}
// Interface 7A3C0081-0000-4000-8000-00000000C0DE, class 7A3C0082-0000-4000-8000-00000000C0DE.
resource 'GUID' (1) {
    $"81003C7A 0000 0040 8000 00000000C0DE", $"82003C7A 0000 0040 8000 00000000C0DE",
}
resource 'PMAP' (1) {
    1, {
        { 'brit', 'qfix', 1, "Brightness", 0, 0 },
    }
}
resource 'COMP' (2) {
    'gel ', 'cgel', "Test COM Gel", "COM Gel", "1.0",
    "A gel that leaves its value to the host.", $"01000000",
}
// Interface 7A3C0091-0000-4000-8000-00000000C0DE, class 7A3C0092-0000-4000-8000-00000000C0DE.
resource 'GUID' (2) {
    $"91003C7A 0000 0040 8000 00000000C0DE", $"92003C7A 0000 0040 8000 00000000C0DE",
}
resource 'PMAP' (2) {
    1, {
        { 'colo', 'colo', 1, "Color", 0, 0 },
    }
}
