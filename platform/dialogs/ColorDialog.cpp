/*
 * Runs the system colour dialog on three 16-bit components, narrowed to 8 bits going in and
 * widened coming out; a false result leaves them untouched.
 */
#include "platform/dialogs/ColorDialog.h"

#include "platform/dialogs/CenterWindow.h"
#include "platform/dialogs/SystemDialogFlag.h"
#include "winsys/api/Windows.h"

namespace {

constexpr int kCustomColors = 16;

BYTE HighByte(uint16_t component) {
    return static_cast<BYTE>(component >> 8);
}

uint16_t Component(BYTE value) {
    // The low byte becomes zero: 0x12FF goes into the dialog as 0x12 and, if kept, comes back as
    // 0x1200.
    return static_cast<uint16_t>(value * 256);
}

// The hook centres the dialog on the screen.
UINT_PTR CentringHook(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG) return 0;
    CenterWindowOnScreen(dialog);
    return TRUE;
}

}  // namespace

bool ChooseColorDialog(uint16_t* red, uint16_t* green, uint16_t* blue, HWND owner) {
    COLORREF custom[kCustomColors];
    // Blue runs from 0 to 240 in steps of 16.
    for (int i = 0; i < kCustomColors; ++i) custom[i] = RGB(0, 0, static_cast<BYTE>(16 * i));
    CHOOSECOLORA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.rgbResult = RGB(HighByte(*red), HighByte(*green), HighByte(*blue));
    dialog.lpCustColors = custom;
    // Without CC_RGBINIT the starting colour is ignored, and without CC_ENABLEHOOK the hook is.
    dialog.Flags = CC_RGBINIT | CC_ENABLEHOOK;
    dialog.lpfnHook = CentringHook;
    SystemDialogScope inDialog;
    if (!ChooseColorA(&dialog)) return false;
    *red = Component(GetRValue(dialog.rgbResult));
    *green = Component(GetGValue(dialog.rgbResult));
    *blue = Component(GetBValue(dialog.rgbResult));
    return true;
}
