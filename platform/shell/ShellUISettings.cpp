/*
 * Fills the user-interface settings from fixed values, the system colors and the Windows version.
 * FillUISettings writes the button and scroll-bar sizes first, rescales them when the application
 * works in dialog units, and then has FillColors add the twelve colors.
 */
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/utilities/UISettings.h"
#include "platform/ports/WinColors.h"
#include "platform/shell/RWinPlatformShell.h"
#include "platform/toolbox/Ctl3D.h"
#include "platform/toolbox/DialogUnits.h"
#include "winsys/api/WinUser.h"

namespace {

constexpr uint32_t kWin32PlatformCode = 0x57494E72;  // 'WINr'

void FillColors(UISettings& settings, bool modern) {
    // The position here is the index in settings.colors; slots 0 and 1 both take the button face.
    const int systemColors[12] = {
        COLOR_BTNFACE,    COLOR_BTNFACE,  COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW,
        COLOR_3DDKSHADOW, COLOR_3DLIGHT,  COLOR_HIGHLIGHT,    COLOR_HIGHLIGHTTEXT,
        COLOR_BTNSHADOW,  COLOR_GRAYTEXT, COLOR_BTNTEXT,      COLOR_MENU,
    };
    for (int i = 0; i < 12; ++i)
        settings.colors[i] = ColorFromCOLORREF(GetSysColor(systemColors[i]));
    // The dark shadow and light 3D colors arrived with version 4.00, so before it slots 4 and 5
    // get black and the button face.
    if (!modern) {
        settings.colors[4] = RGB16{0, 0, 0};
        settings.colors[5] = ColorFromCOLORREF(GetSysColor(COLOR_BTNFACE));
    }
}

}  // namespace

bool RWinPlatformShell::FillUISettings(UISettings& settings) {
    bool modern = IsWindowsVersion4OrLater();
    settings.controlsTakeFocus = 1;
    settings.threeDLook = 1;
    settings.dialogButtonLayout = 1;
    settings.standardButtonsTemplate = 510;
    settings.defaultButtonWidth = 80;
    settings.defaultButtonHeight = 23;
    settings.metric4 = 60;
    settings.tabRowHeight = 26;
    settings.metric6 = 80;
    settings.metric7 = 20;
    settings.textStyle = UITextStyle{};
    settings.scrollBarWidth = 16;
    if (GetFoundationHooks().menus.usesDialogUnits()) {
        // The 80 by 23 set above counts as dialog units here, so the base sizes must be assigned
        // before this step.
        int32_t width = settings.defaultButtonWidth;
        int32_t height = settings.defaultButtonHeight;
        ScaleFromDialogUnits(&width, &height);
        settings.defaultButtonWidth = static_cast<int16_t>(width);
        settings.defaultButtonHeight = static_cast<int16_t>(height);
        // The scroll bar's width goes in as a height, so it follows the vertical scale; the zero
        // width is discarded.
        int32_t unused = 0;
        int32_t scrollBar = settings.scrollBarWidth;
        ScaleFromDialogUnits(&unused, &scrollBar);
        settings.scrollBarWidth = static_cast<int16_t>(scrollBar);
    }
    FillColors(settings, modern);
    settings.valueAfterColors = 3;
    settings.modernShell = modern ? 1 : 0;
    settings.saveChangesAlert = 231;
    settings.flag1 = 1;
    settings.iniPreferences = 1;
    settings.growBox = 1;
    settings.metric8 = 610;
    settings.flag4 = 1;
    settings.flag5 = 1;
    settings.segmentedProgressBars = 1;
    settings.progressAtOnce = 1;
    settings.showStatusBar = 1;
    settings.flag10 = modern ? 1 : 0;
    settings.showHelp = 1;
    settings.platformCode = kWin32PlatformCode;
    settings.extensionNaming = 1;
    // False tells of a version before 4.00, not of a failure; the record is filled either way.
    return modern;
}
