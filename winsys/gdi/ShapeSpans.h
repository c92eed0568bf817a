#pragma once
#include <vector>

#include "winsys/gdi/Raster.h"

// The pixels of filled shapes in device coordinates: a pixel belongs to a shape when its
// centre lies inside. An ellipse fills its bounding box [left, right) x [top, bottom)
// as closely as that rule allows; a round rectangle has quarter ellipses of the given
// size in its corners.

void AddEllipse(const RECT& box, PixelSet* set);
void AddRoundRect(const RECT& box, int32_t cornerWidth, int32_t cornerHeight, PixelSet* set);
// Polygons given as consecutive point runs, filled in ALTERNATE or WINDING mode.
void AddPolygons(const POINT* points, const INT* counts, int polygons, int fillMode, PixelSet* set);
