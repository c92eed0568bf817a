#pragma once
#include <cstddef>

#include "drawing2d/values/ColorValue.h"

// The instruction sets that ColorValue::InterpolateArray chooses between once, at the first
// call. Every path gives the components that Interpolate gives one colour at a time; a path
// is passed in explicitly so that tests and benchmarks can run each on the same inputs.
namespace color_value_detail {

enum class BlendPath { kPortable, kAvx2 };

bool CanUse(BlendPath path);
// The caller has checked the path with CanUse.
void InterpolateArrayOn(BlendPath path, ColorValue* results, FixedNumber t, const ColorValue* a,
                        const ColorValue* b, size_t count);

}  // namespace color_value_detail
