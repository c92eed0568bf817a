#pragma once
#include "winsys/controls/Control.h"

// Internal to winsys: the class procedure of "STATIC": text (left, centred, right,
// wrapped by words unless simple), an icon (named by the window text at creation or set
// with STM_SETICON), filled rectangles, frames and etched lines. Only SS_NOTIFY statics
// take the mouse.
LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
