#include "images/PixelBuffer.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <tmmintrin.h>
#endif

namespace {

enum class Conversion {
    kNone,
    k8To8,
    k8To16,
    k16ToWord,
    k16To8,
    k16To16,
    k24ToWord,
    k32To32,
    k1To1
};

Conversion ConversionFor(const PixelBufferDesc& source, const PixelBufferDesc& destination) {
    const int16_t from = source.bitsPerChannel;
    const int16_t to = destination.bitsPerChannel;
    if (from == 8 && to == 8) return Conversion::k8To8;
    if (from == 8 && to == 16) return Conversion::k8To16;
    if (from == 16 && to == 8) {
        const bool toWord = destination.channelCount == 4 && source.channelCount == 1;
        return toWord ? Conversion::k16ToWord : Conversion::k16To8;
    }
    if (from == 16 && to == 16) return Conversion::k16To16;
    if (from == 24 && source.channelCount == 1 && to == 8 && destination.channelCount == 4) {
        return Conversion::k24ToWord;
    }
    if (from == 32 && to == 32) return Conversion::k32To32;
    if (from == 1 && to == 1) return Conversion::k1To1;
    return Conversion::kNone;
}

bool MakesWords(Conversion conversion) {
    return conversion == Conversion::k16ToWord || conversion == Conversion::k24ToWord;
}

// The bytes one sample of a side takes part in.
int32_t SampleBytes(Conversion conversion, bool ofSource) {
    switch (conversion) {
        case Conversion::k8To8:
            return 1;
        case Conversion::k16ToWord:
            return ofSource ? 2 : 4;
        case Conversion::k16To8:
            return 1;
        case Conversion::k8To16:
        case Conversion::k16To16:
            return 2;
        case Conversion::k24ToWord:
            return ofSource ? 3 : 4;
        case Conversion::k32To32:
            return 4;
        default:
            return 0;
    }
}

// Where one channel of one side starts and how its samples follow each other, in bytes.
struct SideWalk {
    ptrdiff_t start = 0;
    ptrdiff_t rowStep = 0;
    ptrdiff_t pixelStep = 0;
};

bool WalkFor(const PixelBufferDesc& side, const PixelBufferDesc& other, Conversion conversion,
             bool ofSource, int32_t index, ShortPoint origin, SideWalk* walk) {
    int32_t rowStep = 0;
    int32_t pixelStep = 0;
    ptrdiff_t offset = 0;
    if (!ChannelOffset(side, index, &rowStep, &pixelStep, other.channelOrder, &offset))
        return false;
    if (ofSource && conversion == Conversion::k8To16) {
        // Both bytes of a 16-bit value come from the sample's own pixel, so that none is
        // taken from the next pixel or past the last one.
        const ptrdiff_t inPixel =
            side.layoutKind == kLayoutPlanar ? index % side.channelCount : offset;
        if (inPixel + 2 > pixelStep) return false;
    }
    if (!ofSource && MakesWords(conversion)) {
        // The word is the whole pixel: its first channel's place.
        offset = side.layoutKind == kLayoutPlanar
                     ? ptrdiff_t(index / side.channelCount) * side.planeSize
                     : 0;
    }
    const int64_t across = int64_t(side.bitsPerChannel) * pixelStep * origin.h / 8;
    walk->start = offset + ptrdiff_t(origin.v) * rowStep + ptrdiff_t(across);
    walk->rowStep = rowStep;
    walk->pixelStep = ptrdiff_t(side.bitsPerChannel / 8) * pixelStep;
    if (!ofSource && MakesWords(conversion)) walk->pixelStep = 4;
    return true;
}

uint16_t Load16(const uint8_t* p) {
    uint16_t value;
    std::memcpy(&value, p, 2);
    return value;
}

uint32_t Load32(const uint8_t* p) {
    uint32_t value;
    std::memcpy(&value, p, 4);
    return value;
}

void Store16(uint8_t* p, uint16_t value) {
    std::memcpy(p, &value, 2);
}

void Store32(uint8_t* p, uint32_t value) {
    std::memcpy(p, &value, 4);
}

uint32_t Expand555(uint16_t pixel) {
    auto component = [](uint32_t k) { return k * 8 + k / 4; };
    return component((pixel >> 10) & 31) << 16 | component((pixel >> 5) & 31) << 8 |
           component(pixel & 31);
}

// Whether a row is one block of bytes on both sides.
bool RowIsContiguous(Conversion conversion, const SideWalk& from, const SideWalk& to) {
    const int32_t bytes = SampleBytes(conversion, true);
    return (conversion == Conversion::k8To8 || conversion == Conversion::k8To16 ||
            conversion == Conversion::k16To16 || conversion == Conversion::k32To32) &&
           from.pixelStep == bytes && to.pixelStep == bytes;
}

// Packed 5-5-5 pixels to packed words, the common case, as one loop over indexes of
// buffers that do not overlap, which the compiler vectorises. Each component k moves to
// k << 3 in its byte; k >> 2 is then the top three bits of that byte brought down.
void WidenPacked555(const uint8_t* __restrict from, uint8_t* __restrict to, int32_t width) {
    for (int32_t x = 0; x < width; ++x) {
        const uint32_t pixel = Load16(from + 2 * x);
        const uint32_t high = (pixel & 0x7C00) << 9 | (pixel & 0x03E0) << 6 | (pixel & 0x001F) << 3;
        Store32(to + 4 * x, high | ((high >> 5) & 0x070707));
    }
}

// Moves one row sample by sample; the operation is fixed for the whole row so that the
// loop stays tight.
template <typename Move>
void EachSample(const uint8_t* from, uint8_t* to, ptrdiff_t fromStep, ptrdiff_t toStep,
                int32_t width, Move move) {
    for (int32_t x = 0; x < width; ++x, from += fromStep, to += toStep) move(from, to);
}

void ConvertRow(Conversion conversion, const uint8_t* from, uint8_t* to, const SideWalk& source,
                const SideWalk& destination, int32_t width) {
    if (conversion == Conversion::k1To1) {
        std::memmove(to, from, size_t(width + 7) / 8);
        return;
    }
    if (RowIsContiguous(conversion, source, destination)) {
        std::memmove(to, from, size_t(width) * size_t(SampleBytes(conversion, true)));
        return;
    }
    const ptrdiff_t fromStep = source.pixelStep;
    const ptrdiff_t toStep = destination.pixelStep;
    switch (conversion) {
        case Conversion::k8To8:
        case Conversion::k16To8:
            EachSample(from, to, fromStep, toStep, width,
                       [](const uint8_t* f, uint8_t* t) { *t = *f; });
            break;
        case Conversion::k16ToWord: {
            auto widen = [](const uint8_t* f, uint8_t* t) { Store32(t, Expand555(Load16(f))); };
            if (fromStep == 2 && toStep == 4) {
                WidenPacked555(from, to, width);
            } else {
                EachSample(from, to, fromStep, toStep, width, widen);
            }
            break;
        }
        case Conversion::k8To16:
        case Conversion::k16To16:
            EachSample(from, to, fromStep, toStep, width,
                       [](const uint8_t* f, uint8_t* t) { Store16(t, Load16(f)); });
            break;
        case Conversion::k24ToWord:
            EachSample(from, to, fromStep, toStep, width, [](const uint8_t* f, uint8_t* t) {
                Store32(t, uint32_t(f[0]) | uint32_t(f[1]) << 8 | uint32_t(f[2]) << 16);
            });
            break;
        case Conversion::k32To32:
            EachSample(from, to, fromStep, toStep, width,
                       [](const uint8_t* f, uint8_t* t) { Store32(t, Load32(f)); });
            break;
        default:
            break;
    }
}

// The walks of the range's channels on both sides, when every channel has one.
struct RangeWalks {
    static constexpr int32_t kMostChannels = 4;
    SideWalk from[kMostChannels];
    SideWalk to[kMostChannels];
    int32_t count = 0;
};

// The bytes a walk reaches over the size, first to one past the last.
SampleSpan WalkSpan(const SideWalk& walk, ShortPoint size, ptrdiff_t sampleBytes) {
    const ptrdiff_t down = ptrdiff_t(size.v - 1) * walk.rowStep;
    const ptrdiff_t across = ptrdiff_t(size.h - 1) * walk.pixelStep;
    return {
        walk.start + std::min<ptrdiff_t>(down, 0) + std::min<ptrdiff_t>(across, 0),
        walk.start + std::max<ptrdiff_t>(down, 0) + std::max<ptrdiff_t>(across, 0) + sampleBytes};
}

// 8-bit channels that share their row and pixel steps on each side, in buffers that do
// not overlap, move pixel by pixel in one pass instead of one pass per channel; the
// result is the same as moving them in turn.
bool InterleavedWalks(const PixelBufferDesc& source, const PixelBufferDesc& destination,
                      ShortPoint sourceOrigin, ShortPoint destinationOrigin, ShortPoint size,
                      const ChannelRange& range, RangeWalks* walks) {
    if (range.count < 2 || range.count > RangeWalks::kMostChannels) return false;
    const uint8_t* fromLow = nullptr;
    const uint8_t* fromHigh = nullptr;
    const uint8_t* toLow = nullptr;
    const uint8_t* toHigh = nullptr;
    for (int32_t c = 0; c < range.count; ++c) {
        SideWalk& from = walks->from[c];
        SideWalk& to = walks->to[c];
        if (!WalkFor(source, destination, Conversion::k8To8, true, range.firstSource + c,
                     sourceOrigin, &from) ||
            !WalkFor(destination, source, Conversion::k8To8, false, range.firstDestination + c,
                     destinationOrigin, &to)) {
            return false;
        }
        if (from.rowStep != walks->from[0].rowStep || from.pixelStep != walks->from[0].pixelStep ||
            to.rowStep != walks->to[0].rowStep || to.pixelStep != walks->to[0].pixelStep) {
            return false;
        }
        const SampleSpan fromSpan = WalkSpan(from, size, 1);
        const SampleSpan toSpan = WalkSpan(to, size, 1);
        const uint8_t* fromFirst = source.base + fromSpan.first;
        const uint8_t* toFirst = destination.base + toSpan.first;
        if (c == 0 || fromFirst < fromLow) fromLow = fromFirst;
        if (c == 0 || source.base + fromSpan.end > fromHigh) fromHigh = source.base + fromSpan.end;
        if (c == 0 || toFirst < toLow) toLow = toFirst;
        if (c == 0 || destination.base + toSpan.end > toHigh)
            toHigh = destination.base + toSpan.end;
    }
    walks->count = range.count;
    return fromHigh <= toLow || toHigh <= fromLow;
}

template <int32_t kCount>
void MoveInterleavedRow(const uint8_t* __restrict from, uint8_t* __restrict to,
                        const RangeWalks& walks, int32_t width) {
    ptrdiff_t fromAt[kCount];
    ptrdiff_t toAt[kCount];
    for (int32_t c = 0; c < kCount; ++c) {
        fromAt[c] = walks.from[c].start - walks.from[0].start;
        toAt[c] = walks.to[c].start - walks.to[0].start;
    }
    const ptrdiff_t fromStep = walks.from[0].pixelStep;
    const ptrdiff_t toStep = walks.to[0].pixelStep;
    for (int32_t x = 0; x < width; ++x, from += fromStep, to += toStep)
        for (int32_t c = 0; c < kCount; ++c) to[toAt[c]] = from[fromAt[c]];
}

// Channels whose samples lie side by side in each pixel, in channel order or against it
// (a tile keeps red and blue swapped), with steps known here, move by fixed offsets,
// which the compiler turns into a few wide moves.
template <int32_t kCount, int32_t kFromStep, int32_t kToStep, int32_t kFromWay, int32_t kToWay>
[[gnu::always_inline]] inline void MoveAdjacentRow(const uint8_t* __restrict from,
                                                   uint8_t* __restrict to, int32_t width) {
    for (int32_t x = 0; x < width; ++x)
        for (int32_t c = 0; c < kCount; ++c)
            to[ptrdiff_t(x) * kToStep + c * kToWay] = from[ptrdiff_t(x) * kFromStep + c * kFromWay];
}

// 1 when each channel's samples follow the one before, -1 when they precede it, else 0.
int32_t AdjacentWay(const SideWalk* walks, int32_t count) {
    bool forward = true;
    bool backward = true;
    for (int32_t c = 1; c < count; ++c) {
        forward = forward && walks[c].start == walks[0].start + c;
        backward = backward && walks[c].start == walks[0].start - c;
    }
    return forward ? 1 : backward ? -1 : 0;
}

using InterleavedRowMove = void (*)(const uint8_t*, uint8_t*, const RangeWalks&, int32_t);

#if defined(__x86_64__)
// Tile pixels to band pixels, red and blue swapped, built again for processors with
// SSSE3: the compiler then moves them with byte shuffles, several times faster.
[[gnu::target("ssse3")]] void TileToBandShuffled(const uint8_t* from, uint8_t* to,
                                                 const RangeWalks&, int32_t width) {
    MoveAdjacentRow<3, 4, 3, -1, 1>(from, to, width);
}

// Band pixels into tile pixels, the other way: `to` is the red byte, byte 2 of the tile's
// word, and each word is written whole, its fourth byte kept. Four pixels at a time while
// sixteen bytes of the band row remain to be loaded; then one by one.
[[gnu::target("ssse3")]] void BandToTileShuffled(const uint8_t* from, uint8_t* to,
                                                 const RangeWalks&, int32_t width) {
    uint8_t* words = to - 2;
    const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m128i kept = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
    int32_t x = 0;
    for (; x + 6 <= width; x += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 3 * x));
        auto* four = reinterpret_cast<__m128i*>(words + 4 * x);
        const __m128i old = _mm_and_si128(_mm_loadu_si128(four), kept);
        _mm_storeu_si128(four, _mm_or_si128(old, _mm_shuffle_epi8(pixels, order)));
    }
    for (; x < width; ++x) {
        const uint8_t* pixel = from + ptrdiff_t(x) * 3;
        const uint32_t rgb = uint32_t(pixel[0]) << 16 | uint32_t(pixel[1]) << 8 | pixel[2];
        uint8_t* word = words + ptrdiff_t(x) * 4;
        Store32(word, (Load32(word) & 0xFF000000u) | rgb);
    }
}

