#pragma once
#include "winsys/api/WinGDI.h"
#include "winsys/control/WindowHost.h"

// Writes pixels to a PNG file (8-bit RGB), to look at what was drawn. False when the
// pixels or the file cannot be had.
bool WriteSurfacePng(const char* path, const WindowSurface& surface);
bool WriteBitmapPng(const char* path, HBITMAP bitmap);
// What a DC draws into: its bitmap, its DIB, the window's surface or the screen.
bool WriteDCPng(const char* path, HDC dc);
