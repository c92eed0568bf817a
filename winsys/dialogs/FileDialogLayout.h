#pragma once
#include "winsys/api/WinUser.h"

// Internal to winsys: the controls a file dialog's frame shows around the program's own
// child dialog: "Look in" (cmb2, its label stc4) with the up-one-level button, the folder's
// list (lst1), "File name" (edt1, stc3), "Files of type" (cmb1, stc2), Open or Save (IDOK)
// and Cancel. A child dialog's stc32 control marks where they go; the child's controls
// right of it or below it move over when they need more room. Without stc32 the child
// lies below them.
constexpr int stc4 = 0x0443;
constexpr int kUpButton = 0x04A0;

// Adds the controls to the frame (with the child, when there is one) and sizes the frame
// to hold them, keeping its centre; the focus goes to the name field.
void LayOutFileDialog(HWND frame, HWND child, bool save, bool multiple);
