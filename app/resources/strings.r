// The program file's string table: the message about a missing data file and the
// warning about a system that is too old.

include "types.r";

resource 'STR ' (1) { "Could not find the '" }
resource 'STR ' (2) { "' File. \n\nMake sure that your application and your .DTA file have the same name." }
resource 'STR ' (3) { "Velmora needs Win32S version 1.3 or later to run. Please reinstall it." }
