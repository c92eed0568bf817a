#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "images/Image.h"
#include "images/ImageTile.h"
#include "images/PixelBuffer.h"
#include "images/TileCache.h"
#include "images/TileIterator.h"
#include "tests/support/platform/BitmapTestSupport.h"

namespace {

// Images on caches of their own, without a memory manager or scratch file, with the
// program's data file current (the colour tables of the depths come from it).
class ImageTest : public ScreenGraphicsTest {
protected:
    void TearDown() override {
        // A cache deletes its images, and the images their offscreen bitmaps.
        for (TileCache* cache : caches_) delete cache;
        caches_.clear();
        ScreenGraphicsTest::TearDown();
    }

    TileCache* NewCache(int32_t tileBytes, int16_t buffers = 64) {
        caches_.push_back(new TileCache(nullptr, "", buffers, buffers, tileBytes));
        return caches_.back();
    }

    TImage* NewImage(int32_t width, int32_t height, int16_t depth, int16_t planes = 1,
                     int32_t tileBytes = 4096, RGB16 background = kWhiteRGB16) {
        auto* image = new TImage;
        image->Setup(NewCache(tileBytes), width, height, background, depth, planes);
        return image;
    }

private:
    std::vector<TileCache*> caches_;
};

// A caller's buffer of interleaved samples, planes one after the other.
struct TestBuffer {
    TestBuffer(int16_t bits, int16_t channels, int32_t width, int32_t height, int32_t planes = 1,
               uint8_t initial = 0xEE)
        : bytes(size_t((width * bits * channels + 7) / 8) * size_t(height) * size_t(planes),
                initial) {
        desc.base = bytes.data();
        desc.bitsPerChannel = bits;
        desc.channelCount = channels;
        desc.rowBytes = (width * bits * channels + 7) / 8;
        desc.planeSize = desc.rowBytes * height;
        desc.layoutKind = kLayoutPlanar;
        SetIdentityChannelOrder(desc.channelOrder);
    }
    uint32_t Word(int32_t x, int32_t y) const {
        uint32_t value;
        std::memcpy(&value, bytes.data() + y * desc.rowBytes + 4 * x, 4);
        return value;
    }
    uint8_t Byte(int32_t x, int32_t y, int32_t plane = 0) const {
        return bytes[size_t(plane * desc.planeSize + y * desc.rowBytes + x * desc.channelCount)];
    }

    std::vector<uint8_t> bytes;
    PixelBufferDesc desc;
};

inline bool HoldsData(const TImageTile* tile) {
    return (tile->flags & (kTileResident | kTileInScratch)) != 0;
}

}  // namespace
