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
