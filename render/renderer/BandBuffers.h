#pragma once
#include <cstddef>
#include <cstdint>

#include "hostapi/RenderRecords.h"

// The buffer record of one band. Every descriptor carries its steps whether its channel is
// on or off; a channel that is on gets zero-filled bytes of its own, the others a null
// base. The extra buffers are those the needs word asks for (bits 0 to 19; the others
// name no buffer). The record's other bytes are zero.
class TBandBuffers {
public:
    // channels: bit i turns on the channel at position i (KVChannelColor...). Raises -108
    // when a channel's bytes cannot be had or its steps do not fit 32 bits.
    TBandBuffers(int16_t width, int16_t height, uint32_t channels, uint32_t needs,
                 void* const extraBuffers[KVPostFilterBufferCount]);
    ~TBandBuffers() = default;
    TBandBuffers(const TBandBuffers&) = delete;
    TBandBuffers& operator=(const TBandBuffers&) = delete;

    int16_t Width() const { return width_; }
    int16_t Height() const { return height_; }
    // The band's top-left pixel in the whole image.
    void SetOrigin(int16_t left, int16_t top);
    KVBufferRecord* Record() { return &record_; }
    const KVChannelDescriptor& Channel(int32_t position) const {
        return record_.channels[position];
    }

private:
    // A channel's bytes, from the program's allocator.
    class ChannelBytes {
    public:
        ChannelBytes() = default;
        ~ChannelBytes();
        ChannelBytes(const ChannelBytes&) = delete;
        ChannelBytes& operator=(const ChannelBytes&) = delete;
        uint8_t* Allocate(size_t size);

    private:
        uint8_t* bytes_ = nullptr;
    };

    void Describe(int32_t position, int16_t components, bool planar, bool on);

    int16_t width_;
    int16_t height_;
    ChannelBytes bytes_[KVChannelCount];
    KVBufferRecord record_{};
};
