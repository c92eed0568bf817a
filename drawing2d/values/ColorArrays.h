#pragma once
#include <cstddef>

#include "drawing2d/values/ColorValue.h"

// The instruction sets that the array operations of ColorValue choose between once, at their
// first call. Every path gives exactly what the one-colour operations give; a path is passed
// in explicitly so that tests and benchmarks can run each on the same inputs.
namespace color_value_detail {

enum class ArrayPath { kPortable, kAvx2 };

bool CanUse(ArrayPath path);
// The fastest path this processor can run.
ArrayPath BestPath();

// The callers have checked the path with CanUse.
void InterpolateArrayOn(ArrayPath path, ColorValue* results, FixedNumber t, const ColorValue* a,
                        const ColorValue* b, size_t count);
void ConvertArrayToCMYKOn(ArrayPath path, ColorValue* results, const ColorValue* colours,
                          size_t count);

}  // namespace color_value_detail
