#pragma once
#include "winsys/WinDef.h"

class RGDPort;

// Bitmaps draw into a port through the port's current device context. The graphics port
// of the window system installs how that context is found; until it does, and for a
// null port, there is none.
using PortContextGetter = HDC (*)(RGDPort* port);
void InstallPortContextGetter(PortContextGetter getter);
HDC GetPortContext(RGDPort* port);