bool HasByteShuffle() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif

template <int32_t kCount, int32_t kFromStep, int32_t kToStep, int32_t kFromWay, int32_t kToWay>
void MoveAdjacent(const uint8_t* from, uint8_t* to, const RangeWalks&, int32_t width) {
    MoveAdjacentRow<kCount, kFromStep, kToStep, kFromWay, kToWay>(from, to, width);
}

// The row move for the walks: three-channel band pixels against four-byte tile pixels,
// both ways, are the common ones.
InterleavedRowMove RowMoveFor(const RangeWalks& walks) {
    const ptrdiff_t fromStep = walks.from[0].pixelStep;
    const ptrdiff_t toStep = walks.to[0].pixelStep;
    const int32_t fromWay = AdjacentWay(walks.from, walks.count);
    const int32_t toWay = AdjacentWay(walks.to, walks.count);
#if defined(__x86_64__)
    // A tile's red byte is byte 2 of its word; the rows keep words aligned.
    auto redOfWord = [](const SideWalk& walk) {
        return walk.start % 4 == 2 && walk.rowStep % 4 == 0;
    };
    const bool shuffle = walks.count == 3 && HasByteShuffle();
    if (shuffle && fromStep == 4 && toStep == 3 && fromWay == -1 && toWay == 1)
        return TileToBandShuffled;
    if (shuffle && fromStep == 3 && toStep == 4 && fromWay == 1 && toWay == -1 &&
        redOfWord(walks.to[0]))
        return BandToTileShuffled;
#endif
    if (walks.count == 3 && fromStep == 4 && toStep == 3 && toWay == 1) {
        if (fromWay == -1) return MoveAdjacent<3, 4, 3, -1, 1>;
        if (fromWay == 1) return MoveAdjacent<3, 4, 3, 1, 1>;
    }
    if (walks.count == 3 && fromStep == 3 && toStep == 4 && fromWay == 1) {
        if (toWay == -1) return MoveAdjacent<3, 3, 4, 1, -1>;
        if (toWay == 1) return MoveAdjacent<3, 3, 4, 1, 1>;
    }
    if (walks.count == 2) return MoveInterleavedRow<2>;
    if (walks.count == 3) return MoveInterleavedRow<3>;
    return MoveInterleavedRow<4>;
}

