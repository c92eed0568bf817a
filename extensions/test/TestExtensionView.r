// The view of the C test extension's component (its view ID 128): a control for each
// parameter that a user edits there, each identified by the parameter's tag.

include "../../resources/types.r";
include "../../resources/slider-types.r";

resource 'View' (128) {
    root = ByName { "TComponentView", RView {
        identifier = 'CVEW', location = {0, 0}, size = {160, 320},
        subviews = {
            ByCode { 'chkb', RCheckBox {
                identifier = 'flag', location = {8, 8}, size = {16, 120}, hitEvent = 4
            } },
            ByCode { 'nmbr', REditNumber {
                identifier = 'lng ', location = {30, 8}, size = {22, 80}, wantsTarget = 1,
                templateValue = 1, minimum = 0, maximum = 100
            } },
            ByName { "TFixedNumberText", TFixedNumberText {
                identifier = 'fix ', location = {30, 96}, size = {22, 80}, wantsTarget = 1,
                templateValue = 1
            } },
            ByName { "TSlider", TSlider {
                identifier = 'shr ', location = {60, 8}, size = {20, 168},
                minimum = -5, maximum = 5
            } },
            ByCode { 'edit', REditText {
                identifier = 'titl', location = {88, 8}, size = {22, 168}, wantsTarget = 1
            } },
            ByName { "TColorButton", RControl {
                identifier = 'colr', location = {118, 8}, size = {20, 40}, hitEvent = 27
            } },
            ByCode { 'butn', RButton {
                identifier = 'EDTB', location = {116, 56}, size = {22, 112}, hitEvent = 2600,
                titleList = 128, titleIndex = 1
            } },
            ByName { "TDirectionSphereView", RView {
                identifier = 'dir ', location = {8, 190}, size = {144, 120},
                subviews = {
                    ByCode { 'clus', RGroupView {
                        identifier = 'SPCH', location = {122, 0}, size = {22, 120},
                        hitEvent = 5, titleList = -1,
                        subviews = {
                            ByCode { 'radb', RRadio {
                                identifier = 'FRNT', location = {2, 4}, size = {20, 56},
                                hitEvent = 12, state = 1, titleList = 2630, titleIndex = 1
                            } },
                            ByCode { 'radb', RRadio {
                                identifier = 'BACK', location = {2, 62}, size = {20, 56},
                                hitEvent = 12, titleList = 2630, titleIndex = 2
                            } },
                        }
                    } },
                }
            } },
        }
    } },
}

// The view of the plain component (its record's resource ID, 129): it has no parameters
// to show, only its name.
resource 'STR#' (128, "Test views") {
    /* 1 */ "Edit...",
    /* 2 */ "Plain Component",
}
resource 'View' (129) {
    root = ByName { "TComponentView", RView {
        identifier = 'CVEW', location = {0, 0}, size = {40, 200},
        subviews = {
            ByCode { 'stat', RStaticText {
                identifier = 'NOTE', location = {8, 8}, size = {16, 180}, textList = 128,
                textIndex = 2
            } },
        }
    } },
}
