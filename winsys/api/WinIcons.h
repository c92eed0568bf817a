#pragma once
// Icons: the system's standard ones, icons made from a mask and a colour bitmap, and
// drawing them.
#include "winsys/api/WinDef.h"
#include "winsys/api/WinGDI.h"

// Standard icons (LoadIconA with a null instance).
inline LPCSTR const IDI_APPLICATION = MAKEINTRESOURCEA(32512);
inline LPCSTR const IDI_HAND = MAKEINTRESOURCEA(32513);
inline LPCSTR const IDI_QUESTION = MAKEINTRESOURCEA(32514);
inline LPCSTR const IDI_EXCLAMATION = MAKEINTRESOURCEA(32515);
inline LPCSTR const IDI_ASTERISK = MAKEINTRESOURCEA(32516);
inline LPCSTR const IDI_ERROR = IDI_HAND;
inline LPCSTR const IDI_WARNING = IDI_EXCLAMATION;
inline LPCSTR const IDI_INFORMATION = IDI_ASTERISK;

struct ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};

// Without an instance, the shared handle of a standard icon (32 x 32); with one, the icon
// of the module's "ICON" resource of that name or number (docs/module-resources.md).
// Null (ERROR_RESOURCE_NAME_NOT_FOUND) for any other name.
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
// An icon of the colour bitmap's size: pixels whose mask bit is set keep the destination
// (combined by XOR with the colour), the others take the colour. The bitmaps are copied
// and stay the caller's. Null without a mask, or when the sizes differ; without a colour
// bitmap the icon is black where the mask does not keep the destination.
HICON CreateIconIndirect(const ICONINFO* info);
// Copies of the icon's mask and colour bitmaps, which the caller deletes.
BOOL GetIconInfo(HICON icon, ICONINFO* info);
// Standard icons are shared and are not destroyed.
BOOL DestroyIcon(HICON icon);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
