#pragma once
#include <cstdint>

#include "winsys/api/WinBase.h"

// Whether the version that the screen graphics read at start-up (gWindowsVersion) is 4.00
// or later, the newer shell look. Before start-up the version is 0.
bool IsWindowsVersion4OrLater();

// The 3D-control library gives controls and dialogs their 3D look on Windows versions
// before 4.00; later versions draw it themselves and the library is never loaded.

// Whether the 3D look of the settings is on on a version before 4.00; with needLoaded,
// also only while the library is loaded.
bool UsesCtl3D(bool needLoaded);
// Loads the library and registers the program with it; nothing on 4.00 and later, or when
// the library is absent or refuses the program.
void InitCtl3D();
// Unregisters the program from a loaded library, then frees it; called at quit.
void EndCtl3D();
// Frees the library when loaded.
void FreeCtl3D();

// The library's entries, null while it is not loaded. Those bound by ordinal are found by
// their ordinal: 12, 13, 16, 24, 6, 21, 22, 3 or 25 (null for any other).
struct Ctl3DNamedEntries {
    FARPROC buttonWindowProc;  // "BtnWndProc3d"
    FARPROC comboWindowProc;   // "ComboWndProc3d"
    FARPROC subclassDialog;    // "Ctl3dSubclassDlg"
    FARPROC controlColor;      // "Ctl3dCtlColorEx"
};
const Ctl3DNamedEntries& GetCtl3DNamedEntries();
FARPROC GetCtl3DOrdinalEntry(int ordinal);
HMODULE GetCtl3DLibrary();
