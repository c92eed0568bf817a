// Program-drawn button templates of the buttons' tests.

include "../../../resources/types.r";

resource 'STR#' (530) {
    "&Apply",
    "&Name",
}

resource 'CMNU' (530) {
    menuID = 530,
    title = "Choices",
    items = {
        { "Red", command = 1 },
        { "Green", command = 2 },
    },
}

// Two-ring and one-ring buttons with titles, one without a title, one whose icon moves its
// title and whose text gives its shortcut, and a hidden pop-up over the lower corner.
resource 'View' (530) {
    root = ByName { "RWindow", RWindow {
        location = {40, 60}, size = {160, 240}, kind = 1, flagsA = 0x10, flagsB = 0x00,
        titleList = -1,
        subviews = {
            ByName { "TNonPlatformButton", TNonPlatformButton {
                identifier = 'TWO ', location = {10, 10}, size = {24, 90}, hitEvent = 3,
                titleList = 530, titleIndex = 1
            } },
            ByName { "TNonPlatformButton", TNonPlatformButton {
                identifier = 'ONE ', location = {10, 120}, size = {24, 90}, hitEvent = 3,
                titleList = 530, titleIndex = 1, templateValue = 1
            } },
            ByName { "TNonPlatformButton", TNonPlatformButton {
                identifier = 'BARE', location = {50, 10}, size = {24, 40}, hitEvent = 3
            } },
            ByName { "TNonPlatformButton", TNonPlatformButton {
                identifier = 'ICON', location = {50, 60}, size = {24, 120}, hitEvent = 3,
                subviews = {
                    ByName { "RView", RView { identifier = 'icon', location = {4, 4}, size = {16, 16} } },
                    ByName { "RStaticText", RStaticText {
                        identifier = 'TEXT', location = {4, 30}, size = {16, 60},
                        textList = 530, textIndex = 2
                    } },
                }
            } },
            ByName { "RHiddenPopupView", RView {
                identifier = 'POP ', location = {100, 10}, size = {40, 100}, templateValue = 530
            } },
        }
    } },
}
