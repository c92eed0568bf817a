#pragma once
#include <cstddef>
#include <cstdint>

#include "foundation/geometry/ShortRect.h"
#include "images/TiledImage.h"

// Pixel buffers as the rectangle transfer sees them: an image tile or a caller's buffer,
// described by where its samples lie. Samples of 8 bits or more are addressed by a
// channel offset, a row step and a pixel step; the routines here move them between two
// such descriptions, converting between a few sample sizes.

// The layout kinds that ChannelOffset tells apart.
inline constexpr int16_t kLayoutPlanar = 2;  // channels interleaved, further planes
inline constexpr int16_t kLayoutTile = 3;    // a tile: the channel order, 8-bit planes above 3

struct PixelBufferDesc {
    uint8_t* base = nullptr;
    int16_t bitsPerChannel = 0;
    // For interleaved layouts also the number of channels per pixel.
    int16_t channelCount = 0;
    int32_t rowBytes = 0;
    int32_t planeSize = 0;
    // The byte position of each logical channel inside a pixel.
    int16_t channelOrder[kChannelOrderSize] = {};
    int16_t layoutKind = 0;
};

// Channels are moved in turn, both indexes advancing by one.
struct ChannelRange {
    int16_t firstSource = 0;
    int16_t firstDestination = 0;
    int16_t count = 0;
};

// Fills the channel order with the identity.
void SetIdentityChannelOrder(int16_t* order);

// Where the channel's first sample lies, in bytes from the base, and how far one row and
// one pixel reach (the pixel step counts samples of the descriptor's size). The other
// descriptor's channel order, when given, maps the index first. Answers false, leaving
// the outputs alone, when the index (or what the other order makes of it) names no entry
// of a channel order.
bool ChannelOffset(const PixelBufferDesc& desc, int32_t index, int32_t* rowStep, int32_t* pixelStep,
                   const int16_t* otherOrder, ptrdiff_t* offset);

// Moves size.h x size.v samples of each channel of the range from the source at its
// origin to the destination at its origin. Pairs of sample sizes that no conversion
// joins move nothing; so does a channel that ChannelOffset refuses.
//
// Two conversions make whole 32-bit pixels 0x00RRGGBB (5-5-5 pixels, and 24-bit samples
// of three bytes): they write each word at the start of the destination pixel, whatever
// channel of it the range names, so that a word never reaches into the next pixel.
// An 8-bit source gives a 16-bit destination the 16-bit value that starts at each of its
// samples (the source still stepping by its own pixel step), so a buffer of 8-bit pairs
// carries whole 16-bit pixels; a channel whose value would take a byte of the next pixel
// moves nothing. 16-bit samples give an 8-bit destination their low byte.
void ConvertRect(const PixelBufferDesc& source, const PixelBufferDesc& destination,
                 ShortPoint sourceOrigin, ShortPoint destinationOrigin, ShortPoint size,
                 const ChannelRange& range);

// The bytes of one side that ConvertRect reaches for one channel of a move, from the
// first to one past the last (a negative row step or offset puts the first before the
// base); false when the channel moves nothing.
struct SampleSpan {
    ptrdiff_t first = 0;
    ptrdiff_t end = 0;
};
bool ChannelSpan(const PixelBufferDesc& source, const PixelBufferDesc& destination, bool ofSource,
                 int32_t sourceIndex, int32_t destinationIndex, ShortPoint origin, ShortPoint size,
                 SampleSpan* span);
