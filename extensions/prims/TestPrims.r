// The companion resources of the C test primitives. The first two bytes of a primitive's
// private data name its icon (big-endian).

include "../../resources/component-types.r";
include "../../resources/icon-types.r";

resource 'COMP' (128) {
    'prim', 'sp  ', "Test Sphere", "Sphere", version = "1.0",
    comment = "A sphere about the origin.", apiVersion = 1,
}
resource 'pMAP' (128) {
    { 'radi', 'qfix', 1, "Radius" },
    { 'sect', 'shrt', 0, "Sections" },
}
resource 'Cmpp' (128) { $"00C8" }
resource 'COMP' (129) {
    'prim', 'noth', "No Shape", "None", version = "1.0",
    comment = "Shows nothing.", apiVersion = 1,
}

// The sphere.
resource 'ICON' (200) {
    image =
        $"00000000"
        $"00000000"
        $"00000000"
        $"001FF800"
        $"007FFE00"
        $"00E00700"
        $"03C003C0"
        $"030000C0"
        $"06000060"
        $"0E000070"
        $"0C000030"
        $"18000018"
        $"18000018"
        $"18000018"
        $"18000018"
        $"18000018"
        $"18000018"
        $"18000018"
        $"18000018"
        $"18000018"
        $"18000018"
        $"0C000030"
        $"0E000070"
        $"06000060"
        $"030000C0"
        $"03C003C0"
        $"00E00700"
        $"007FFE00"
        $"001FF800"
        $"00000000"
        $"00000000"
        $"00000000"
}
// The sphere, filled (the first companion); the second is missing.
resource 'ICON' (250) {
    image =
        $"00000000"
        $"00000000"
        $"00000000"
        $"001FF800"
        $"007FFE00"
        $"00FFFF00"
        $"03FFFFC0"
        $"03FFFFC0"
        $"07FFFFE0"
        $"0FFFFFF0"
        $"0FFFFFF0"
        $"1FFFFFF8"
        $"1FFFFFF8"
        $"1FFFFFF8"
        $"1FFFFFF8"
        $"1FFFFFF8"
        $"1FFFFFF8"
        $"1FFFFFF8"
        $"1FFFFFF8"
        $"1FFFFFF8"
        $"1FFFFFF8"
        $"0FFFFFF0"
        $"0FFFFFF0"
        $"07FFFFE0"
        $"03FFFFC0"
        $"03FFFFC0"
        $"00FFFF00"
        $"007FFE00"
        $"001FF800"
        $"00000000"
        $"00000000"
        $"00000000"
}
