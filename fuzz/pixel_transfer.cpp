#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/failure/Failure.h"
#include "fuzz/FuzzSupport.h"
#include "images/ImageTile.h"
#include "images/PixelBuffer.h"
#include "images/TileCache.h"
#include "images/TiledImage.h"

// Rectangles moved between a tiled image and a buffer as plug-ins describe them: any
// rectangle, depth, plane count, sample size, channel count, row and plane stride,
// channel order and channel range. The buffer is allocated to exactly what its
// description covers for the rectangle, so that AddressSanitizer stops any access outside
// it or outside a tile.
namespace {

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t Byte() { return position_ < size_ ? data_[position_++] : 0; }
    int16_t Short() { return int16_t(Byte() | Byte() << 8); }
    template <typename T>
    T Pick(std::initializer_list<T> choices) {
        return choices.begin()[Byte() % choices.size()];
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

// An image that carries a colour table, so that indexes are expanded too.
class TableImage : public TTiledImage {
public:
    const uint32_t* GetColorTable() const override { return count_ > 0 ? table_ : nullptr; }
    int16_t GetColorCount() const override { return count_; }
    void SetTableCount(int16_t count) { count_ = count; }

private:
    uint32_t table_[256] = {};
    int16_t count_ = 0;
};

TileCache* SharedCache() {
    static TileCache* cache = new TileCache(nullptr, "", 32, 32, 4096);
    return cache;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    const int16_t depth = in.Pick<int16_t>({1, 2, 4, 8, 16, 24, 32, 32});
    const int16_t planes = depth == 32 ? int16_t(1 + in.Byte() % 8) : 1;
    const int32_t width = 1 + in.Byte() % 200;
    const int32_t height = 1 + in.Byte() % 120;

    PixelBufferDesc buffer;
    buffer.bitsPerChannel = in.Pick<int16_t>({1, 8, 8, 16, 24, 32});
    buffer.channelCount = int16_t(1 + in.Byte() % 8);
    buffer.layoutKind = in.Pick<int16_t>({kLayoutPlanar, kLayoutPlanar, 0});
    for (int16_t& entry : buffer.channelOrder)
        entry = in.Byte() < 200 ? int16_t(in.Byte() % 16) : in.Short();
    const ShortRect rect = {int16_t(in.Short() % 300), int16_t(in.Short() % 300), 0, 0};
    const int32_t rectWidth = in.Byte() % 160;
    const int32_t rectHeight = in.Byte() % 100;
    ShortRect area = rect;
    area.bottom = int16_t(rect.top + rectHeight);
    area.right = int16_t(rect.left + rectWidth);
    const ChannelRange range = {int16_t(in.Byte() % 12 - 2), int16_t(in.Byte() % 12 - 2),
                                int16_t(in.Byte() % 10)};
    const bool write = in.Byte() & 1;
    const int16_t tableCount = int16_t(in.Byte() % 3 == 0 ? in.Byte() : 0);

    // Rows of the rectangle's samples plus some slack; planes one after the other.
    const int64_t sampleBits = int64_t(buffer.bitsPerChannel) * buffer.channelCount;
    const int64_t rowBytes = (rectWidth * sampleBits + 7) / 8 + in.Byte() % 9;
    const int64_t planeBytes = rowBytes * rectHeight + in.Byte() % 17;
    const int32_t highestChannel =
        std::max<int32_t>(range.firstSource, range.firstDestination) + range.count;
    const int64_t planeCount =
        buffer.layoutKind == kLayoutPlanar ? highestChannel / buffer.channelCount + 1 : 1;
    buffer.rowBytes = int32_t(rowBytes);
    buffer.planeSize = int32_t(planeBytes);
    std::vector<uint8_t> bytes(size_t(std::max<int64_t>(planeBytes * planeCount, 1)), 0x5A);
    buffer.base = bytes.data();

    auto* image = new TableImage;
    image->SetTableCount(tableCount);
    Guarded({kFailGeneral, kFailOutOfMemory}, [&] {
        image->AllocateTilesFromCache(SharedCache(), width, height, 0x12345678, depth, planes);
        if (write) {
            image->WriteRect(area, buffer, range, false);
        } else {
            image->ReadRect(area, buffer, range, false);
        }
    });
    delete image;
    return 0;
}
