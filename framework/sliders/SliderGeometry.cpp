/*
 * Computes where a slider's track, thumb and value area lie, converts between values and thumb
 * positions, and builds the value text. The functions keep no state. The track rectangle comes
 * first, since both conversions measure along it, and the position found from a value then places
 * the thumb rectangle.
 */
#include "framework/sliders/SliderGeometry.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/strings/RHeapString.h"

namespace slider_geometry {
namespace {

constexpr int32_t kKindFractionSteps = 2001;
constexpr int32_t kKindInteger = 2003;
constexpr int32_t kKindWholeSteps = 2004;
constexpr int32_t kKindTwoDecimals = 2008;
constexpr int32_t kHundredthStep = 655;
constexpr int32_t kOneStep = 0x10000;
constexpr int32_t kLongestText = 255;

// Adding a half before the shift rounds halves upwards: 1.5 gives 2 and -1.5 gives -1. The 64-bit
// argument keeps the sum from overflowing near the top of the 32-bit range.
int64_t RoundedWhole(int64_t fixed) {
    return (fixed + 0x8000) >> 16;
}

}  // namespace

ShortRect ValueArea(const ShortRect& extent, int16_t valueAreaWidth) {
    return {extent.top, static_cast<int16_t>(extent.right - valueAreaWidth), extent.bottom,
            extent.right};
}

ShortRect TrackRect(const ShortRect& extent, int16_t valueAreaWidth, int16_t thumbHeight) {
    // For a thumb 8 high, room is (12 - 8) / 2 = 2, so the track runs from 5 to 13 below the
    // extent's top.
    const int16_t room = static_cast<int16_t>((kThumbBottom - kThumbTop - thumbHeight) >> 1);
    return {static_cast<int16_t>(extent.top + kThumbTop + room),
            static_cast<int16_t>(extent.left + 3),
            static_cast<int16_t>(extent.top + kThumbBottom - room),
            static_cast<int16_t>(extent.right - 3 - valueAreaWidth)};
}

int16_t ThumbPosition(int32_t value, int32_t minimum, int32_t maximum, const ShortRect& track) {
    if (maximum == minimum || track.right <= track.left) return track.left;
    // Doubles are used because maximum minus minimum can exceed 32 bits. Value 25 in 0 to 100 on a
    // track from 3 to 53 gives 12.5, cut to 12, so the position is 15.
    const double share =
        (static_cast<double>(value) - minimum) / (static_cast<double>(maximum) - minimum);
    const double x = track.left + std::floor(share * (track.right - track.left));
    return static_cast<int16_t>(std::clamp<double>(x, track.left, track.right));
}

ShortRect ThumbRect(const ShortRect& extent, int16_t position) {
    return {static_cast<int16_t>(extent.top + kThumbTop),
            static_cast<int16_t>(position - kThumbHalfWidth),
            static_cast<int16_t>(extent.top + kThumbBottom),
            static_cast<int16_t>(position + kThumbHalfWidth)};
}

int32_t PositionValue(int32_t h, int32_t minimum, int32_t maximum, const ShortRect& track) {
    if (track.right <= track.left) return minimum;
    const int32_t x = std::clamp<int32_t>(h, track.left, track.right);
    const double span = static_cast<double>(maximum) - minimum;
    // Rounds down as ThumbPosition does, so a round trip can lose a little: position 15 on a track
    // from 3 to 53 with range 0 to 100 gives 24, not 25.
    const double p = minimum + std::floor(span * (x - track.left) / (track.right - track.left));
    return static_cast<int32_t>(std::clamp<double>(p, INT32_MIN, INT32_MAX));
}

char FindMarker(const RString& text) {
    const std::string bytes(text.GetBuffer(), static_cast<size_t>(text.GetByteLength()));
    // The order of this list decides when a text holds several markers, not their places in the
    // text.
    for (char marker : {'^', '*', '~'})
        if (bytes.find(marker) != std::string::npos) return marker;
    return 0;
}

ValueText FormatValueText(const RString& pattern, int32_t v, int32_t raw, int32_t kind,
                          RString* out) {
    ValueText result;
    const char marker = FindMarker(pattern);
    result.hasMarker = marker != 0;
    int64_t n = RoundedWhole(v);
    if (marker == '^') {
        result.step =
            kind == kKindFractionSteps || kind == kKindWholeSteps ? kOneStep : kHundredthStep;
    } else if (marker == '*') {
        // Scales to hundredths before rounding, in double so that the product cannot overflow:
        // 0x4000 (0.25) gives 25.5, cut to 25.
        n = static_cast<int64_t>(std::floor((v * 100.0 + 0x8000) / 65536.0));
        result.step = kHundredthStep;
        result.factor = 100.0;
    } else if (marker == '~') {
        n = kind == kKindInteger ? RoundedWhole(v) : raw;
    }
    RHeapString number;
    // This kind shows v as a fraction whatever the marker chose for n; the step and factor set
    // above still stand.
    if (kind == kKindTwoDecimals)
        number.SetDouble(v / 65536.0);
    else
        number.AssignNulTerminated(std::to_string(n).c_str());
    out->Assign(pattern);
    // The first character goes even if the marker stands further on.
    if (out->GetByteLength() > 0) out->Delete(1, 1);
    if (out->GetByteLength() + number.GetByteLength() < kLongestText) out->Insert(number, 1);
    return result;
}

}  // namespace slider_geometry
