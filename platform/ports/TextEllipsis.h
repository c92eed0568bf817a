#pragma once
#include <cstdint>

class RGDPort;
class RString;

// Shortens text to fit width pixels in the port's text style, marking the cut with
// "...". Justification bit 2 removes characters from the middle, bit 3 from the end (with
// both, the middle); with neither, or when the text is narrower than width already,
// nothing changes. One character is always kept, and the result never needs more room
// than the string has now.
void FitTextWithEllipsis(RGDPort& port, RString& text, int16_t width, int32_t justification);
