#pragma once
#include "winsys/api/WinDef.h"

// The answers of the colour dialog, taken in order; with none left it is cancelled.
struct ColorDialogAnswer {
    bool cancel = false;
    COLORREF color = 0;
};
void QueueColorDialogAnswer(const ColorDialogAnswer& answer);

// What the program handed to the last colour dialog.
struct ColorDialogRequest {
    DWORD flags = 0;
    COLORREF initial = 0;
    COLORREF custom[16] = {};
};
const ColorDialogRequest& GetLastColorDialogRequest();
// Forgets the answers and the request (ResetWinsys does this).
void ResetColorDialog();
