/*
 * Fills a view's rectangle with copies of one picture, clipping the tiles at its edges. Reading
 * from a stream sets the fields first and then loads the picture that the identifier names;
 * SetPicture can supply one instead. Draw shifts the rectangle into the tile grid's coordinates,
 * walks the grid cells it touches and shifts each piece back for the port.
 */
#include "framework/drawers/TextureDrawer.h"

#include <algorithm>

#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceChain.h"
#include "framework/views/RView.h"
#include "framework/views/ViewCodes.h"
#include "platform/bitmaps/RWinOffscreenBitmap.h"
#include "platform/ports/RGDPort.h"

namespace {

constexpr uint32_t kDefaultTexture = 3800;

// Rounds towards minus infinity for a positive divisor, where C++ division rounds towards zero: -1
// / 16 is 0, and since 0 > -1 the result becomes -1. Without this, a rectangle left of or above
// the grid's origin would start one tile late.
int64_t FloorDivide(int64_t value, int64_t divisor) {
    const int64_t quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}

int16_t Narrow(int64_t value) {
    return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}

}  // namespace

RTextureDrawer::RTextureDrawer() {
    identifier_ = kDefaultTexture;
    textured_ = true;
}

RTextureDrawer::~RTextureDrawer() {
    delete picture_;
}

void RTextureDrawer::ReadFrom(RObjectStream& stream) {
    RGrayDrawer::ReadFrom(stream);
    // A picture set before the read is kept, and no resource is loaded.
    if (picture_ != nullptr) return;
    ROffscreenBitmap* picture = FailIfNull(NewOffscreenBitmap());
    if (picture == nullptr) return;
    // The drawer owns the bitmap before loading starts, so a load that fails does not leak it.
    SetPicture(picture);
    ROffscreenBitmap::LoadImageResource(picture, GetCurrentResourceFile(), kPictureResourceType,
                                        static_cast<int16_t>(identifier_));
}

void RTextureDrawer::SetPicture(ROffscreenBitmap* picture) {
    if (picture == picture_) return;
    delete picture_;
    picture_ = picture;
}

void RTextureDrawer::Draw(RView* view, const LongRect& rect) {
    if (picture_ == nullptr) return;
    int16_t width = 0;
    int16_t height = 0;
    int16_t depth = 0;
    picture_->GetSize(&width, &height, &depth);
    if (width <= 0 || height <= 0) return;
    LongPoint origin;
    view->LocalToRoot(&origin);
    ShortRect window;
    view->LocalToWindowRect(rect, &window);
    const int64_t top = int64_t{window.top} + origin.v;
    const int64_t left = int64_t{window.left} + origin.h;
    const int64_t bottom = int64_t{window.bottom} + origin.v;
    const int64_t right = int64_t{window.right} + origin.h;
    const int64_t firstColumn = FloorDivide(left, width);
    const int64_t firstRow = FloorDivide(top, height);
    RGDPort* port = view->GetPort();
    // With left 20, right 50 and width 16, the columns are 1, 2 and 3, starting at 16, 32 and 48;
    // column 4 starts at 64 and ends the loop.
    for (int64_t c = firstColumn; c * width < right; ++c) {
        for (int64_t r = firstRow; r * height < bottom; ++r) {
            const int64_t tileLeft = c * width;
            const int64_t tileTop = r * height;
            // Only the first row and column can start inside a tile, and the far edges are cut to
            // the rectangle. In the example above the source spans are 4 to 16, 0 to 16 and 0 to
            // 2.
            const ShortRect source{Narrow(r == firstRow ? top - tileTop : 0),
                                   Narrow(c == firstColumn ? left - tileLeft : 0),
                                   Narrow(std::min<int64_t>(bottom - tileTop, height)),
                                   Narrow(std::min<int64_t>(right - tileLeft, width))};
            // Takes the origin off again: with origin.h 5, the first piece lands at 4 + 16 - 5 =
            // 15, the window's left edge.
            const int64_t dh = tileLeft - origin.h;
            const int64_t dv = tileTop - origin.v;
            const ShortRect destination{Narrow(source.top + dv), Narrow(source.left + dh),
                                        Narrow(source.bottom + dv), Narrow(source.right + dh)};
            port->DrawBitmap(picture_, source, destination, 0);
        }
    }
}
