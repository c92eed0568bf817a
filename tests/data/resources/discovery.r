// The host's resources in the discovery tests: interface versions of the test families,
// the required components and the texts that discovery shows.

include "../../../resources/types.r";
include "../../../resources/component-types.r";

// 'tfam' and 'modu' accept every version up to the host's, including old descriptions;
// 'vfam' accepts versions 1 to 3; 'gone' is known here but no family registers it.
resource 'APIL' (1000) { {'tfam', 0}, {'modu', 0}, {'vfam', 1}, {'gone', 0} }
resource 'APIV' (1000) { 3 }
resource 'reqX' (1000) { {'tfam', 'tcmp', 1}, {'modu', 'tmod', 0} }

resource 'STR#' (3810) {
    "1", "2", "3", "4", "5", "6", "Loading", "8", "Extension: ", "10", "Loading required",
    "Required: ",
}
resource 'STR#' (9950) { "Extensions" }
