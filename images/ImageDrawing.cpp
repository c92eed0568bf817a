/*
 * Draws a rectangle of an image into a port, one grid cell at a time. The entry points settle the
 * options, then a placement that turns source edges into port edges. The content provider draws
 * first, the tiles go over it through the image's offscreen bitmap, and the after-draw hook comes
 * last. While tiles are drawn the image carries narrowed bounds and a busy mark, and both have to
 * be put back even when a failure ends the loop.
 */
#include "images/ImageDrawing.h"

#include <algorithm>
#include <optional>

#include "foundation/failure/Failure.h"
#include "foundation/geometry/RectRegion.h"
#include "foundation/memory/Memory.h"
#include "foundation/threads/CoThreads.h"
#include "images/Image.h"
#include "images/ImagePools.h"
#include "images/ImageTile.h"
#include "images/PixelGeometry.h"
#include "images/TileIterator.h"
#include "platform/ports/RGDPort.h"
#include "platform/ports/ROffscreenBitmap.h"

namespace {

constexpr int32_t kPortModeMask = 0xFFFF;

// Divides in 16.16 fixed point and adds a half before dropping the fraction: 100 / 40 is 0x28000,
// plus 0x8000 is 0x30000, so 3.
int32_t RoundedQuotient(int32_t numerator, int32_t denominator) {
    const int64_t fixed = (int64_t(numerator) << 16) / denominator;
    return int32_t((fixed + 0x8000) >> 16);
}

// Finds the smallest power from 1 to 6 whose power of two reaches the ratio: 3 gives 2, 5 gives 3.
// A ratio of 1 still gives 1, so reducing both sides from 100 to 90 pixels draws at half size;
// ratios above 64 stay at 6.
int32_t PowerForRatio(int32_t ratio) {
    int32_t power = 1;
    while (power < 6 && ratio > (1 << power)) ++power;
    return power;
}

// The shift drops the fraction, so 7 at power -1 becomes 3. The result depends on the edge and
// power alone, which lets adjoining cells meet without a gap.
int16_t Scale(int32_t value, int32_t power) {
    return WrapShort(power >= 0 ? value * (1 << power) : value >> -power);
}

// Puts the image's bounds back however the drawing ends.
class BoundsKeeper {
public:
    explicit BoundsKeeper(TImage& image) : image_(image), bounds_(image.GetBounds()) {}
    ~BoundsKeeper() { image_.SetBoundsRect(bounds_); }
    BoundsKeeper(const BoundsKeeper&) = delete;
    BoundsKeeper& operator=(const BoundsKeeper&) = delete;

private:
    TImage& image_;
    ShortRect bounds_;
};

// Without exact, an edge becomes its scaled value plus dx or dy; with it, those three numbers are
// ignored and the two rectangles decide.
struct Placement {
    int32_t power;
    int32_t dx;
    int32_t dy;
    // For an exact scale: the rectangles mapped onto each other.
    bool exact = false;
    ShortRect source{};
    ShortRect destination{};
};

// Where a source edge lands: at the power of two, or at the exact ratio of the rectangles
// (rounded, so that neighbouring cells share their edges).
ShortRect PlaceRect(const ShortRect& part, const Placement& at) {
    if (!at.exact)
        return {WrapShort(Scale(part.top, at.power) + at.dy),
                WrapShort(Scale(part.left, at.power) + at.dx),
                WrapShort(Scale(part.bottom, at.power) + at.dy),
                WrapShort(Scale(part.right, at.power) + at.dx)};
    auto map = [](int32_t edge, int32_t from, int32_t fromEnd, int32_t to, int32_t toEnd) {
        const int64_t span = fromEnd - from;
        // Doubling both terms and adding span rounds to the nearest unit. From 0 to 3 onto 0 to
        // 10, edge 1 gives (20 + 3) / 6 = 3 and edge 2 gives (40 + 3) / 6 = 7. The product is
        // 64-bit because two short-sized spans can overflow 32 bits. CopyImageRectWithOptions
        // turns empty rectangles away, so span is not zero.
        const int64_t scaled = (int64_t{edge - from} * (toEnd - to) * 2 + span) / (2 * span);
        return WrapShort(to + scaled);
    };
    const ShortRect& s = at.source;
    const ShortRect& d = at.destination;
    return {map(part.top, s.top, s.bottom, d.top, d.bottom),
            map(part.left, s.left, s.right, d.left, d.right),
            map(part.bottom, s.top, s.bottom, d.top, d.bottom),
            map(part.right, s.left, s.right, d.left, d.right)};
}

// One cell of the grid: its part of the source drawn at its scaled place.
void DrawCell(TImage& image, RGDPort* port, TileGridIterator& cells, TImageTile* tile,
              const ShortRect& source, const Placement& at, const ImageDrawOptions& options) {
    ShortRect cell;
    cells.GetCellRect(&cell);
    image.SetBoundsRect(cell);
    ShortRect part = {std::max(source.top, cell.top), std::max(source.left, cell.left),
                      std::min(source.bottom, cell.bottom), std::min(source.right, cell.right)};
    if (IsEmptyRect(part)) return;
    if (options.fullWidth) {
        part.left = cell.left;
        part.right = cell.right;
    }
    const ShortRect destination = PlaceRect(part, at);
    // This return and the next leave the tile's flags alone, so a changed tile that is skipped
    // still counts as changed at a later drawing.
    if (options.maskRegion != nullptr && options.maskRegion->TestRect(destination) == 0) return;
    if (options.onlyChanged &&
        ((tile->flags & kTileChangedSinceDrawn) == 0 || (tile->flags & kTileInUse) != 0)) {
        return;
    }
    if (tile->HoldsData()) {
        const ShortRect inTile = {WrapShort(part.top - cell.top), WrapShort(part.left - cell.left),
                                  WrapShort(part.bottom - cell.top),
                                  WrapShort(part.right - cell.left)};
        tile->BlitTo(port, inTile, destination, options.mode & kPortModeMask, options.channel);
    } else if (!options.provider && options.fill) {
        // With a provider the cell is left alone, because a fill here would cover what the
        // provider has drawn.
        const RGB16& background = image.GetBackgroundColor();
        port->FillRectWithColor(destination, background.red, background.green, background.blue);
    }
    if (options.clearChanged) tile->flags &= uint16_t(~kTileChangedSinceDrawn);
    if (options.yield) YieldCoThreads(15);
}

// The drawing of the tiles, with the image marked busy meanwhile.
void DrawTiles(TImage& image, RGDPort* port, ROffscreenBitmap* offscreen, const ShortRect& source,
               const Placement& at, const ImageDrawOptions& options) {
    PixelMapDesc desc;
    DescribeTilePixMap(image, &desc, options.channel);
    while (image.IsDrawingBusy()) YieldCurrentCoThread(0);
    // Set up only after the wait, because a drawing suspended in a yield may still be using the
    // same bitmap.
    offscreen->SetupForDevice(desc, port);
    image.SetDrawingBusy(true);
    // The failure is held until the busy mark is cleared and then raised again; otherwise other
    // threads would wait on this image without end.
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        TileGridIterator cells(image, source);
        for (TImageTile* tile = cells.First(); tile != nullptr; tile = cells.Next()) {
            DrawCell(image, port, cells, tile, source, at, options);
        }
    });
    image.SetDrawingBusy(false);
    offscreen->TakeChangedFlag(0, 0, 0);
    if (failure) RaiseFailure(failure->code, failure->message);
}

}  // namespace

