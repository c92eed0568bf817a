// The control that edits a direction parameter: the sphere above, the hemisphere radios
// below. Component views include it, or copy it under the parameter's tag.
include "types.r";
include "dialog-types.r";

resource 'STR#' (2630, "Direction sphere") {
    /* 1 */ "&Front",
    /* 2 */ "&Back",
}

resource 'View' (2630, "Direction sphere") {
    root = ByName { "TDirectionSphereView", RView {
        identifier = 'dire', location = {0, 0}, size = {144, 120},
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
