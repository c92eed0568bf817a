// The clipboard window: its scroller shows what is on the clipboard, and the empty view
// stands for nothing on it.

include "types.r";

resource 'STR#' (200, "Clipboard window") {
    /* 1 */ "Clipboard",
}

resource 'View' (200) {
    root = ByName { "RClipboardWindowView", RWindow {
        location = {60, 80}, size = {200, 320}, kind = 8, flagsA = 0xD6, flagsB = 0x82,
        titleList = 200, titleIndex = 1,
        subviews = {
            ByName { "RScrollView", RScrollView {
                identifier = 'SCLR', location = {0, 0}, size = {200, 320},
                vDeterminer = 0, hDeterminer = 0,
                subviews = {
                    ByName { "RView", RView {
                        identifier = 'CLIP', location = {0, 0}, size = {200, 320}
                    } },
                }
            } },
        }
    } },
}
