#pragma once
#include <cstdint>

// Failure codes of the component layer.
inline constexpr int16_t kFailMissingEntry = 1637;
inline constexpr int16_t kFailNoInstance = static_cast<int16_t>(35527 - 65536);
