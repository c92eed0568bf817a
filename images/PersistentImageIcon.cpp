/*
 * Renders the image through a temporary 32-bit bitmap and port, then has the icon cache make an
 * icon from that bitmap.
 */
#include <memory>

#include "images/ImageDrawing.h"
#include "images/PersistentImage.h"
#include "platform/bitmaps/RWinOffscreenBitmap.h"
#include "platform/icons/RIconCache.h"
#include "platform/ports/RWinGDPort.h"

namespace {

constexpr int32_t kIconDrawMode = 5;
constexpr uint32_t kIconVariants = 3;

}  // namespace

void TPersistentImage::MakeIcon(RIconCache& cache, int32_t* key, int16_t width, int16_t height) {
    std::unique_ptr<ROffscreenBitmap> bitmap(NewOffscreenBitmap());
    bitmap->Allocate(32, width, height, true);
    std::unique_ptr<RWinGDPort> port(NewWinGDPort());
    port->SetOffscreenTarget(bitmap.get(), 0, 0);
    // The order is top, left, bottom, right: a 32 wide, 16 high icon gives {0, 0, 16, 32}.
    const ShortRect whole = {0, 0, height, width};
    port->EraseRect(whole);
    const ShortRect source = {0, 0, static_cast<int16_t>(height_), static_cast<int16_t>(width_)};
    CopyImageRect(*this, port.get(), source, whole, kIconDrawMode, true);
    // Detaches the bitmap before the cache takes it; on return the port is destroyed first, then
    // the bitmap.
    port->SetOffscreenTarget(nullptr, 0, 0);
    *key = cache.AddBitmapIcon(bitmap.get(), kIconVariants);
}
