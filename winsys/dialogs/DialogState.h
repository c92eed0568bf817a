#pragma once
#include "winsys/api/WinDialogs.h"
#include "winsys/api/WinGDI.h"

// Internal to winsys: what the dialog manager keeps for each dialog window.
struct DialogState {
    int unitX = 0;  // dialog base units of the dialog's font
    int unitY = 0;
    HFONT font = nullptr;  // the template's font, made for the dialog
    WORD defaultId = 0;    // the default push button's ID, 0 for none
    bool modal = false;
    bool ended = false;
    INT_PTR result = 0;
    HWND disabledOwner = nullptr;  // the owner a modal dialog disabled, until it ends
    HWND lastFocus = nullptr;      // the item that gets the focus back on activation
};

// The state of a dialog window, or null for any other window.
DialogState* FindDialogState(HWND window);
// The code that the control answers for the key or character message (0 for null).
LRESULT DialogCodeOf(HWND control, const MSG* message);
// True when the window is a push button, default or not.
bool IsPushButton(HWND control);
