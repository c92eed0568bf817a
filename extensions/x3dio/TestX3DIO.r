// The companion resources of the C test 3D importers and exporters. The private data of
// each names the file type it reads or writes.

include "../../resources/component-types.r";

resource 'COMP' (128) {
    '3Din', 'tImp', "Test Importer", "Test Import", version = "1.0",
    comment = "Records every call of a 3D importer.", apiVersion = 1,
}
resource 'Cmpp' (128) { "TST3" }
resource 'COMP' (129) {
    '3Din', 'tImB', "Bare Importer", "Bare Import", version = "1.0",
    comment = "A 3D importer with no entries of its own.", apiVersion = 1,
}
resource 'Cmpp' (129) { "BAR3" }
resource 'COMP' (130) {
    '3Dou', 'tExp', "Test Exporter", "Test Export", version = "1.0",
    comment = "Records every call of a 3D exporter.", apiVersion = 1,
}
resource 'Cmpp' (130) { "TST3" }
resource 'COMP' (131) {
    '3Dou', 'tExB', "Bare Exporter", "Bare Export", version = "1.0",
    comment = "A 3D exporter with no entries of its own.", apiVersion = 1,
}
resource 'Cmpp' (131) { "BAR3" }
