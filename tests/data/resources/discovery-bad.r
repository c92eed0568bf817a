// A companion whose second description names a family that no one registered: the file's
// reading ends there.

include "../../../resources/component-types.r";

resource 'COMP' (400) { 'tfam', 'bad1', "Before", "", version = "", comment = "", apiVersion = 1 }
resource 'COMP' (401) { 'gone', 'bad2', "Unknown", "", version = "", comment = "", apiVersion = 1 }
resource 'COMP' (402) { 'tfam', 'bad3', "After", "", version = "", comment = "", apiVersion = 1 }
