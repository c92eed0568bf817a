// The program's version information.

include "types.r";

resource 'VERS' (1) {
    { "\\StringFileInfo\\040904E4\\ProductName", "Velmora" },
    { "\\StringFileInfo\\040904E4\\ProductVersion", "1.0.0d1" },
}
