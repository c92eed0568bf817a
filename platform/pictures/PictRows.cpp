#include "platform/pictures/PictRows.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "foundation/resources/ResourceStream.h"
#include "foundation/streams/WindowReader.h"
#include "platform/pictures/PictSkipping.h"

namespace {

enum class RowLayout {
    kBytes,         // indexed pixels, copied as they stand
    kSwappedWords,  // 16-bit pixels, stored in the image's little-endian order
    kPlanes,        // packed direct pixels: an optional alpha plane, then red, green, blue
    kChunky,        // unpacked direct pixels: a pad or alpha byte, then red, green, blue
};

constexpr int32_t kPackedThreshold = 8;
constexpr int32_t kWordCountThreshold = 250;
constexpr int32_t kWorkSlack = 100;

RowLayout LayoutOf(const PixMapHeader& header, int32_t rowBytes) {
    if (header.pixelSize < 16) return RowLayout::kBytes;
    if (header.pixelSize == 16) return RowLayout::kSwappedWords;
    return rowBytes < kPackedThreshold ? RowLayout::kChunky : RowLayout::kPlanes;
}

int32_t PlaneCount(const PixMapHeader& header) {
    return header.cmpCount == 4 ? 4 : 3;
}

int32_t ImageRowBytes(const PixMapHeader& header, int32_t width) {
    const int32_t depth = header.pixelSize == 32 ? 24 : header.pixelSize;
    return (width * depth + 7) / 8;
}

// The scratch of one pixel map: packed bytes as read, and the unpacked row.
class RowBuffers {
public:
    explicit RowBuffers(int32_t rowBytes) : workSize_(rowBytes + kWorkSlack), rowSize_(rowBytes) {
        block_ = static_cast<uint8_t*>(AllocateMemory(size_t(workSize_) + size_t(rowSize_)));
        if (block_ == nullptr) RaiseFailure(kFailBadPicture, 0);
    }
    RowBuffers(const RowBuffers&) = delete;
    RowBuffers& operator=(const RowBuffers&) = delete;
    ~RowBuffers() { FreeMemory(block_); }

    bool IsValid() const { return block_ != nullptr; }
    uint8_t* Work() const { return block_; }
    uint8_t* Row() const { return block_ + workSize_; }
    int32_t WorkSize() const { return workSize_; }
    int32_t RowSize() const { return rowSize_; }

private:
    uint8_t* block_ = nullptr;
    int32_t workSize_;
    int32_t rowSize_;
};

// Reads the next row and unpacks it into out, keeping outSize bytes and zeroing what the
// row leaves; false when the data is at fault.
bool ReadRow(RReadStream& stream, const RowBuffers& buffers, int32_t unit, uint8_t* out,
             int32_t outSize) {
    const int32_t rowBytes = buffers.RowSize();
    int32_t written = 0;
    if (rowBytes < kPackedThreshold) {
        if (rowBytes > stream.Remaining()) return stream.Fail(kFailEndOfFile), false;
        stream.Read(buffers.Work(), rowBytes);
        written = std::min(rowBytes, outSize);
        std::memcpy(out, buffers.Work(), size_t(written));
    } else {
        const int32_t count = rowBytes > kWordCountThreshold
                                  ? static_cast<uint16_t>(stream.ReadBigEndianShort())
                                  : stream.ReadByte();
        if (stream.HasFailed()) return false;
        if (count > buffers.WorkSize()) return RaiseFailure(kFailBadPicture, 0), false;
        if (count > stream.Remaining()) return stream.Fail(kFailEndOfFile), false;
        // Straight from the stream's bytes where it lets us see them.
        const uint8_t* packed = WindowReader(stream).Take(count);
        if (packed == nullptr) {
            stream.Read(buffers.Work(), count);
            packed = buffers.Work();
        }
        written = UnpackBits(packed, count, out, outSize, unit);
    }
    std::memset(out + written, 0, size_t(outSize - written));
    return true;
}

bool IsStandardOrder(const PictRowTarget& target) {
    return target.red == 2 && target.green == 1 && target.blue == 0 && target.step == 3;
}

#if defined(__SSE2__)
// Sixteen pixels a step, as eight pairs of 6 bytes: blue and green of the first pixel,
// red of the first and blue of the second, green and red of the second, each pair of
// bytes one 16-bit lane taken from the planes by masks and shifts. Unpacking the three
// lane sets gives two pairs to a register, 6 bytes and 2 zero bytes in each 64-bit half,
// stored 8 bytes wide. A store's last 2 bytes fall on the next pixel, which a later store
// writes, so a step runs only while a pixel follows it. Answers the pixels written.
int32_t InterleaveBGRBlocks(const uint8_t* red, const uint8_t* green, const uint8_t* blue,
                            int32_t pixels, uint8_t* out) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i first = _mm_set1_epi16(0x00FF);
    const __m128i second = _mm_set1_epi16(static_cast<int16_t>(0xFF00));
    int32_t x = 0;
    for (; x + 16 < pixels; x += 16, out += 48) {
        const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(red + x));
        const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(green + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(blue + x));
        const __m128i blueGreen = _mm_or_si128(_mm_and_si128(b, first), _mm_slli_epi16(g, 8));
        const __m128i redBlue = _mm_or_si128(_mm_and_si128(r, first), _mm_and_si128(b, second));
        const __m128i greenRed = _mm_or_si128(_mm_srli_epi16(g, 8), _mm_and_si128(r, second));
        const __m128i low = _mm_unpacklo_epi16(blueGreen, redBlue);
        const __m128i high = _mm_unpackhi_epi16(blueGreen, redBlue);
        const __m128i lastLow = _mm_unpacklo_epi16(greenRed, zero);
        const __m128i lastHigh = _mm_unpackhi_epi16(greenRed, zero);
        const __m128i twoPairs[4] = {
            _mm_unpacklo_epi32(low, lastLow), _mm_unpackhi_epi32(low, lastLow),
            _mm_unpacklo_epi32(high, lastHigh), _mm_unpackhi_epi32(high, lastHigh)};
        for (int32_t k = 0; k < 4; ++k) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 12 * k), twoPairs[k]);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 12 * k + 6),
                             _mm_unpackhi_epi64(twoPairs[k], twoPairs[k]));
        }
    }
    return x;
}
#endif

