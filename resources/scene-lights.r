// The hierarchy's picture of a light.

include "icon-types.r";

resource 'SICN' (5002) {
    image =
        $"0000"
        $"03C0"
        $"0420"
        $"0810"
        $"0810"
        $"0810"
        $"0810"
        $"0420"
        $"0240"
        $"0240"
        $"03C0"
        $"03C0"
        $"03C0"
        $"0180"
        $"0000"
        $"0000",
}
