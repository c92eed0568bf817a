// Scroll view templates of the scroll views' tests.

include "../../../resources/types.r";

// A window with a scroll view that names its two bars and keeps the content size of its
// template, a grey one without bars whose content is its subview, under a top line, and
// one in a sunken frame without its top edge.
resource 'View' (510) {
    root = ByName { "RWindow", RWindow {
        location = {40, 60}, size = {240, 320}, kind = 8, flagsA = 0xD6, flagsB = 0x02,
        titleList = -1,
        subviews = {
            ByName { "RScrollViewScrollBar", RScrollViewScrollBar {
                identifier = 'VBAR', location = {0, 0}, size = {10, 10}, axis = 0
            } },
            ByName { "RScrollViewScrollBar", RScrollViewScrollBar {
                identifier = 'HBAR', location = {0, 0}, size = {10, 10}, axis = 1
            } },
            ByCode { 'scrl', RScrollView {
                identifier = 'SCRL', location = {10, 20}, size = {100, 150},
                verticalBar = 'VBAR', horizontalBar = 'HBAR', contentSize = {300, 1000},
                scrollUnit = {10, 20}, snapVertical = 1,
                barInsetTop = 5, barInsetLeft = 0, barInsetBottom = -5, barInsetRight = 3
            } },
            ByName { "RScrollViewGray", RScrollViewGray {
                identifier = 'GRAY', location = {130, 20}, size = {60, 60},
                contentSize = {5, 5}, templateValue = 2,
                subviews = {
                    ByName { "RView", RView { location = {10, 20}, size = {100, 30} } },
                }
            } },
            ByCode { 'scrl', RScrollView {
                identifier = 'SUNK', location = {200, 20}, size = {30, 60}, templateValue = 5
            } },
        }
    } },
}
