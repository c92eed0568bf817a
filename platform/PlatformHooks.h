#pragma once
#include "foundation/strings/TextSettings.h"

// Installs every hook of the Foundation that the platform layer provides: the clock, the
// system's double-byte state, the file specifications and folder iterators, the Win32 menu
// bars, the system clipboard, the tablet's pressure, the icons of menu items (the shared icon
// cache), the focus references the cooperative threads keep, the line height of text styles,
// and the system's global blocks. The platform shell calls it once at start-up.
void InstallPlatformHooks();

// The system's default language and its code page's lead-byte ranges.
DoubleByteInfo ReadSystemDoubleByteInfo();
