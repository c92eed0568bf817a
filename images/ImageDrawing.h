#pragma once
#include <cstdint>

#include "foundation/geometry/ShortRect.h"
#include "platform/ports/PixelMap.h"

class RGDPort;
class RectRegion;
class TImage;

// Drawing an image into a port, tile by tile straight from the tile buffers through the
// image's offscreen bitmap, scaled by a power of two. One drawing of an image runs at a
// time: a second one from another cooperative thread yields until the first ends. The
// image's bounds narrow to each tile while it is drawn and are restored at the end, also
// when a failure ends the drawing.

struct ImageDrawOptions {
    // The low 16 bits go to the port and the offscreen bitmap.
    int32_t mode = 0;
    // Destinations wholly outside it are skipped; none draws everywhere.
    RectRegion* maskRegion = nullptr;
    // Other cooperative threads may run after each tile.
    bool yield = false;
    // Only tiles changed since they were last drawn, and not in use.
    bool onlyChanged = false;
    // Drawn tiles count as unchanged afterwards.
    bool clearChanged = true;
    // 0 the pixels as they are; 1 to 3 red, green or blue of a 32-bit image as gray; 4 and
    // above that 8-bit plane as gray.
    int16_t channel = 0;
    // The content provider draws before the tiles (over white with the fill flag).
    bool provider = false;
    bool afterHook = false;
    // Cells without data are filled with the background when no provider draws.
    bool fill = true;
    // Each tile is drawn across its whole width.
    bool fullWidth = false;
    // Passed to the after-draw hook.
    int32_t hookArgument = 0;
    // The source fills the destination at the exact ratio of the two rectangles instead
    // of a power of two (a printer port stretches each tile to its place).
    bool exactScale = false;
};

// Flags of CopyImageRect beside the transfer mode.
inline constexpr int32_t kDrawWithoutProvider = 1 << 16;
inline constexpr int32_t kDrawWithoutAfterHook = 1 << 17;

// The offscreen bitmap's description of one tile for the channel.
void DescribeTilePixMap(const TImage& image, PixelMapDesc* desc, int16_t channel);

// The power of two that the drawing scales by: negative for reductions, positive for
// enlargements, 0 when one side grows and the other shrinks or nothing changes.
int32_t ScalePower(int32_t sourceWidth, int32_t sourceHeight, int32_t destinationWidth,
                   int32_t destinationHeight);

// With the default options: the mode is the whole flags value.
void CopyImageRect(TImage& image, RGDPort* port, const ShortRect& source,
                   const ShortRect& destination, int32_t flags, bool yield);
void CopyImageRectWithOptions(TImage& image, RGDPort* port, const ShortRect& source,
                              const ShortRect& destination, const ImageDrawOptions& options);
// The whole source stretched over the destination at their exact ratio.
void CopyImageRectExactly(TImage& image, RGDPort* port, const ShortRect& source,
                          const ShortRect& destination, int32_t mode);

// The gray ramp that channels are drawn through: 256 entries 0x00RRGGBB of equal
// components.
const uint32_t* GrayRamp();
