#pragma once
#include <cstdint>

#include "foundation/utilities/RGB16.h"
#include "foundation/utilities/UITextStyle.h"

// The framework's user-interface settings: one process-wide record that starts with the
// defaults below and that the platform shell completes at start-up. Fields keep their
// order and widths; those named only by position belong to the code that reads them.
struct UISettings {
    // When set, a control takes the keyboard target when its template or its class asks
    // for it; when clear, only the template counts.
    uint8_t controlsTakeFocus = 0;
    // Controls, drawers, bevels and menus in the 3D look; window backgrounds in the
    // button-face colour instead of white.
    uint8_t threeDLook = 0;
    // 1: standard dialog buttons below the content; otherwise beside it.
    int32_t dialogButtonLayout = 2;
    // The first view template of the standard dialog buttons.
    int16_t standardButtonsTemplate = 510;
    int16_t defaultButtonWidth = 64;  // dialog units when the platform converts them
    int16_t defaultButtonHeight = 20;
    int16_t metric4 = 60;
    int16_t tabRowHeight = 20;
    int16_t metric6 = 80;
    int16_t metric7 = 16;
    UITextStyle textStyle;
    int16_t scrollBarWidth = 16;
    // Button face, button face, button highlight, button shadow, dark 3D shadow, 3D
    // light, selection, selected text, button shadow, grey text, button text, menu.
    // Colours 2 to 5 (counting from 1) are those that extensions may ask for.
    RGB16 colors[12] = {{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {0xFFFF, 0xFFFF, 0xFFFF}};
    int16_t valueAfterColors = 0;
    uint8_t modernShell = 0;
    // The alert asked when a changed document closes.
    int16_t saveChangesAlert = 131;
    uint8_t flag1 = 0;
    // The preferences file is named with the extension "ini" instead of the suffix " Prefs".
    uint8_t iniPreferences = 0;
    // Windows that size from a corner draw their grow box there.
    uint8_t growBox = 1;
    int16_t metric8 = 600;
    uint8_t flag4 = 0;
    uint8_t flag5 = 0;  // kept in the preferences
    // Bits 2 and 4 are read by the tab views and the drawing editor.
    uint16_t optionBits = 4;
    // Progress bars are drawn as 20 segments instead of one solid bar.
    uint8_t segmentedProgressBars = 0;
    // Progress shows at once, in the status bar window, instead of in a progress window
    // after 120 ticks.
    uint8_t progressAtOnce = 0;
    // The application opens the status bar window at start-up.
    uint8_t showStatusBar = 0;
    uint8_t flag9 = 0;  // read by the tab views
    uint8_t flag10 = 1;
    // When clear, controls with the identifier 'help' are hidden as their view tree is built.
    uint8_t showHelp = 0;
    // The running platform's four-character code; 0 until the platform fills it.
    uint32_t platformCode = 0;
    // Set by the platform whose file types come from name extensions.
    uint8_t extensionNaming = 0;
    // Bit 0 clear: the open request 20 offers the image module's file types. Bit 1: the
    // plug-in menu is 45 instead of 33.
    uint8_t layoutBits = 0;
};

UISettings& GetUISettings();
// Puts the defaults back.
void InitUISettings();
