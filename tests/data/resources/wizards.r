// A wizard of the wizard engine's tests. Its window runs under the tests' scripted dialog
// behaviour, which ends a page with the identifier of the button pressed.

include "wizard-pages.r";

resource 'View' (9501, "Wizard") {
    root = ByName { "RWindow", RWindow {
        location = {60, 80}, size = {340, 480}, kind = 1, flagsA = 0x10, flagsB = 0x32,
        behaviors = { ByName { "TestScriptedDialog", RDialogBehavior { defaultItem = 'ok  ', cancelItem = 'cncl' } } },
        subviews = {
            ByName { "RStaticText", RStaticText {
                identifier = 'Expl', location = {8, 10}, size = {32, 460}
            } },
            ByName { "RStaticText", RStaticText {
                identifier = 'Qust', location = {44, 10}, size = {18, 460}
            } },
            ByName { "RScrollView", RScrollView {
                identifier = 'scrl', location = {70, 10}, size = {200, 444},
                verticalBar = 'vert',
                subviews = {
                    ByName { "TWizardGridView", TWizardGridView {
                        identifier = 'Grid', location = {0, 0}, size = {200, 444}
                    } },
                }
            } },
            ByName { "RScrollViewScrollBar", RScrollViewScrollBar {
                identifier = 'vert', location = {70, 454}, size = {200, 16}, axis = 0
            } },
            ByName { "RView", RView {
                identifier = 'SFrm', location = {70, 10}, size = {200, 460}, shown = 0
            } },
            ByName { "RButton", RButton {
                identifier = 'Prev', location = {300, 200}, size = {24, 80},
                titleList = 9600, titleIndex = 1
            } },
            ByName { "RButton", RButton {
                identifier = 'ok  ', location = {300, 290}, size = {24, 80},
                titleList = 9600, titleIndex = 4
            } },
            ByName { "RButton", RButton {
                identifier = 'cncl', location = {300, 380}, size = {24, 80},
                titleList = 9600, titleIndex = 2
            } },
        }
    } },
}
