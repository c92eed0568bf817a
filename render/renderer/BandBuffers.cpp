/*
 * Builds the record that describes one band's pixel channels and owns the bytes behind them. The
 * constructor zeroes the record, then describes each channel, allocating bytes for those switched
 * on, and finally copies in the extra buffers asked for. Those extra buffers stay the caller's,
 * while the channel bases die with this object.
 */
#include "render/renderer/BandBuffers.h"

#include <cstring>
#include <limits>

#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "foundation/memory/Memory.h"

TBandBuffers::TBandBuffers(int16_t width, int16_t height, uint32_t channels, uint32_t needs,
                           void* const extraBuffers[KVPostFilterBufferCount])
    : width_(width < 0 ? int16_t{0} : width), height_(height < 0 ? int16_t{0} : height) {
    std::memset(&record_, 0, sizeof record_);
    struct Layout {
        int16_t components;
        bool planar;
    };
    // In descriptor order: colour, depth, position, normal, alpha, identifier, surface.
    constexpr Layout kLayouts[KVChannelCount] = {{3, false}, {1, false}, {3, true}, {3, true},
                                                 {1, false}, {1, false}, {2, true}};
    for (int32_t position = 0; position < KVChannelCount; ++position) {
        const bool on = (channels >> position & 1) != 0;
        Describe(position, kLayouts[position].components, kLayouts[position].planar, on);
    }
    const uint32_t asked = needs & KVPostFilterNeedsMask;
    for (int32_t i = 0; i < KVPostFilterBufferCount; ++i)
        if ((asked >> i & 1) != 0 && extraBuffers != nullptr)
            record_.extraBuffers[i] = extraBuffers[i];
}

TBandBuffers::ChannelBytes::~ChannelBytes() {
    if (bytes_ != nullptr) FreeMemory(bytes_);
}

// Meant for one call per channel: a second would lose the first block without freeing it.
uint8_t* TBandBuffers::ChannelBytes::Allocate(size_t size) {
    bytes_ = static_cast<uint8_t*>(AllocateClearedArray(size, 1));
    return bytes_;
}

void TBandBuffers::SetOrigin(int16_t left, int16_t top) {
    record_.bandLeft = left;
    record_.bandTop = top;
}

// Steps are in bits, sizes in bytes. At 64 by 16, colour has a row step of 2048 and takes 4096
// bytes, four per pixel for three components; the planar normal has a component step of 8192 and
// takes 3072 bytes.
void TBandBuffers::Describe(int32_t position, int16_t components, bool planar, bool on) {
    const int64_t pixels = int64_t{width_} * height_;
    const bool colour = position == KVChannelColor;
    const int64_t pixelBits = colour ? 32 : 8;
    const int64_t componentStep = colour ? 8 : planar ? pixels * 8 : 0;
    const int64_t bytes = colour ? pixels * 4 : pixels * components;
    // Tested for channels that are off too, as their steps are also written. A planar channel of
    // 16384 by 16384 gives 2147483648, one too many.
    if (componentStep > std::numeric_limits<int32_t>::max()) RaiseFailure(kFailOutOfMemory, 0);
    KVChannelDescriptor& channel = record_.channels[position];
    channel.bitsPerComponent = 8;
    channel.componentStep = static_cast<int32_t>(componentStep);
    channel.pixelStep = static_cast<int32_t>(pixelBits);
    channel.rowStep = static_cast<int32_t>(width_ * pixelBits);
    channel.components = components;
    if (on && bytes > 0) channel.base = bytes_[position].Allocate(static_cast<size_t>(bytes));
}
