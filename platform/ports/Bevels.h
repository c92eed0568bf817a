#pragma once
#include "foundation/geometry/ShortRect.h"
#include "foundation/utilities/RGB16.h"

class RGDPort;

// The 3D frames of the user interface, drawn inside the rectangle in the button colours
// of the UI settings. The outer ring takes the rectangle's edge pixels, the inner ring the
// pixels one step in; the top-right and bottom-left corners belong to the bottom-right
// colours. Each leaves the port's pen set to the last colour it used. The frames that
// depend on the 3D look draw a plain black frame without it.

void DrawBevel(RGDPort* port, const ShortRect& rect, bool withInnerRing, const RGB16& outerTopLeft,
               const RGB16& innerTopLeft, const RGB16& innerBottomRight,
               const RGB16& outerBottomRight, bool omitTop);
void DrawSunkenBevel(RGDPort* port, const ShortRect& rect, bool withInnerRing);
void DrawRaisedBevel(RGDPort* port, const ShortRect& rect, bool withInnerRing);
void DrawPushedButtonBevel(RGDPort* port, const ShortRect& rect);
void DrawButtonBevel(RGDPort* port, const ShortRect& rect);
void DrawSunkenFrameOrRect(RGDPort* port, const ShortRect& rect);
void DrawEtchedFrame(RGDPort* port, const ShortRect& rect);
void DrawThinSunkenFrame(RGDPort* port, const ShortRect& rect);
// Without the top edge, as the frame of a tab's page.
void DrawOpenTopFrame(RGDPort* port, const ShortRect& rect);
