// The hierarchy's pictures of a group: a folder, open while the group shows its children.

include "icon-types.r";

// A closed group.
resource 'SICN' (5006) {
    image =
        $"0000"
        $"0000"
        $"7C00"
        $"8200"
        $"FFFE"
        $"8002"
        $"8002"
        $"8002"
        $"8002"
        $"8002"
        $"8002"
        $"8002"
        $"FFFE"
        $"0000"
        $"0000"
        $"0000",
}

// An open group.
resource 'SICN' (5007) {
    image =
        $"0000"
        $"0000"
        $"7C00"
        $"8200"
        $"81FC"
        $"8004"
        $"9FFF"
        $"A002"
        $"C004"
        $"C004"
        $"8008"
        $"8010"
        $"FFE0"
        $"0000"
        $"0000"
        $"0000",
}
