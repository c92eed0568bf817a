// The resources of the COM test primitive, carried inside the library, with the
// identifiers in the module's own layout (numbers little-endian).

include "../../resources/library-component-types.r";

resource 'COMP' (1) {
    'prim', 'cprm', "Test COM Primitive", "COM Box", "1.0",
    "A box that leaves its UV spaces to the host and deforms.", $"01000000",
}
// Interface 7A3C0061-0000-4000-8000-00000000C0DE, class 7A3C0062-0000-4000-8000-00000000C0DE.
resource 'GUID' (1) {
    $"61003C7A 0000 0040 8000 00000000C0DE", $"62003C7A 0000 0040 8000 00000000C0DE",
}
resource 'PMAP' (1) {
    2, {
        { 'size', 'qfix', 1, "Size", 0, 0 },
        { 'dirq', 'bool', 0, "Direct Query", 0, 0 },
    }
}
