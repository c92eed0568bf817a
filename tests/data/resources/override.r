// The override file of the resource reader's tests: in front of data.r, its resources win.

include "../../../resources/types.r";
include "test-types.r";

resource 'STR#' (128) { "override one" }

resource 'TEST' (20) { $"FF" }
resource 'TEST' (50) { $"05" }
