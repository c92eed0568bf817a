#pragma once
#include <cstdint>

#include "foundation/utilities/RGB16.h"
#include "winsys/WinGDI.h"

class ROffscreenBitmap;

// What the Win32 port asks of the screen palette, of the offscreen bitmaps and of the
// toolbox, which install their implementation as the platform starts. Until then the
// defaults answer as a true-colour screen would: no palette, no dither brushes, no
// offscreen device forms, view templates in pixels, dialog base units of 8 x 16, and
// the version the system reports.
class RWinPortServices {
public:
    virtual ~RWinPortServices() = default;

    // Whether the program's palette is in force on the screen.
    virtual bool IsScreenPaletteActive() { return false; }
    // The context of the whole screen, held until it is refreshed.
    virtual HDC GetScreenDC();
    // A new screen context with the palette selected and realised; the old one is
    // released.
    virtual HDC RefreshScreenDC();
    // An 8 x 8 brush mixing the two colours at the level (0 to 4); null without a palette.
    virtual HBRUSH MakeDitherBrush(int32_t, const RGB16&, const RGB16&) { return nullptr; }
    // An 8 x 8 pattern of the level drawn in the context's text and background colours;
    // null without a palette.
    virtual HBRUSH MakePatternBrush(int32_t) { return nullptr; }
    // Makes the bitmap's device form for the screen context and answers the memory
    // context that draws into it; null when it has none.
    virtual HDC MakeOffscreenDeviceForm(ROffscreenBitmap*, HDC) { return nullptr; }
    // Major x 100 + minor.
    virtual int32_t GetWindowsVersion();
    // 2 is Windows NT.
    virtual uint32_t GetPlatformId();
    // Whether sizes in view templates, font sizes included, are dialog units.
    virtual bool UsesDialogUnits() { return false; }
    virtual void ScaleFromDialogUnits(int32_t*, int32_t*) {}
    virtual void GetDialogBaseUnits(int32_t* width, int32_t* height);

private:
    HDC screenDC_ = nullptr;
};

RWinPortServices& GetWinPortServices();
// Null puts the defaults back.
void SetWinPortServices(RWinPortServices* services);
