#pragma once
#include <cstdint>
#include <functional>

#include "framework/views/RView.h"

namespace framework_test {

// The colour a band view shows at a point of its own: red steps every 10 rows, green
// every 10 columns, so a misplaced or stale strip shows as a wrong colour.
uint32_t BandColor(const LongPoint& point);

// Content whose every pixel tells where it came from; it paints only what is asked and
// in sight.
class BandView : public RView {
public:
    void Draw(const LongRect& rect) override;
    int draws = 0;
};

// The points of the view's visible area, every few pixels, whose pixel (read in window
// coordinates) is not the colour of the content point that should show there.
int MisplacedPixels(RView* scrollView, const std::function<uint32_t(int x, int y)>& pixelAt);

}  // namespace framework_test
