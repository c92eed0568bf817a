#pragma once
#include "winsys/WinDef.h"

// Every cursor the program makes joins this list; the release of the screen graphics at
// quit destroys them all.
void AddScreenCursor(HCURSOR cursor);
void DestroyScreenCursors();
int32_t CountScreenCursors();
