#pragma once

// Showing top-level windows on an X display. When DISPLAY names a display that opens
// with a true-colour visual of 24 or 32 bits, each shown top-level window becomes an X
// window showing its surface, and the user's input there reaches winsys; otherwise
// winsys stays headless. Answers whether the display is in use. Windows made before the
// call stay off the display.
bool UseX11DisplayIfAvailable();
// Closes the display again, if one is in use; winsys is headless afterwards.
void UseHeadlessDisplay();
