#pragma once
#include <cstdint>

// Files the slider and number-field classes with the class registry.
void InitSliderUnit();
// Runs while the application starts, after the class registrations: the slider thumb
// (icon 1700) joins the shared icon cache on the button face, darkened and dimmed.
void RegisterColorAndSliderClasses();
// The cache key of the thumb icon.
int32_t GetSliderThumbKey();
// A width in dialog units when the application lays out in them, else as it stands.
int16_t ScaleSliderWidth(int16_t width);
