/*
 * Draws a progress bar from filledWidth_, which is measured in pixels from the extent's left edge,
 * bevel included. Draw paints the bevel and the background first and then the filled part, in one
 * piece or as segments.
 */
#include "framework/progress/TProgressBar.h"

#include <algorithm>

#include "foundation/utilities/UISettings.h"
#include "platform/ports/Bevels.h"
#include "platform/ports/RGDPort.h"

namespace {

constexpr int32_t kSelectionColor = 6;

void Fill(RGDPort* port, int32_t top, int32_t left, int32_t bottom, int32_t right) {
    // A fill too narrow to show anything, 4 pixels or less in the solid style, ends here.
    if (left >= right || top >= bottom) return;
    const RGB16& color = GetUISettings().colors[kSelectionColor];
    port->FillRectWithColor(
        {ClampToShort(top), ClampToShort(left), ClampToShort(bottom), ClampToShort(right)},
        color.red, color.green, color.blue);
}

}  // namespace

void TProgressBar::Draw(const LongRect&) {
    RGDPort* port = GetPort();
    if (port == nullptr) return;
    ShortRect extent;
    GetExtentInWindow(&extent);
    DrawSunkenBevel(port, extent, false);
    // Drawn at once over what showed before, which may have been fuller or solid.
    ShortRect inside = extent;
    inside.Inset({2, 2});
    RGB16 background;
    GetEraseColor(&background);
    if (inside.left < inside.right && inside.top < inside.bottom)
        port->FillRectWithColor(inside, background.red, background.green, background.blue);
    const int32_t end = std::min<int32_t>(extent.left + filledWidth_, extent.right);
    const int32_t top = extent.top + 2;
    const int32_t bottom = extent.bottom - 2;
    if (GetUISettings().segmentedProgressBars == 0) {
        Fill(port, top, extent.left + 2, bottom, end - 2);
        return;
    }
    // An extent 204 wide gives a pitch of 10: segments 8 wide with gaps of 2. A filled width of
    // 100 fills the first 10, the last of them spanning 92 to 100.
    const int32_t pitch = (extent.right - extent.left - 4) / kSegments;
    for (int32_t i = 0; i < kSegments; ++i) {
        const int32_t left = extent.left + 2 + i * pitch;
        const int32_t right = left + pitch - 2;
        if (right <= end) Fill(port, top, left, bottom, right);
    }
}
