#pragma once
#include "winsys/api/WinUser.h"

// The class of the multiple-document frame window.
inline constexpr char kFrameClassName[] = "MDIFrame";
// The frame's timers: menu-bar tracking every 400 ms, the interval timers every 40 ms.
inline constexpr UINT_PTR kMenuBarTimer = 1;
inline constexpr UINT_PTR kIntervalTimer = 2;
// The menu ID whose commands the frame's system menu shows.
inline constexpr int16_t kFrameSystemMenuID = 13110;

LRESULT FrameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The subclass procedure of the frame's MDI client.
LRESULT MDIClientProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Unless the frame is minimised or maximised: its window rectangle becomes the shell's
// frame rectangle, and that rectangle less the borders and caption of an overlapped window
// the default frame rectangle.
void UpdateFrameRects();
// Resets the frame's system menu and adds the frame's own commands to it.
void PrepareFrameSystemMenu();
