#pragma once
#include <vector>

#include "winsys/api/WinUser.h"

// Internal to winsys: a message box shown as a window on the display, the text above a row
// of buttons; answers the button pressed, or the fallback when the box ends otherwise
// (Escape, no input that can arrive).
int RunMessageBoxWindow(HWND owner, const char* text, const char* caption,
                        const std::vector<int>& buttons, int defaultButton, int fallback);
