#pragma once
#include <cstdint>

#include "foundation/geometry/ShortRect.h"

class RGDPort;
class RView;

// Whether SpinBusyCursor animates: on at start; the application's preferences keep it and
// some long operations clear it for their duration.
extern uint8_t busyCursorAnimation;

// The next cursor of a busy animation: kind 0 alternates between 'CURS' 4000 and 4001,
// kind 1 between 4002 and 4003; other kinds change nothing. Running out of memory for a
// cursor is ignored.
void SpinBusyCursor(int16_t kind);
// Animation on, and each kind starting again from its first cursor.
void ResetBusyCursors();

// Five frames growing from one rectangle towards the other, drawn with an inverting pen
// and erased again, about 64 ms apart: the port's pixels end as they were.
void DrawZoomRects(RGDPort* port, const ShortRect& from, const ShortRect& to);
// Zooms between a 64 x 64 square at the centre of the view's visible area and that area:
// outwards when opening, inwards when closing. Nothing when the view cannot be focused.
void AnimateZoomFromView(RView* view, bool opening);