void MoveInterleaved(const PixelBufferDesc& source, const PixelBufferDesc& destination,
                     ShortPoint size, const RangeWalks& walks) {
    const InterleavedRowMove move = RowMoveFor(walks);
    for (int32_t y = 0; y < size.v; ++y) {
        const uint8_t* from = source.base + walks.from[0].start + y * walks.from[0].rowStep;
        uint8_t* to = destination.base + walks.to[0].start + y * walks.to[0].rowStep;
        move(from, to, walks, size.h);
    }
}

}  // namespace

void SetIdentityChannelOrder(int16_t* order) {
    for (int i = 0; i < kChannelOrderSize; ++i) order[i] = int16_t(i);
}

bool ChannelOffset(const PixelBufferDesc& desc, int32_t index, int32_t* rowStep, int32_t* pixelStep,
                   const int16_t* otherOrder, ptrdiff_t* offset) {
    const int32_t bytes = desc.bitsPerChannel / 8;
    if (desc.layoutKind == kLayoutPlanar) {
        if (index < 0 || desc.channelCount <= 0) return false;
        *rowStep = desc.rowBytes;
        *pixelStep = desc.channelCount;
        *offset = ptrdiff_t(index % desc.channelCount) * bytes +
                  ptrdiff_t(index / desc.channelCount) * desc.planeSize;
        return true;
    }
    if (desc.layoutKind == kLayoutTile && desc.bitsPerChannel < 24) {
        int32_t k = index;
        if (otherOrder != nullptr) {
            if (index < 0 || index >= kChannelOrderSize) return false;
            const int32_t mapped = otherOrder[index];
            if (mapped < 0 || mapped >= kChannelOrderSize) return false;
            k = desc.channelOrder[mapped];
        }
        if (k < 0) return false;
        if (k <= 3) {
            *rowStep = desc.rowBytes;
            *pixelStep = desc.channelCount;
            *offset = ptrdiff_t(k) * bytes;
        } else {
            *rowStep = desc.rowBytes / 4;
            *pixelStep = 1;
            *offset = ptrdiff_t(desc.planeSize) * k;
        }
        return true;
    }
    *rowStep = desc.rowBytes;
    *pixelStep = desc.channelCount;
    *offset = 0;
    return true;
}

