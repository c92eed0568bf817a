#pragma once
#include <cstdint>

#include "foundation/containers/PointerList.h"
#include "foundation/objects/RObject.h"
#include "foundation/utilities/RGB16.h"
#include "platform/palette/DitherPatterns.h"
#include "winsys/api/WinGDI.h"

// The program's one screen palette. On a palette screen with room for the cube it is the
// standard palette of 246 entries (the 20 system colours, the 6 x 6 x 6 cube, ten greys);
// on a 16-colour screen the 16 system colours, with gPaletteIndexMap sending each
// standard index to the nearest of them; elsewhere there is none and colours are drawn as
// plain RGB. Other code reads the public fields directly. Main thread only.
class ScreenPalette : public RObject {
public:
    // Raises when the palette record cannot be allocated.
    ScreenPalette();
    ~ScreenPalette() override;
    ScreenPalette(const ScreenPalette&) = delete;
    ScreenPalette& operator=(const ScreenPalette&) = delete;

    // Gets a new whole-screen context with the palette realised in it.
    void RefreshScreenDC();
    // Frees the palette and gives the screen context back.
    void Release();
    // An 8 x 8 24-bit pattern brush: colour b where the level's pattern is set, else a.
    // Levels outside 0..4 are taken as the nearest one.
    HBRUSH MakeDitherBrush(int16_t level, const RGB16& a, const RGB16& b);
    // An 8 x 8 monochrome pattern brush of the level: 0 bits draw in the text colour,
    // 1 bits in the background colour.
    HBRUSH MakePatternBrush(int16_t level);

    int32_t active = 0;
    LOGPALETTE* paletteRecord = nullptr;
    HPALETTE palette = nullptr;
    HDC screenDC = nullptr;
    int16_t redLevels = 0;
    int16_t greenLevels = 0;
    int16_t blueLevels = 0;
    int16_t redStep = 0;
    int16_t greenStep = 0;
    int16_t blueStep = 0;
    int32_t freeEntries = 0;
    uint16_t patterns[kDitherLevels][8] = {};
    uint8_t expandedPatterns[kDitherLevels][64] = {};

private:
    void MakeStandardPalette();
    void MakeSixteenColorPalette();
    void CreateAndRealize(LOGPALETTE* record);
};

inline constexpr int kStandardPaletteSize = 246;

extern ScreenPalette* gScreenPalette;
// Standard palette index to device index.
extern uint8_t gPaletteIndexMap[256];
// The system entry (0..19) that holds the button-face colour; -1 when none does.
extern int16_t gButtonFaceIndex;

// Read once at start-up: major x 100 + minor, and the platform (2 for NT).
struct WindowsVersionRecord {
    int16_t version = 0;
    int32_t platformId = 0;
};
extern WindowsVersionRecord gWindowsVersion;
// Cursors made from resources, destroyed at quit; null before start-up.
extern PointerList* gCursorCache;

// Whether the program's palette is in force on the screen.
bool IsScreenPaletteActive();
// The screen context of the palette; before start-up, or when the palette could not be
// made, a whole-screen context kept for the program's life.
HDC ScreenPaletteDC();
// Selects the palette into the context and realises it, when it is in force.
void SelectScreenPalette(HDC dc, bool background);

// Start-up, before any window exists: the screen palette, the cursor cache, the version.
void InitScreenGraphics();
// Quit: frees the palette and every cached cursor.
void FreeScreenGraphics();
// For the palette messages of top-level windows: realises the palette in the window and
// repaints it, unless the window itself caused the change. Answers 0.
LRESULT RealizeScreenPaletteInWindow(HWND window, UINT message, WPARAM wparam);
