// The hierarchy's picture of a camera.

include "icon-types.r";

resource 'SICN' (5010) {
    image =
        $"0000"
        $"0000"
        $"1C38"
        $"2244"
        $"2244"
        $"1C38"
        $"7FF0"
        $"4013"
        $"401F"
        $"401F"
        $"4013"
        $"7FF0"
        $"0000"
        $"0000"
        $"0000"
        $"0000",
}
