#include "platform/raster/LineRaster.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "platform/raster/RasterOps.h"

namespace {

int64_t FloorDiv(int64_t numerator, int64_t denominator) {
    int64_t quotient = numerator / denominator;
    if (numerator % denominator != 0 && numerator < 0) --quotient;
    return quotient;
}

int64_t CeilDiv(int64_t numerator, int64_t denominator) {
    return -FloorDiv(-numerator, denominator);
}

// One segment, walked from its left end. At major offset i the minor offset is
// m(i) = floor((2 i s + M - 1 + c) / 2M), with c = 1 on rising segments.
struct Segment {
    int32_t h1 = 0;
    int32_t v1 = 0;
    int32_t major = 0;  // M
    int32_t minor = 0;  // s
    int32_t tieUp = 0;  // c
    bool vMajor = false;
    bool upward = false;
    // The offsets drawn, both ends included.
    int64_t first = 0;
    int64_t last = 0;

    int64_t MinorAt(int64_t i) const {
        return FloorDiv(2 * i * minor + major - 1 + tieUp, 2 * int64_t{major});
    }
    bool IsEmpty() const { return first > last; }
};

Segment MakeSegment(ShortPoint p1, ShortPoint p2) {
    const bool exchanged = p1.h > p2.h;
    if (exchanged) std::swap(p1, p2);
    Segment segment;
    segment.h1 = p1.h;
    segment.v1 = p1.v;
    const int32_t dh = p2.h - p1.h;
    const int32_t dv = p2.v > p1.v ? p2.v - p1.v : p1.v - p2.v;
    segment.upward = p2.v < p1.v;
    segment.tieUp = segment.upward ? 1 : 0;
    segment.vMajor = dv > dh;
    segment.major = segment.vMajor ? dv : dh;
    segment.minor = segment.vMajor ? dh : dv;
    // The given end point is never drawn; after an exchange it is the left end.
    segment.first = exchanged ? 1 : 0;
    segment.last = exchanged ? segment.major : segment.major - 1;
    return segment;
}

void NarrowMajor(Segment& segment, int64_t low, int64_t high) {
    segment.first = std::max(segment.first, low);
    segment.last = std::min(segment.last, high);
}

// Keeps the offsets whose m(i) lies in low..high; m never decreases along the segment.
void NarrowMinor(Segment& segment, int64_t low, int64_t high) {
    if (segment.minor == 0) {
        if (low > 0 || high < 0) segment.last = segment.first - 1;
        return;
    }
    const int64_t twoM = 2 * int64_t{segment.major}, twoS = 2 * int64_t{segment.minor};
    const int64_t k = segment.major - 1 + segment.tieUp;
    // m(i) >= low  <=>  2 i s + k >= 2M low
    segment.first = std::max(segment.first, CeilDiv(twoM * low - k, twoS));
    // m(i) <= high  <=>  2 i s + k < 2M (high + 1)
    segment.last = std::min(segment.last, CeilDiv(twoM * (high + 1) - k, twoS) - 1);
}

void ClipSegment(Segment& segment, const ShortRect& clip) {
    // The rectangle's half-open extent as offsets from the start point along each axis;
    // on a rising segment v offsets count upwards.
    const int64_t hLow = clip.left - segment.h1, hHigh = clip.right - 1 - segment.h1;
    const int64_t vLow = segment.upward ? segment.v1 - (clip.bottom - 1) : clip.top - segment.v1;
    const int64_t vHigh = segment.upward ? segment.v1 - clip.top : clip.bottom - 1 - segment.v1;
    if (segment.vMajor) {
        NarrowMajor(segment, vLow, vHigh);
        NarrowMinor(segment, hLow, hHigh);
    } else {
        NarrowMajor(segment, hLow, hHigh);
        NarrowMinor(segment, vLow, vHigh);
    }
}

// Run-length slices: consecutive pixels along runStep share one quotient of
// (2 i a + k) / 2M; between runs the walk moves by gapStep. Runs after the first are
// q or q + 1 long, chosen by the error term.
struct RunPlan {
    int64_t count = 0;      // pixels to write
    int64_t slope = 0;      // a: the minor difference, or M - s for diagonal runs
    int64_t twoM = 0;       // 2M
    int64_t remainder = 0;  // (2 i a + k) mod 2M at the first pixel
    ptrdiff_t runStep = 0;
    ptrdiff_t gapStep = 0;
};

template <typename Pixel>
void WritePixel(uint8_t* address, Pixel pen) {
    Pixel old;
    std::memcpy(&old, address, sizeof old);
    constexpr auto op = kRasterOps<Pixel>[kRasterCopyPen];
    const Pixel result = op(pen, old);
    std::memcpy(address, &result, sizeof result);
}

template <typename Pixel>
void WriteRun(uint8_t*& address, int64_t length, ptrdiff_t step, Pixel pen) {
    for (int64_t k = 1; k < length; ++k) {
        WritePixel(address, pen);
        address += step;
    }
    WritePixel(address, pen);
}

template <typename Pixel>
void WriteRuns(uint8_t* address, const RunPlan& plan, Pixel pen) {
    if (plan.slope == 0) return WriteRun(address, plan.count, plan.runStep, pen);
    const int64_t twoA = 2 * plan.slope;
    const int64_t fullRun = plan.twoM / twoA, longThreshold = plan.twoM % twoA;
    int64_t remainder = plan.remainder;
    int64_t length = CeilDiv(plan.twoM - remainder, twoA);
    int64_t left = plan.count;
    for (;;) {
        length = std::min(length, left);
        WriteRun(address, length, plan.runStep, pen);
        left -= length;
        if (left == 0) return;
        address += plan.gapStep;
        remainder += twoA * length - plan.twoM;
        length = fullRun + (remainder < longThreshold ? 1 : 0);
    }
}

int32_t BytesPerPixel(int16_t depth) {
    if (depth == 8) return 1;
    if (depth == 16) return 2;
    return 4;
}

template <typename Pixel>
void WriteSegment(const LineBufferDesc& buffer, const Segment& segment, Pixel pen) {
    const int64_t i0 = segment.first, m0 = segment.MinorAt(i0);
    const int64_t h = segment.h1 + (segment.vMajor ? m0 : i0);
    const int64_t vOffset = segment.vMajor ? i0 : m0;
    const int64_t v = segment.upward ? segment.v1 - vOffset : segment.v1 + vOffset;
    const uint32_t rowOffset = (static_cast<uint32_t>(v) * buffer.rowBytes) & 0xFFFFu;
    uint8_t* address = buffer.baseAddress + rowOffset + h * int64_t{sizeof(Pixel)};

    const ptrdiff_t vStep = segment.upward ? -ptrdiff_t{buffer.rowBytes} : buffer.rowBytes;
    const ptrdiff_t majorStep = segment.vMajor ? vStep : ptrdiff_t{sizeof(Pixel)};
    const ptrdiff_t diagonalStep = vStep + ptrdiff_t{sizeof(Pixel)};
    RunPlan plan;
    plan.count = segment.last - segment.first + 1;
    plan.twoM = 2 * int64_t{segment.major};
    const int64_t s = segment.minor, bigM = segment.major;
    if (2 * s > bigM) {
        // Runs along the diagonal: the count of major-only steps, i - m(i), is
        // floor((2 i (M - s) + M - c) / 2M).
        plan.slope = bigM - s;
        plan.remainder = (2 * i0 * plan.slope + bigM - segment.tieUp) % plan.twoM;
        plan.runStep = diagonalStep;
        plan.gapStep = majorStep;
    } else {
        plan.slope = s;
        plan.remainder = (2 * i0 * s + bigM - 1 + segment.tieUp) % plan.twoM;
        plan.runStep = majorStep;
        plan.gapStep = diagonalStep;
    }
    WriteRuns(address, plan, pen);
}

void DrawSegment(const LineBufferDesc& buffer, ShortPoint p1, ShortPoint p2, uint32_t pixelValue,
                 const ShortRect* clip) {
    Segment segment = MakeSegment(p1, p2);
    if (segment.major == 0) return;
    if (clip != nullptr) ClipSegment(segment, *clip);
    if (segment.IsEmpty()) return;
    switch (BytesPerPixel(buffer.depth)) {
        case 1:
            return WriteSegment(buffer, segment, static_cast<uint8_t>(pixelValue));
        case 2:
            return WriteSegment(buffer, segment, static_cast<uint16_t>(pixelValue));
        default:
            return WriteSegment(buffer, segment, pixelValue);
    }
}

}  // namespace

void RasterizePolyline(const LineBufferDesc& buffer, int32_t count, const ShortPoint* points,
                       uint32_t pixelValue, int32_t /*reserved*/, const ShortRect* clip) {
    if (points == nullptr || buffer.baseAddress == nullptr) return;
    for (int32_t index = 0; index + 1 < count; ++index)
        DrawSegment(buffer, points[index], points[index + 1], pixelValue, clip);
}
