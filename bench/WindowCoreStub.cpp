// The benchmarks draw into memory DCs only; until the window core is linked in, these
// answer that no window has a surface.

#include "winsys/WindowHost.h"
#include "winsys/gdi/WindowDC.h"

WindowSurface* GetWindowSurface(HWND) {
    return nullptr;
}

bool GetWindowSurfaceArea(HWND, bool, RECT*) {
    return false;
}
