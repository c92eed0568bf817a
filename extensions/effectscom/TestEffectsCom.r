// The resources of the COM test effects, carried inside the library, with the identifiers
// in the module's own layout (numbers little-endian).

include "../../resources/library-component-types.r";

resource 'COMP' (1) {
    'atmo', 'catm', "Test COM Atmosphere", "COM Atmosphere", "1.0",
    "Quarters light locally, records its calls.", $"01000000",
}
// Interface 7A3C0061-0000-4000-8000-00000000C0DE, class 7A3C0062-0000-4000-8000-00000000C0DE.
resource 'GUID' (1) {
    $"61003C7A 0000 0040 8000 00000000C0DE", $"62003C7A 0000 0040 8000 00000000C0DE",
}
resource 'PMAP' (1) {
    1, {
        { 'dens', 'qfix', 1, "Density", 0, 0 },
    }
}

resource 'COMP' (2) {
    'post', 'cpst', "Test COM Filter", "COM Filter", "1.0",
    "Asks for buffer 4 and records its calls.", $"01000000",
}
// Interface 7A3C0071-0000-4000-8000-00000000C0DE, class 7A3C0072-0000-4000-8000-00000000C0DE.
resource 'GUID' (2) {
    $"71003C7A 0000 0040 8000 00000000C0DE", $"72003C7A 0000 0040 8000 00000000C0DE",
}
resource 'PMAP' (2) {
    1, {
        { 'amnt', 'long', 1, "Amount", 0, 0 },
    }
}

resource 'COMP' (3) {
    'ambi', 'camb', "Test COM Ambient", "COM Ambient", "1.0",
    "An orange ambient light.", $"01000000",
}
// Interface 7A3C0081-0000-4000-8000-00000000C0DE, class 7A3C0082-0000-4000-8000-00000000C0DE.
resource 'GUID' (3) {
    $"81003C7A 0000 0040 8000 00000000C0DE", $"82003C7A 0000 0040 8000 00000000C0DE",
}
resource 'PMAP' (3) {
    1, {
        { 'levl', 'long', 0, "Level", 0, 0 },
    }
}
