// The resources of the COM test link and behaviour, carried inside the library, with the
// identifiers in the module's own layout (numbers little-endian).

include "../../resources/library-component-types.r";

resource 'COMP' (1) {
    'link', 'chng', "Test COM Hinge", "COM Hinge", "1.0",
    "One rotation about the z axis within limits.", $"01000000",
}
// Interface 7A3C0041-0000-4000-8000-00000000C0DE, class 7A3C0042-0000-4000-8000-00000000C0DE.
resource 'GUID' (1) {
    $"41003C7A 0000 0040 8000 00000000C0DE", $"42003C7A 0000 0040 8000 00000000C0DE",
}
resource 'PMAP' (1) {
    3, {
        { 'angl', 'qfix', 1, "Angle", 0, 0 },
        { 'lowr', 'qfix', 0, "Lower Limit", 0, 0 },
        { 'uppr', 'qfix', 0, "Upper Limit", 0, 0 },
    }
}

resource 'COMP' (2) {
    'treb', 'cbeh', "Test COM Behavior", "COM Behavior", "1.0",
    "Records each time it is applied.", $"01000000",
}
// Interface 7A3C0051-0000-4000-8000-00000000C0DE, class 7A3C0052-0000-4000-8000-00000000C0DE.
resource 'GUID' (2) {
    $"51003C7A 0000 0040 8000 00000000C0DE", $"52003C7A 0000 0040 8000 00000000C0DE",
}
