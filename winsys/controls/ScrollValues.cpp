/*
 * Keeps range, page and position consistent for whoever stores them: Apply limits what it takes
 * in, Read copies out what the mask names.
 */
#include "winsys/controls/ScrollValues.h"

#include <algorithm>
#include <cstdint>

namespace {

int64_t Span(const ScrollValues& values) {
    return static_cast<int64_t>(values.maximum) - values.minimum + 1;
}

}  // namespace

// Range 0 to 100 with page 10 gives 91, where the last page shows 91 to 100. Pages 0 and 1 both
// give 100.
int ScrollValues::Highest() const {
    const int64_t highest = static_cast<int64_t>(maximum) - std::max<int64_t>(page, 1) + 1;
    return static_cast<int>(std::max<int64_t>(highest, minimum));
}

bool ScrollValues::Empty() const {
    return maximum <= minimum || (page > 0 && static_cast<int64_t>(page) >= Span(*this));
}

void ScrollValues::Apply(const SCROLLINFO& info) {
    if ((info.fMask & SIF_RANGE) != 0) {
        minimum = info.nMin;
        maximum = std::max(info.nMin, info.nMax);
    }
    if ((info.fMask & SIF_PAGE) != 0) page = info.nPage;
    // The order matters: the page is cut to the new range first, because Highest, which bounds
    // both positions below, depends on both.
    page = static_cast<UINT>(std::min<int64_t>(page, Span(*this)));
    if ((info.fMask & SIF_POS) != 0) position = info.nPos;
    position = std::clamp(position, minimum, Highest());
    trackPosition = std::clamp(trackPosition, minimum, Highest());
}

void ScrollValues::Read(SCROLLINFO& info) const {
    if ((info.fMask & SIF_RANGE) != 0) {
        info.nMin = minimum;
        info.nMax = maximum;
    }
    if ((info.fMask & SIF_PAGE) != 0) info.nPage = page;
    if ((info.fMask & SIF_POS) != 0) info.nPos = position;
    if ((info.fMask & SIF_TRACKPOS) != 0) info.nTrackPos = trackPosition;
}
