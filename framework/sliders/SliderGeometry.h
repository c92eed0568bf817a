#pragma once
#include <cstdint>

#include "foundation/geometry/ShortRect.h"

class RString;

// The arithmetic of a slider, apart from the view so that it can be checked on its own.
// Rectangles are in window coordinates; `extent` is the slider's extent there.
namespace slider_geometry {

inline constexpr int16_t kValueAreaWidth = 35;
inline constexpr int16_t kThumbTop = 3;
inline constexpr int16_t kThumbBottom = 15;
inline constexpr int16_t kThumbHalfWidth = 3;

// The track: 3 pixels in from each end (and left of the value area), between v 3 and 15
// of the slider less half the room the thumb leaves.
ShortRect TrackRect(const ShortRect& extent, int16_t valueAreaWidth, int16_t thumbHeight);
// The value area at the right end of the extent.
ShortRect ValueArea(const ShortRect& extent, int16_t valueAreaWidth);
// Where the thumb's centre lies for the value, limited to the track; an empty range puts it
// at the track's left end.
int16_t ThumbPosition(int32_t value, int32_t minimum, int32_t maximum, const ShortRect& track);
ShortRect ThumbRect(const ShortRect& extent, int16_t position);
// The stored value for a thumb centre, which is limited to the track first.
int32_t PositionValue(int32_t h, int32_t minimum, int32_t maximum, const ShortRect& track);

// What the value text's marker decides: the number shown, the arrow-key step (16.16) and
// the factor between the value and what the user types.
struct ValueText {
    bool hasMarker = false;
    int32_t step = 0;  // 0: the slider keeps its own
    double factor = 1.0;
};

// The marker of the template text ("^", "*", "~"), or 0.
char FindMarker(const RString& text);
// The slider's text with its first character replaced by the value: v is 16.16, `raw` the
// stored value, kind the slider's template value. A result of 255 characters or more leaves
// only the text after the first character.
ValueText FormatValueText(const RString& pattern, int32_t v, int32_t raw, int32_t kind,
                          RString* out);

}  // namespace slider_geometry
