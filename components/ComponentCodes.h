#pragma once
#include <cstdint>

// Failure codes of the component layer.
inline constexpr int16_t kFailMissingEntry = 1637;
inline constexpr int16_t kFailNoInstance = static_cast<int16_t>(35527 - 65536);
// A parameter value type without size or without a stored form, and a control that
// cannot show its parameter's type.
inline constexpr int16_t kFailParamType = 1032;
