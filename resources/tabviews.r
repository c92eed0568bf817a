// The tab rows that tab views build into themselves: a strip 'TABS' of tab buttons that
// scrolls sideways, with its two arrows 'LEFT' and 'RGHT' (552: both at the right end; 553,
// the styled row: one at each end; 554: no arrows). The rows take the tab view's width;
// the strip keeps its distance to the arrows and the arrows keep to the right edge.

include "types.r";

resource 'STR#' (552, "Tab row arrows") {
    "<",
    ">",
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
                    ByName { "TNonPlatformButton", TNonPlatformButton {
                        identifier = 'LEFT', location = {4, 1}, size = {18, 18}, vDeterminer = 5,
                        hDeterminer = 5, hitEvent = 7, templateValue = 1,
                        titleList = 552, titleIndex = 1
                    } },
                    ByName { "TNonPlatformButton", TNonPlatformButton {
                        identifier = 'RGHT', location = {4, 19}, size = {18, 18}, vDeterminer = 5,
                        hDeterminer = 5, hitEvent = 7, templateValue = 1,
                        titleList = 552, titleIndex = 2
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
            ByName { "TNonPlatformButton", TNonPlatformButton {
                identifier = 'LEFT', location = {4, 0}, size = {18, 18}, vDeterminer = 5,
                hDeterminer = 5, hitEvent = 7, templateValue = 1, titleList = 552, titleIndex = 1
            } },
            ByCode { 'scrl', RScrollView {
                identifier = 'TABS', location = {0, 20}, size = {26, 360}, vDeterminer = 5,
                hDeterminer = 1, scrollUnit = {1, 1}
            } },
            ByName { "TRightView", RView {
                identifier = 'ARRW', location = {0, 382}, size = {26, 18}, vDeterminer = 5,
                hDeterminer = 5,
                subviews = {
                    ByName { "TNonPlatformButton", TNonPlatformButton {
                        identifier = 'RGHT', location = {4, 0}, size = {18, 18}, vDeterminer = 5,
                        hDeterminer = 5, hitEvent = 7, templateValue = 1,
                        titleList = 552, titleIndex = 2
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
