#pragma once
#include <cstddef>
#include <cstdint>

#include "foundation/geometry/FixedMath.h"

class TPathCallbacks;

// Traces a TrueType glyph outline as GetGlyphOutlineA's native format gives it: contours,
// each a header (its total size in bytes, its type, its start point) followed by curve
// records (type, point count n, n points of 16.16 x and y). Every point is multiplied by
// the scale (checked: 32000 when it overflows). Lines go to LineTo; a quadratic B-spline
// record of n points becomes n - 1 quadratic pieces joined at the midpoints of its
// controls; a cubic record gives its points three at a time. Each contour starts with
// MoveTo (flag 0) and ends with a line back to its start when needed, then ClosePath.
//
// The sizes come from the font, so they are not trusted: a contour or record that does not
// fit the bytes that remain ends the walk (a contour already begun is still closed), as
// does a contour too small to hold its own header.
void TraceNativeOutline(const uint8_t* bytes, size_t size, const FixedNumber& scale,
                        TPathCallbacks& path);
