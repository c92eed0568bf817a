// Frame rates of the frame-rate pop-up's tests: a pop-up over four rates, one over a list
// that ends inside its second item, one whose list is missing and one over the program's
// own rates. The lists are written byte for byte, so that one can be cut short.

include "../../../resources/types.r";
include "../../../resources/dialog-types.r";

// "10 fps" 10, "15 fps" 15, "24 fps" 24, "30 fps" 30.
resource 'Xs2n' (700, "Four rates")
    $"0004"
    $"0631 3020 6670 7300 0000 0A"
    $"0631 3520 6670 7300 0000 0F"
    $"0632 3420 6670 7300 0000 18"
    $"0633 3020 6670 7300 0000 1E"

// A count of 2 and one whole item, then a text without its rate.
resource 'Xs2n' (701, "Cut short") $"0002 0331 3020 0000 000A 0331 3520"

resource 'View' (700, "Rate pop-up") {
    root = ByName { "RView", RView {
        identifier = 'ROOT', location = {0, 0}, size = {40, 200},
        subviews = {
            ByName { "TFrameRatePopup", RPopupView {
                identifier = 'RATE', location = {10, 10}, size = {22, 150},
                hitEvent = 11, menuID = 700
            } },
        }
    } },
}

resource 'View' (701, "Cut-short pop-up") {
    root = ByName { "TFrameRatePopup", RPopupView {
        identifier = 'RATE', location = {10, 10}, size = {22, 150}, hitEvent = 11, menuID = 701
    } },
}

resource 'View' (702, "Pop-up without rates") {
    root = ByName { "TFrameRatePopup", RPopupView {
        identifier = 'RATE', location = {10, 10}, size = {22, 150}, hitEvent = 11, menuID = 702
    } },
}

resource 'View' (703, "The program's rates") {
    root = ByName { "TFrameRatePopup", RPopupView {
        identifier = 'RATE', location = {10, 10}, size = {22, 150}, hitEvent = 11, menuID = 6011
    } },
}
