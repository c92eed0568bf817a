#pragma once
#include <cstdint>

#include "winsys/api/WinDef.h"

// Every cursor the program makes joins the cursor list of the screen graphics, whose
// release at quit destroys them all. Before the screen graphics are made there is no list
// and the cursor joins none.
void AddScreenCursor(HCURSOR cursor);
int32_t CountScreenCursors();