bool ChannelSpan(const PixelBufferDesc& source, const PixelBufferDesc& destination, bool ofSource,
                 int32_t sourceIndex, int32_t destinationIndex, ShortPoint origin, ShortPoint size,
                 SampleSpan* span) {
    const Conversion conversion = ConversionFor(source, destination);
    if (conversion == Conversion::kNone || size.h <= 0 || size.v <= 0) return false;
    const PixelBufferDesc& side = ofSource ? source : destination;
    const PixelBufferDesc& other = ofSource ? destination : source;
    SideWalk walk;
    if (!WalkFor(side, other, conversion, ofSource, ofSource ? sourceIndex : destinationIndex,
                 origin, &walk)) {
        return false;
    }
    if (conversion == Conversion::k1To1) {
        // A row of bits is one block of bytes whatever the pixel step says.
        walk.pixelStep = 0;
        *span = WalkSpan(walk, size, (size.h + 7) / 8);
    } else {
        *span = WalkSpan(walk, size, SampleBytes(conversion, ofSource));
    }
    return true;
}

void ConvertRect(const PixelBufferDesc& source, const PixelBufferDesc& destination,
                 ShortPoint sourceOrigin, ShortPoint destinationOrigin, ShortPoint size,
                 const ChannelRange& range) {
    const Conversion conversion = ConversionFor(source, destination);
    if (conversion == Conversion::kNone || size.h <= 0 || size.v <= 0) return;
    RangeWalks walks;
    if (conversion == Conversion::k8To8 &&
        InterleavedWalks(source, destination, sourceOrigin, destinationOrigin, size, range,
                         &walks)) {
        MoveInterleaved(source, destination, size, walks);
        return;
    }
    for (int32_t c = 0; c < range.count; ++c) {
        SideWalk from;
        SideWalk to;
        if (!WalkFor(source, destination, conversion, true, range.firstSource + c, sourceOrigin,
                     &from) ||
            !WalkFor(destination, source, conversion, false, range.firstDestination + c,
                     destinationOrigin, &to)) {
            continue;
        }
        for (int32_t y = 0; y < size.v; ++y) {
            ConvertRow(conversion, source.base + from.start + y * from.rowStep,
                       destination.base + to.start + y * to.rowStep, from, to, size.h);
        }
    }
}
