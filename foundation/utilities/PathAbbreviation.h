#pragma once
#include <cstdint>

class RString;

// Shortens a path for a menu item to at most maximum characters; a path that fits is left
// unchanged.
//
// In the middle (the form menus use): "..." goes after the first '\' (at the front when
// there is none), then the folder names after it go, one at a time from the left, each
// up to the next '\' (which stays); when no '\' is left, the front of the file name is
// cut. Otherwise the end is cut and "..." put in its place.
void AbbreviatePath(RString& path, int32_t maximum, bool middle);
