#pragma once
#include "drawing2d/shapes/T2DPath.h"

// Clean-ups that make paths fit for bevels and offsets: cubics split where they change
// the sense of their turn, neighbours of cubics that turn against the path split in
// half, and segments too small to matter removed.

// Whether the cubic's control leg crosses its chord (never when the leg is the chord).
bool CubicHasInflection(const T2DSegment& cubic);
// Where the cubic crosses the line through its controls, between the controls; kNoParameter
// when it does not. Raises 1013 for a segment that is not a cubic.
FixedNumber InflectionParameter(const T2DSegment& cubic);
// Whether both pairs of the start, middle and end tangents bend against the sense the
// path runs in (clockwise when reversed is clear), or coincide.
bool TurnsAgainst(const T2DSegment& cubic, bool reversed);

void SplitPathAtInflections(T2DPath& path);
// Removes every segment whose point box has a larger side below fraction of the path's.
void RemovePathSmallSegments(T2DPath& path, FixedNumber fraction);
