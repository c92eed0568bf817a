#pragma once
#include <cstdint>

// Files the value slider classes with the class registry.
void InitValueSliderUnit();
// Puts the limiter and dial icons (1702 to 1704) into the shared icon cache on the button
// face and darkened on it.
void RegisterValueSliderIcons();
// The cache key of a knob icon; the thumb's for 1700.
int32_t ValueSliderIconKey(int32_t iconID);
