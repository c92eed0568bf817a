#pragma once
#include <vector>

#include "winsys/api/WinUser.h"

// Internal to winsys: placing MDI children in their client's area.
void CascadeChildren(HWND client, const std::vector<HWND>& children);
void TileChildren(HWND client, const std::vector<HWND>& children, bool horizontal);
void ArrangeIcons(HWND client, const std::vector<HWND>& children);
