#pragma once
#include "foundation/utilities/RGB16.h"
#include "winsys/api/WinGDI.h"

// Only the high byte of each component reaches the device; a colour read back from the
// device has the form 0xNN00 in each component.
inline COLORREF ColorToCOLORREF(const RGB16& color) {
    return RGB(static_cast<BYTE>(color.red >> 8), static_cast<BYTE>(color.green >> 8),
               static_cast<BYTE>(color.blue >> 8));
}

inline COLORREF ColorToCOLORREF(uint16_t red, uint16_t green, uint16_t blue) {
    return ColorToCOLORREF(RGB16{red, green, blue});
}

inline RGB16 ColorFromCOLORREF(COLORREF color) {
    return {static_cast<uint16_t>(GetRValue(color) << 8),
            static_cast<uint16_t>(GetGValue(color) << 8),
            static_cast<uint16_t>(GetBValue(color) << 8)};
}

// The palette-relative form: on palette screens the nearest colour of the selected
// palette, elsewhere the colour itself.
inline COLORREF ColorToPaletteRGB(const RGB16& color) {
    return 0x02000000u | ColorToCOLORREF(color);
}