// Built on the first call and kept for later ones, so callers share one table and must not free
// it. Entry 0x7F becomes 0x7F7F7F.
const uint32_t* GrayRamp() {
    static uint32_t* ramp = nullptr;
    if (ramp == nullptr) {
        const int16_t pool = GrayRampPoolIndex();
        auto* entries = static_cast<uint32_t*>(pool >= 0 ? AllocateFromSizeClass(pool)
                                                         : AllocateMemory(kGrayRampBytes));
        for (uint32_t i = 0; i < 256; ++i) entries[i] = i * 0x10101u;
        ramp = entries;
    }
    return ramp;
}

void DescribeTilePixMap(const TImage& image, PixelMapDesc* desc, int16_t channel) {
    *desc = {};
    desc->width = int16_t(image.GetTileWidth());
    desc->height = int16_t(image.GetTileHeight());
    desc->rowBytes = uint16_t(image.GetTileRowBytes());
    desc->pixelStep = 1;
    if (image.GetDepth() <= 16) {
        desc->depth = uint16_t(image.GetDepth());
        desc->colorTable = reinterpret_cast<const uint8_t*>(image.GetColorTable());
        desc->colorCount = uint16_t(std::max<int16_t>(image.GetColorCount(), 0));
        return;
    }
    if (channel == 0) {
        desc->depth = 32;
        return;
    }
    desc->depth = 8;
    desc->colorTable = reinterpret_cast<const uint8_t*>(GrayRamp());
    desc->colorCount = 256;
    if (channel <= 3) {
        desc->pixelStep = 4;
    } else {
        // A separate plane holds one byte a pixel: pixel rows of 512 bytes give plane rows of 128.
        desc->rowBytes = uint16_t(image.GetTileRowBytes() / 4);
    }
}

