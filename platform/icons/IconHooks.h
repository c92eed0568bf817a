#pragma once
#include <cstdint>

// Adds a resource icon to the shared icon cache in the given looks and answers its key;
// 0 when no resource holds the icon. Other failures pass on.
int32_t AddIconToSharedCache(int16_t iconID, uint32_t variants);
