// Reads the input as a picture into an offscreen bitmap in memory. A malformed picture may
// raise -1 or -39 (data ends), or -108 when its frame is more than a fuzzer should hold;
// nothing may be read or written outside the data, the pixels and the colour table.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceStream.h"
#include "fuzz/FuzzSupport.h"
#include "platform/pictures/PictReader.h"
#include "platform/ports/ROffscreenBitmap.h"

namespace {

constexpr int64_t kMostPixelBytes = 1 << 24;

// Pixels in memory, top-down, three bytes a pixel for 24 and 32 bits.
class MemoryBitmap : public ROffscreenBitmap {
public:
    void Allocate(int16_t depth, int16_t width, int16_t height, bool) override {
        if (depth == 32) depth = 24;
        const int64_t bytes = (int64_t{depth} * width + 31) / 32 * 4;
        if (depth <= 0 || width <= 0 || height <= 0 || bytes * height > kMostPixelBytes)
            return RaiseFailure(kFailOutOfMemory, 0);
        depth_ = depth;
        width_ = width;
        height_ = height;
        rowBytes_ = static_cast<int32_t>(bytes);
        pixels_.assign(static_cast<size_t>(bytes * height), 0);
    }
    void SetColorEntry(int32_t index, const RGB16&) override {
        if (index < 0 || depth_ > 8 || index >= 1 << depth_) std::abort();
    }
    void* GetBaseAddress(int32_t* rowBytes) override {
        *rowBytes = rowBytes_;
        return pixels_.empty() ? nullptr : pixels_.data();
    }
    void UnlockPixels() override {}
    void GetSize(int16_t* width, int16_t* height, int16_t* depth) override {
        *width = width_;
        *height = height_;
        *depth = depth_;
    }
    void GetChannelOrder(int16_t* red, int16_t* green, int16_t* blue, int16_t* step) override {
        *red = 2;
        *green = 1;
        *blue = 0;
        *step = 3;
    }

private:
    int16_t depth_ = 0;
    int16_t width_ = 0;
    int16_t height_ = 0;
    int32_t rowBytes_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    // A copy of exactly the input, so that any read beyond it is caught.
    std::vector<uint8_t> bytes(data, data + size);
    RReadStream stream(bytes.data(), static_cast<int32_t>(bytes.size()));
    MemoryBitmap bitmap;
    Guarded({kFailGeneral, kFailEndOfFile, kFailOutOfMemory},
            [&] { PictReader().Read(stream, &bitmap); });
    return 0;
}
