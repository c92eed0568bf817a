#pragma once
#include "foundation/geometry/ShortRect.h"

class RView;

// The part of a window rectangle of the view that is in sight, which is all that an
// offscreen composition needs to cover: a view may be far larger than its window.
// False when nothing of it shows.
bool GetVisiblePart(RView* view, const ShortRect& rect, ShortRect* part);
