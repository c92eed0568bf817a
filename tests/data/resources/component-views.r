// A component view with one control of each kind that shows parameters, in a window.

include "../../../resources/types.r";
include "../../../resources/slider-types.r";

resource 'View' (3000) {
    root = ByName { "RWindow", RWindow {
        location = {40, 40}, size = {300, 300}, kind = 1, flagsA = 0x10,
        subviews = {
            ByName { "TComponentView", RView {
                identifier = 'CVEW', location = {0, 0}, size = {300, 300},
                subviews = {
                    ByName { "TColorButton", RControl {
                        identifier = 'ColB', location = {4, 4}, size = {20, 40}
                    } },
                    ByCode { 'chkb', RCheckBox {
                        identifier = 'chkb', location = {30, 4}, size = {16, 80}, hitEvent = 4
                    } },
                    ByCode { 'clus', RGroupView {
                        identifier = 'clus', location = {50, 4}, size = {24, 120}, hitEvent = 5,
                        subviews = {
                            ByCode { 'radb', RRadio {
                                identifier = 'rad1', location = {2, 2}, size = {20, 56},
                                hitEvent = 12, state = 1
                            } },
                            ByCode { 'radb', RRadio {
                                identifier = 'rad2', location = {2, 60}, size = {20, 56},
                                hitEvent = 12
                            } },
                        }
                    } },
                    ByCode { 'edit', REditText {
                        identifier = 'edit', location = {80, 4}, size = {22, 200}
                    } },
                    ByCode { 'nmbr', REditNumber {
                        identifier = 'nmbr', location = {106, 4}, size = {22, 80},
                        minimum = -1000, maximum = 1000
                    } },
                    ByName { "TFixedNumberText", TFixedNumberText {
                        identifier = 'fixn', location = {132, 4}, size = {22, 80},
                        minimum = -2.0, maximum = 2.0
                    } },
                    ByName { "TSlider", TSlider {
                        identifier = 'sldr', location = {158, 4}, size = {20, 200},
                        minimum = -100000, maximum = 0x7FFFFFFF
                    } },
                    ByCode { 'stat', RStaticText {
                        identifier = 'stat', location = {182, 4}, size = {16, 200}
                    } },
                    ByCode { 'butn', RButton {
                        identifier = 'butn', location = {202, 4}, size = {24, 74}, hitEvent = 34
                    } },
                }
            } },
        }
    } },
}

// A component's own view, for the parameter dialog.
resource 'View' (3001) {
    root = ByName { "TComponentView", RView {
        identifier = 'CVEW', location = {0, 0}, size = {60, 300},
        subviews = {
            ByCode { 'chkb', RCheckBox {
                identifier = 'chkb', location = {8, 8}, size = {16, 80}, hitEvent = 4
            } },
        }
    } },
}
