#pragma once
#include <cstdint>

class RView;

// What a limiter pop-up's item means: 1 off, 2 limited, any other free.
int16_t LimiterModeOfItem(int16_t item);
// Gives every value slider among the view's subviews the mode of the item.
void ApplyLimiterItem(RView* superview, int16_t item);