// The common order, with fixed offsets.
void InterleaveBGR(const uint8_t* red, const uint8_t* green, const uint8_t* blue, int32_t pixels,
                   uint8_t* out) {
    int32_t x = 0;
#if defined(__SSE2__)
    x = InterleaveBGRBlocks(red, green, blue, pixels, out);
    out += 3 * x;
#endif
    for (; x < pixels; ++x, out += 3) {
        out[0] = blue[x];
        out[1] = green[x];
        out[2] = red[x];
    }
}

void StoreRow(const PixMapHeader& header, RowLayout layout, const uint8_t* row,
              const PictRowTarget& target, uint8_t* out) {
    const int32_t width = header.bounds.right - header.bounds.left;
    const int32_t pixels = std::min(width, target.width);
    switch (layout) {
        case RowLayout::kBytes:
            return;  // unpacked into the image by the caller
        case RowLayout::kSwappedWords:
            for (int32_t x = 0; x < pixels; ++x) {
                out[2 * x] = row[2 * x + 1];
                out[2 * x + 1] = row[2 * x];
            }
            return;
        case RowLayout::kPlanes: {
            const uint8_t* red = row + (PlaneCount(header) - 3) * width;
            const uint8_t* green = red + width;
            const uint8_t* blue = green + width;
            if (IsStandardOrder(target)) return InterleaveBGR(red, green, blue, pixels, out);
            for (int32_t x = 0; x < pixels; ++x, out += target.step) {
                out[target.red] = red[x];
                out[target.green] = green[x];
                out[target.blue] = blue[x];
            }
            return;
        }
        case RowLayout::kChunky: {
            const int32_t bytesPerPixel = header.pixelSize / 8;
            const uint8_t* pixel = row + bytesPerPixel - 3;
            for (int32_t x = 0; x < pixels; ++x, out += target.step, pixel += bytesPerPixel) {
                out[target.red] = pixel[0];
                out[target.green] = pixel[1];
                out[target.blue] = pixel[2];
            }
            return;
        }
    }
}

}  // namespace

int32_t PixMapRowDataBytes(const PixMapHeader& header, uint16_t rowBytes) {
    const int32_t width = header.bounds.right - header.bounds.left;
    if (LayoutOf(header, rowBytes & 0x7FFF) == RowLayout::kPlanes)
        return PlaneCount(header) * width;
    return (width * header.pixelSize + 7) / 8;
}

void ReadPictRows(RReadStream& stream, const PixMapHeader& header, uint16_t rowBytes,
                  const PictRowTarget& target) {
    const RowBuffers buffers(rowBytes & 0x7FFF);
    if (!buffers.IsValid()) return;
    const RowLayout layout = LayoutOf(header, buffers.RowSize());
    const int32_t unit = header.pixelSize == 16 && header.packType == kPackWords ? 2 : 1;
    const int32_t height = header.bounds.bottom - header.bounds.top;
    const int32_t kept = std::min(ImageRowBytes(header, header.bounds.right - header.bounds.left),
                                  ImageRowBytes(header, target.width));
    for (int32_t k = 0; k < height; ++k) {
        const int32_t row = target.firstRow + k;
        uint8_t* out = target.top == nullptr || row < 0 || row >= target.height
                           ? nullptr
                           : target.top + ptrdiff_t(row) * target.rowStep;
        // Indexed rows unpack straight into the image; the others go through the row.
        if (out != nullptr && layout == RowLayout::kBytes) {
            if (!ReadRow(stream, buffers, unit, out, kept)) return;
            continue;
        }
        if (!ReadRow(stream, buffers, unit, buffers.Row(), buffers.RowSize())) return;
        if (out != nullptr) StoreRow(header, layout, buffers.Row(), target, out);
    }
}
