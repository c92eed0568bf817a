#pragma once
#include <cstdint>
#include <vector>

#include "winsys/api/WinGDI.h"
#include "winsys/control/WindowHost.h"

// The screen's colour mode, a winsys setting. At 32 bits per pixel the screen shows any
// colour. At 8 bits it is a palette display: 256 system palette entries, of which the
// first and last ten hold the fixed static colours and the 236 between are filled by
// realizing logical palettes. At 4 bits it shows the 16 fixed colours. Window surfaces
// stay 32-bit in every mode; in the two lower modes drawing stores only colours the
// system palette holds. Changing the mode resets the system palette; pixels already
// drawn are kept as they are.
void SetScreenMode(int bitsPerPixel);
int ScreenBitsPerPixel();
bool ScreenUsesPalette();      // 8-bit mode: palette display
bool ScreenHasSystemColors();  // 8- or 4-bit mode: drawing snaps to system colours

// The whole screen as a surface, for DCs of no window. 1024 x 768 by default.
WindowSurface* ScreenSurface();
void SetScreenSize(int32_t width, int32_t height);

// The system palette: 256 entries in 8-bit mode, 16 in 4-bit mode, none otherwise.
const std::vector<PALETTEENTRY>& SystemPaletteEntries();
COLORREF SystemPaletteColor(uint32_t index);
// Nearest system entry; staticOnly restricts the search to the fixed colours.
uint32_t NearestSystemIndex(COLORREF color, bool staticOnly);
// The first system entry holding exactly this 0x00RRGGBB colour, else the nearest.
uint32_t SystemIndexOfStoredColor(uint32_t rgb);
// Puts the logical palette's colours into the system palette and answers, per logical
// entry, its system index. A foreground realization takes over all non-static entries;
// a background one only uses entries that are still free.
std::vector<uint8_t> RealizeInSystemPalette(const std::vector<PALETTEENTRY>& logical,
                                            bool background);
// The 20 static colours (the default palette).
const std::vector<PALETTEENTRY>& StaticColors();
