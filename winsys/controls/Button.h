#pragma once
#include "winsys/controls/Control.h"

// Internal to winsys: the class procedure of "BUTTON": push buttons (the default one
// framed), check boxes and radio buttons (automatic ones change their own check, an
// automatic radio button unchecks the others of its group), group boxes and owner-drawn
// buttons. A press pushes the button and takes the capture; a release inside clicks it
// (BN_CLICKED), a release outside sends nothing. The space key clicks it too. With
// BS_NOTIFY it also reports taking and losing the focus.
LRESULT SystemButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
