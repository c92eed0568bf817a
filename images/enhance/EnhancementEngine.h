#pragma once
#include <cstdint>

#include "foundation/geometry/ShortRect.h"

class TImage;
class TileCache;
struct EnhanceSettings;

// The enhancement engine: resampling to a new size and resolution at a working depth,
// and reducing colours to a target depth. Both answer a new image on the source's cache
// (the caller owns it), or raise: -1 for sizes or depths they cannot make, -108 when
// memory runs out. docs/image-enhancement.md says what the threshold, 'RMLP' and NTSC do.

// The image at the settings' new size and target resolution, at the working depth: each
// axis that shrinks averages the area a new pixel covers, each that grows interpolates
// bilinearly between pixel centres. 'RMLP' smooths areas whose contrast stays under the
// threshold; NTSC limits the colours to what a broadcast signal carries. Only the pixels
// inside the bounds that the mask selects (all of the bounds without a mask) change; the
// others keep their source pixel, byte for byte while size, depth and palette stay. At 8
// bits or fewer the result keeps the image's own palette when the depth stays, else takes
// the palette ReduceColors would; dithered as the settings ask.
TImage* EnhanceImage(TImage& image, const ShortRect& bounds, TImage* mask,
                     const EnhanceSettings& settings, int16_t workingDepth);

// The image at the target depth: up to 8 bits with the depth's system palette or a
// palette of the image's own colours (median cut), deeper ones directly; with dithering
// the error of each pixel is diffused to its neighbours. NTSC weighs colour distances by
// luminance.
TImage* ReduceColors(TImage& image, bool systemPalette, bool dither, int16_t targetDepth,
                     bool ntsc);
