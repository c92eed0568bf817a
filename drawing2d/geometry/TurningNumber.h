#pragma once
#include <cstdint>

class T2DPath;

// How many whole turns the chords of the path make, closed back to the first: +1 for a
// simple path that runs counter-clockwise (y up), -1 clockwise. Chords with
// |dx| + |dy| of 32 units or less do not count; without any chord the answer is 0.
int32_t PathTurningNumber(const T2DPath& path);
