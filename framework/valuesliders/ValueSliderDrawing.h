#pragma once
#include <cstdint>

#include "foundation/geometry/ShortRect.h"

class RGDPort;
class RString;

// Drawing steps that the value sliders share; rectangles are in the port's coordinates.

// The part of a track that can be dragged over: white in the 3D look, else the button
// face with a white line along its top inside; then a sunken frame.
void DrawActiveTrack(RGDPort* port, const ShortRect& rect, bool threeDLook);
// A knob icon (1700 to 1704) on the button face, darkened for the current knob.
void DrawKnobIcon(RGDPort* port, ShortRect rect, int32_t iconID, bool darkened);
// A text in the button-text colour.
void DrawKnobText(RGDPort* port, const ShortRect& rect, const RString& text, int32_t justification);
