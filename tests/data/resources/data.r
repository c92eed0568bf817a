// The data file of the resource reader's tests; override.r is opened in front of it.

include "../../../resources/types.r";
include "test-types.r";

resource 'STR#' (128, "Shared") {
    "data one",
    "data two",
    "@MMac text@Wdata platform text@Xother",
    "@Mno text for this platform",
}

// Only here: found through the chain.
resource 'STR#' (129) { "only in data" }

resource 'STR ' (128) { "@Wsingle text" }

// Twelve lists for the ten-slot cache.
resource 'STR#' (200) { "list 200" }
resource 'STR#' (201) { "list 201" }
resource 'STR#' (202) { "list 202" }
resource 'STR#' (203) { "list 203" }
resource 'STR#' (204) { "list 204" }
resource 'STR#' (205) { "list 205" }
resource 'STR#' (206) { "list 206" }
resource 'STR#' (207) { "list 207" }
resource 'STR#' (208) { "list 208" }
resource 'STR#' (209) { "list 209" }
resource 'STR#' (210) { "list 210" }
resource 'STR#' (211) { "list 211" }

// An unordered set of IDs: indexed access follows the map, not the IDs.
resource 'TEST' (30) { $"03 33" }
resource 'TEST' (10) { $"01" }
// Every attribute bit set: the reader must take only the 24-bit data offset.
resource 'TEST' (20, "all attributes", sysheap, purgeable, locked, protected, preload) {
    $"02 22 22"
}
resource 'TEST' (40) { $"" }

resource 'TxSt' (128) $"01 00 000C 0000 0000 0000 05 53616E7321"

// Overlapping entries: the first in stored order wins; an inverted range never matches.
resource 'RERR' (300) {
    {-50, -40, 1},
    {-45, -45, 2},
    {10, 5, 2},
    {-32768, -32768, 3},
}
resource 'STR#' (300) { "forties", "minus forty-five", "lowest" }

// A negative ID, found through the chain.
resource 'SIGN' (-2, "signed") $"AB"
