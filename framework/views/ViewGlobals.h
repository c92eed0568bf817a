#pragma once

class RGDPort;

// The port of views that are in no window, made on first demand.
RGDPort* GetSharedDefaultPort();
// At quit, before the platform frees its ports and bitmaps: frees the shared default
// port and the shared offscreen buffer.
void FreeViewGlobals();
