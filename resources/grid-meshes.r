// The hierarchy's pictures of the grid meshes: a polygon mesh's quadrilaterals and a
// patch mesh's curved patches.

include "icon-types.r";

resource 'SICN' (5011) {
    image =
        $"0000"
        $"7FFC"
        $"4444"
        $"4444"
        $"4444"
        $"7FFC"
        $"4444"
        $"4444"
        $"4444"
        $"7FFC"
        $"4444"
        $"4444"
        $"4444"
        $"7FFC"
        $"0000"
        $"0000",
}

resource 'SICN' (5012) {
    image =
        $"0000"
        $"1FF8"
        $"2104"
        $"4102"
        $"4202"
        $"4202"
        $"7FFF"
        $"4202"
        $"4202"
        $"4102"
        $"2104"
        $"1FF8"
        $"0000"
        $"0000"
        $"0000"
        $"0000",
}
