#pragma once
#include "winsys/api/WinDef.h"

// Internal to winsys: the owner's last chance to render its formats, before its
// WM_DESTROY; and the reset.
void RenderClipboardBeforeDestroy(HWND window);
void ResetClipboard();
