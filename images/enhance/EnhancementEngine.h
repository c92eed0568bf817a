#pragma once
#include <cstdint>

#include "foundation/geometry/ShortRect.h"

class TImage;
class TileCache;

// The enhancement engine: resampling to a new size and resolution at a working depth,
// and reducing colours to a target depth. Both answer a new image on the source's cache
// (the caller owns it), or raise: -1 for sizes or depths they cannot make, -108 when
// memory runs out. docs/image-enhancement.md says what the threshold, 'RMLP' and NTSC do.

// Resamples the rectangle of the image to the new size: each axis that shrinks averages
// the area a new pixel covers, each that grows interpolates bilinearly between pixel
// centres. 'RMLP' smooths areas whose contrast stays under the threshold; NTSC limits the
// colours to what a broadcast signal carries.
TImage* EnhanceImage(TImage& image, const ShortRect& rect, int16_t newWidth, int16_t newHeight,
                     int16_t workingDepth, int32_t resolution, bool rmlp, bool ntsc,
                     int16_t threshold);

// The image at the target depth: up to 8 bits with the depth's system palette or a
// palette of the image's own colours (median cut), deeper ones directly; with dithering
// the error of each pixel is diffused to its neighbours. NTSC weighs colour distances by
// luminance.
TImage* ReduceColors(TImage& image, bool systemPalette, bool dither, int16_t targetDepth,
                     bool ntsc);