int32_t ScalePower(int32_t sourceWidth, int32_t sourceHeight, int32_t destinationWidth,
                   int32_t destinationHeight) {
    if (destinationWidth < sourceWidth && destinationHeight < sourceHeight) {
        // The larger ratio decides for both sides: 400 by 300 into 100 by 100 gives 4 and 3, so 4,
        // and power -2.
        const int32_t ratio = std::max(RoundedQuotient(sourceWidth, destinationWidth),
                                       RoundedQuotient(sourceHeight, destinationHeight));
        return -PowerForRatio(ratio);
    }
    if (destinationWidth > sourceWidth && destinationHeight > sourceHeight) {
        const int32_t ratio = std::max(RoundedQuotient(destinationWidth, sourceWidth),
                                       RoundedQuotient(destinationHeight, sourceHeight));
        return PowerForRatio(ratio);
    }
    // Also reached when just one side changes, as from 100 by 100 to 100 by 50; the power-of-two
    // path then draws unscaled.
    return 0;
}

namespace {

ImageDrawOptions OptionsForFlags(TImage& image, int32_t flags, bool yield) {
    ImageDrawOptions options;
    options.mode = flags;
    options.yield = yield;
    options.provider = (flags & kDrawWithoutProvider) == 0 && image.GetContentProvider() != nullptr;
    options.afterHook = (flags & kDrawWithoutAfterHook) == 0 && image.GetAfterDrawHook() != nullptr;
    return options;
}

}  // namespace

void CopyImageRect(TImage& image, RGDPort* port, const ShortRect& source,
                   const ShortRect& destination, int32_t flags, bool yield) {
    CopyImageRectWithOptions(image, port, source, destination,
                             OptionsForFlags(image, flags, yield));
}

void CopyImageRectExactly(TImage& image, RGDPort* port, const ShortRect& source,
                          const ShortRect& destination, int32_t mode) {
    ImageDrawOptions options = OptionsForFlags(image, mode, false);
    options.exactScale = true;
    CopyImageRectWithOptions(image, port, source, destination, options);
}

void CopyImageRectWithOptions(TImage& image, RGDPort* port, const ShortRect& source,
                              const ShortRect& destination, const ImageDrawOptions& options) {
    if (IsEmptyRect(source) || IsEmptyRect(destination)) return;
    Placement at;
    at.power =
        ScalePower(source.right - source.left, source.bottom - source.top,
                   destination.right - destination.left, destination.bottom - destination.top);
    // Makes the source's corner land on the destination's. With left edges 40 and 10 at power -1,
    // dx is 10 - 20 = -10, and an edge at 60 lands at 30 - 10 = 20.
    at.dx = destination.left - Scale(source.left, at.power);
    at.dy = destination.top - Scale(source.top, at.power);
    at.exact = options.exactScale;
    at.source = source;
    at.destination = destination;
    {
        BoundsKeeper bounds(image);
        if (options.provider) {
            if (options.fill) port->FillRectWithColor(destination, 0xFFFF, 0xFFFF, 0xFFFF);
            image.DrawHook(destination, port);
        }
        ROffscreenBitmap* offscreen = image.GetOffscreen();
        // Leaves without calling the after-draw hook; the bounds are still put back.
        if (offscreen == nullptr) return;
        DrawTiles(image, port, offscreen, source, at, options);
    }
    // Stands outside the block above, so that the hook runs after the bounds are restored.
    if (options.afterHook) image.AfterDrawHook(destination, 1, options.hookArgument, port);
}

void TImageTile::BlitTo(RGDPort* port, const ShortRect& part, const ShortRect& destination,
                        int32_t mode, int16_t channel) {
    MakeResident();
    TileLock lock(*this);
    const TImage& image = static_cast<const TImage&>(*GetOwner());
    PixelMapDesc desc;
    DescribeTilePixMap(image, &desc, channel);
    ptrdiff_t channelOffset = 0;
    if (image.GetDepth() <= 16) {
        channel = 0;
    } else if (channel >= 1 && channel <= 3) {
        int16_t order[kChannelOrderSize];
        image.GetChannelOrder(order);
        channelOffset = order[channel - 1];
    } else if (channel >= 4) {
        // Planes are counted from the tile's start: at a plane size of 16384, channel 4 begins at
        // byte 65536.
        channelOffset = ptrdiff_t(channel) * image.GetPlaneSize();
    }
    const int16_t height = int16_t(part.bottom - part.top);
    // Rows of a plane are a quarter of the pixels' rows; the descriptor says which.
    const ptrdiff_t first = channelOffset + ptrdiff_t(part.top) * desc.rowBytes;
    // A plane that the tile does not hold draws nothing, rather than reading past the tile's
    // bytes.
    if (channel >= 4 && (image.GetPlaneSize() == 0 ||
                         first + ptrdiff_t(height) * desc.rowBytes > image.GetTileBytes())) {
        return;
    }
    // The base already points at the first wanted row, so the rectangle given to the port starts
    // at row 0; the columns are not shifted and keep part.left.
    desc.baseAddress = static_cast<uint8_t*>(GetData()) + first;
    desc.height = height;
    ROffscreenBitmap* offscreen = image.GetOffscreen();
    offscreen->SetPixMap(desc);
    port->DrawBitmap(offscreen, {0, part.left, height, part.right}, destination, mode);
}
