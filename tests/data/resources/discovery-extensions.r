// Companion files that the discovery tests put beside copies of the stand-in libraries.

include "../../../resources/component-types.r";

// Versions against 'vfam' (1 to 3): too old, equal to the family's lowest, equal to the
// host's, too new, an unknown family, and an old description.
resource 'Comp' (205) { 'vfam', 'old ', "Old Form", "", version = "", comment = "" }
resource 'COMP' (200) { 'vfam', 'v0  ', "Version 0", "", version = "", comment = "", apiVersion = 0 }
resource 'COMP' (201) { 'vfam', 'v1  ', "Version 1", "", version = "", comment = "", apiVersion = 1 }
resource 'COMP' (202) { 'vfam', 'v3  ', "Version 3", "", version = "", comment = "", apiVersion = 3 }
resource 'COMP' (203) { 'vfam', 'v4  ', "Version 4", "", version = "", comment = "", apiVersion = 4 }
resource 'COMP' (204) { 'none', 'abs ', "Absent", "", version = "", comment = "", apiVersion = 1 }
