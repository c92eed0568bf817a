// The tab rows that tab views build into themselves: a strip 'TABS' of tab buttons that
// scrolls sideways, with its two arrows 'LEFT' and 'RGHT' (552: both at the right end; 553,
// the styled row: one at each end; 554: no arrows). The rows take the tab view's width;
// the strip keeps its distance to the arrows and the arrows keep to the right edge.

include "types.r";
include "icon-types.r";
include "dialog-types.r";

// The arrows' small icons, pointing left and right.
resource 'SICN' (552, "Tab row left arrow") {
    image = $"0000 0040 00C0 01C0 03C0 07C0 0FC0 1FC0"
            $"1FC0 0FC0 07C0 03C0 01C0 00C0 0040 0000",
}

resource 'SICN' (553, "Tab row right arrow") {
    image = $"0000 0200 0300 0380 03C0 03E0 03F0 03F8"
            $"03F8 03F0 03E0 03C0 0380 0300 0200 0000",
}

resource 'View' (552) {
    root = ByName { "RView", RView {
        identifier = 'ROW ', location = {0, 0}, size = {26, 400}, vDeterminer = 5,
        hDeterminer = 0,
        subviews = {
            ByCode { 'scrl', RScrollView {
                identifier = 'TABS', location = {0, 0}, size = {26, 362}, vDeterminer = 5,
                hDeterminer = 1, scrollUnit = {1, 1}
            } },
            ByName { "TRightView", RView {
                identifier = 'ARRW', location = {0, 362}, size = {26, 38}, vDeterminer = 5,
                hDeterminer = 5,
                subviews = {
                    ByName { "RIcon", RIcon {
                        identifier = 'LEFT', location = {5, 2}, size = {16, 16}, vDeterminer = 5,
                        hDeterminer = 5, hitEvent = 7, iconID = 552
                    } },
                    ByName { "RIcon", RIcon {
                        identifier = 'RGHT', location = {5, 20}, size = {16, 16}, vDeterminer = 5,
                        hDeterminer = 5, hitEvent = 7, iconID = 553
                    } },
                }
            } },
        }
    } },
}

resource 'View' (553) {
    root = ByName { "RView", RView {
        identifier = 'ROW ', location = {0, 0}, size = {26, 400}, vDeterminer = 5,
        hDeterminer = 0,
        subviews = {
            ByName { "RIcon", RIcon {
                identifier = 'LEFT', location = {5, 1}, size = {16, 16}, vDeterminer = 5,
                hDeterminer = 5, hitEvent = 7, iconID = 552
            } },
            ByCode { 'scrl', RScrollView {
                identifier = 'TABS', location = {0, 20}, size = {26, 360}, vDeterminer = 5,
                hDeterminer = 1, scrollUnit = {1, 1}
            } },
            ByName { "TRightView", RView {
                identifier = 'ARRW', location = {0, 382}, size = {26, 18}, vDeterminer = 5,
                hDeterminer = 5,
                subviews = {
                    ByName { "RIcon", RIcon {
                        identifier = 'RGHT', location = {5, 1}, size = {16, 16}, vDeterminer = 5,
                        hDeterminer = 5, hitEvent = 7, iconID = 553
                    } },
                }
            } },
        }
    } },
}

resource 'View' (554) {
    root = ByName { "RView", RView {
        identifier = 'ROW ', location = {0, 0}, size = {26, 400}, vDeterminer = 5,
        hDeterminer = 0,
        subviews = {
            ByCode { 'scrl', RScrollView {
                identifier = 'TABS', location = {0, 0}, size = {26, 400}, vDeterminer = 5,
                hDeterminer = 0, scrollUnit = {1, 1}
            } },
        }
    } },
}
