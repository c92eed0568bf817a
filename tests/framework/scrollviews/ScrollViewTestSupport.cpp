/*
 * Paints a test pattern whose colour encodes position, then samples it back to find content that
 * scrolled to the wrong place. BandView fills ten-pixel squares with BandColor, and
 * MisplacedPixels recomputes the same colour for a sampled window pixel, so both sides must share
 * that function and its 0xRRGGBB packing.
 */
#include "tests/framework/scrollviews/ScrollViewTestSupport.h"

#include <algorithm>

#include "platform/ports/RGDPort.h"

namespace framework_test {

uint32_t BandColor(const LongPoint& point) {
    // Adjacent bands differ by 9 levels, and 250 bands pass before a level repeats. Row 25, column
    // 130 gives 2 * 9 = 0x12 and 13 * 9 = 0x75, hence 0x127540.
    const auto step = [](int32_t at) { return static_cast<uint32_t>((at / 10) * 9 % 250); };
    return step(point.v) << 16 | step(point.h) << 8 | 0x40;
}

void BandView::Draw(const LongRect& rect) {
    ++draws;
    const LongRect& visible = GetVisibleExtent();
    const LongRect area{std::max(rect.top, visible.top), std::max(rect.left, visible.left),
                        std::min(rect.bottom, visible.bottom), std::min(rect.right, visible.right)};
    // Start on a band boundary: a clipped top of 37 starts at 30, and the clamp below paints just
    // 37 to 40.
    for (int32_t top = area.top - area.top % 10; top < area.bottom; top += 10)
        for (int32_t left = area.left - area.left % 10; left < area.right; left += 10) {
            const LongRect band{std::max(top, area.top), std::max(left, area.left),
                                std::min(top + 10, area.bottom), std::min(left + 10, area.right)};
            ShortRect pixels;
            LocalToWindowRect(band, &pixels);
            const uint32_t color = BandColor({top, left});
            GetPort()->FillRectWithColor(pixels, static_cast<uint16_t>((color >> 16) * 0x101),
                                         static_cast<uint16_t>((color >> 8 & 0xFF) * 0x101),
                                         static_cast<uint16_t>((color & 0xFF) * 0x101));
        }
}

int MisplacedPixels(RView* scrollView, const std::function<uint32_t(int x, int y)>& pixelAt) {
    ShortRect visible;
    scrollView->GetVisibleRectInWindow(&visible);
    // Pixels lie at window coordinates less the port origin.
    const ShortPoint& origin = scrollView->GetPortOrigin();
    visible.OffsetInPlace(nullptr, static_cast<int16_t>(-origin.h),
                          static_cast<int16_t>(-origin.v));
    LongRect extent;
    scrollView->GetExtent(&extent);
    int misplaced = 0;
    // A step of 3 still samples a ten-pixel band at least three times per axis.
    for (int y = visible.top; y < visible.bottom; y += 3)
        for (int x = visible.left; x < visible.right; x += 3) {
            const LongPoint content{extent.top + (y - visible.top),
                                    extent.left + (x - visible.left)};
            misplaced += pixelAt(x, y) != BandColor(content) ? 1 : 0;
        }
    return misplaced;
}

}  // namespace framework_test
