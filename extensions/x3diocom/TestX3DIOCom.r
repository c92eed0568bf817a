// The resources of the COM test 3D importer and exporter, carried inside the library, with
// the identifiers in the module's own layout (numbers little-endian).

include "../../resources/library-component-types.r";

resource 'COMP' (1) {
    '3Din', 'cImp', "Test COM Importer", "COM Import", "1.0",
    "Records every call of a 3D importer object.", $"01000000",
}
// Interface 7A3C0011-0000-4000-8000-00000000C0DE, class 7A3C0012-0000-4000-8000-00000000C0DE.
resource 'GUID' (1) {
    $"11003C7A 0000 0040 8000 00000000C0DE", $"12003C7A 0000 0040 8000 00000000C0DE",
}
resource 'Cmpp' (1) { "TST3" }

resource 'COMP' (2) {
    '3Dou', 'cExp', "Test COM Exporter", "COM Export", "1.0",
    "Records every call of a 3D exporter object.", $"01000000",
}
// Interface 7A3C0021-0000-4000-8000-00000000C0DE, class 7A3C0022-0000-4000-8000-00000000C0DE.
resource 'GUID' (2) {
    $"21003C7A 0000 0040 8000 00000000C0DE", $"22003C7A 0000 0040 8000 00000000C0DE",
}
resource 'Cmpp' (2) { "TST3" }
