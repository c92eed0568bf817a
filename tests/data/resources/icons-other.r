// A second file whose icon 128 is another icon than the first file's.

include "../../../resources/icon-types.r";

resource 'SICN' (128) {
    image =
        $"0000"
        $"0000"
        $"0000"
        $"0000"
        $"07E0"
        $"0FF0"
        $"0FF0"
        $"0FF0"
        $"0FF0"
        $"0FF0"
        $"0FF0"
        $"07E0"
        $"0000"
        $"0000"
        $"0000"
        $"0000",
}
