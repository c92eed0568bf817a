/*
 * Supplies the table of the dialog manager's window classes, built on the first call and returned
 * by reference from then on.
 */
#include "winsys/dialogs/DialogClasses.h"

#include "winsys/api/WinDialogs.h"

const std::vector<SystemClassDescription>& DialogSystemClasses() {
    static const std::vector<SystemClassDescription> kClasses = {
        {"#32770", 0x8002, DefDlgProcA, DLGWINDOWEXTRA, COLOR_BTNFACE},
        {TRACKBAR_CLASSA, 0, TrackbarProc, 0, COLOR_BTNFACE},
        {UPDOWN_CLASSA, 0, UpDownProc, 0, COLOR_BTNFACE},
    };
    return kClasses;
}
