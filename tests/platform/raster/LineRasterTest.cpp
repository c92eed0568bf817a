/*
 * Draws polylines with RasterizePolyline and compares the pixels written with a set listed by hand
 * or worked out by ReferenceSegment. The fixture shifts points and clip onto a small canvas,
 * draws, then shifts the pixels found back, so its tests are written in coordinates around zero.
 * The tests outside the fixture hand over memory of their own, because they look at long runs, the
 * bytes of one pixel and the addressing of rows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "platform/raster/LineRaster.h"
#include "tests/support/platform/LineReference.h"

namespace {

// Segments are drawn shifted by kShift so that negative coordinates land on the canvas.
constexpr int16_t kShift = 12;
// With the shift of 12 the canvas holds unshifted coordinates from -12 to 19, so a segment between
// -6 and 6 lands on 6 to 18, clear of the edges.
constexpr int32_t kSide = 32;

ShortPoint Shifted(int32_t h, int32_t v) {
    return {static_cast<int16_t>(h + kShift), static_cast<int16_t>(v + kShift)};
}

class LineRasterTest : public ::testing::Test {
protected:
    LineBufferDesc Buffer() {
        LineBufferDesc buffer;
        buffer.width = kSide;
        buffer.height = kSide;
        // The stride is taken from the canvas, not worked out as kSide * 4, so the descriptor also
        // holds for rows longer than the visible width.
        buffer.rowBytes = canvas_.RowBytes();
        buffer.depth = 32;
        buffer.baseAddress = reinterpret_cast<uint8_t*>(canvas_.pixels.data());
        return buffer;
    }

    // The pixels drawn for the polyline, in unshifted coordinates.
    std::set<Pixel> Draw(std::vector<ShortPoint> points, const ShortRect* clip = nullptr) {
        // The vector is the function's own copy, so shifting in place leaves the caller's points
        // alone.
        for (ShortPoint& point : points) point = Shifted(point.h, point.v);
        // Declared outside the branch because its address goes to RasterizePolyline below. The
        // members run top, left, bottom, right: the clip {-2, -3, 3, 2} becomes {10, 9, 15, 14}.
        ShortRect shiftedClip;
        if (clip != nullptr)
            shiftedClip = {WrapShort(clip->top + kShift), WrapShort(clip->left + kShift),
                           WrapShort(clip->bottom + kShift), WrapShort(clip->right + kShift)};
        // Without a clip from the test the canvas bounds take its place, so the fixture passes a
        // rectangle in either case.
        const ShortRect canvasRect{0, 0, kSide, kSide};
        RasterizePolyline(Buffer(), static_cast<int32_t>(points.size()), points.data(), 1, 0,
                          clip != nullptr ? &shiftedClip : &canvasRect);
        std::set<Pixel> drawn;
        // Tests call Draw many times on one canvas and rely on TakeSet leaving it blank for the
        // next call. A set holds a pixel once, so writing it twice does not show here.
        for (const Pixel& p : canvas_.TakeSet())
            drawn.insert({p.first - kShift, p.second - kShift});
        return drawn;
    }

    Canvas canvas_{kSide, kSide, kSide + 3};
};

// One segment and its complete result; the sets are compared whole, so an extra pixel fails as
// well as a missing one.
struct SegmentCase {
    ShortPoint from;
    ShortPoint to;
    std::set<Pixel> pixels;
};

// Every octant, both directions of walking, ties in both halves, and the run shapes
// (runs along the major axis, runs along the diagonal, a single run).
TEST_F(LineRasterTest, SegmentsCoverTheirExactPixels) {
    // The point walked to is left out, so swapping the ends changes which end is drawn. A tie
    // falls toward the end with the smaller v: from (0, 0) to (4, 2), h 1 lies at v 0.5 and gives
    // 0, while from (0, 0) to (1, -2), v -1 lies at h 0.5 and gives 1.
    const SegmentCase cases[] = {
        {{0, 0}, {4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {{4, 2}, {0, 0}, {{1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {{0, 2}, {4, 0}, {{0, 2}, {1, 1}, {2, 1}, {3, 0}}},
        {{0, 0}, {1, 2}, {{0, 0}, {0, 1}}},
        {{0, 0}, {1, -2}, {{0, 0}, {1, -1}}},
        {{0, 0}, {2, 4}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {{0, 0}, {-2, 4}, {{0, 0}, {0, 1}, {-1, 2}, {-1, 3}}},
        {{0, 0}, {-4, 2}, {{-3, 1}, {-2, 1}, {-1, 0}, {0, 0}}},
        {{0, 0}, {-4, -2}, {{-3, -2}, {-2, -1}, {-1, -1}, {0, 0}}},
        {{0, 0}, {-2, -4}, {{-2, -3}, {-1, -2}, {-1, -1}, {0, 0}}},
        {{0, 0}, {2, -4}, {{0, 0}, {1, -1}, {1, -2}, {2, -3}}},
        {{0, 0}, {4, -2}, {{0, 0}, {1, -1}, {2, -1}, {3, -2}}},
        {{0, 0}, {5, 4}, {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 3}}},
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {{0, 0}, {3, -3}, {{0, 0}, {1, -1}, {2, -2}}},
        {{0, 0}, {-3, 0}, {{-2, 0}, {-1, 0}, {0, 0}}},
        {{0, 0}, {0, -3}, {{0, 0}, {0, -1}, {0, -2}}},
        {{0, 0}, {0, 3}, {{0, 0}, {0, 1}, {0, 2}}},
        {{0, 0}, {7, 1}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 1}, {6, 1}}},
    };
    for (const SegmentCase& c : cases) {
        EXPECT_EQ(Draw({c.from, c.to}), c.pixels)
            << "(" << c.from.h << ", " << c.from.v << ") to (" << c.to.h << ", " << c.to.v << ")";
    }
}

// Tries all 13^4 = 28561 pairs of ends, among them segments of no length. ASSERT stops at the
// first mismatch, so a broken rule does not flood the log.
TEST_F(LineRasterTest, EverySmallSegmentMatchesTheDefinition) {
    for (int16_t h1 = -6; h1 <= 6; ++h1)
        for (int16_t v1 = -6; v1 <= 6; ++v1)
            for (int16_t h2 = -6; h2 <= 6; ++h2)
                for (int16_t v2 = -6; v2 <= 6; ++v2) {
                    const ShortPoint from{h1, v1}, to{h2, v2};
                    ASSERT_EQ(Draw({from, to}), ReferenceSegment(from, to))
                        << "(" << h1 << ", " << v1 << ") to (" << h2 << ", " << v2 << ")";
                }
}

// Clipping narrows the range of offsets only: the result is the unclipped pixels that
// lie inside, for rectangles cutting every edge, touching it or missing the segment.
TEST_F(LineRasterTest, ClippedSegmentsKeepTheirPixelsInside) {
    // Bottom and right are exclusive: {0, 0, 1, 1} is the single pixel (0, 0), and {3, 3, 3, 9}
    // has no rows, so nothing may be drawn in it.
    const ShortRect clips[] = {{-2, -3, 3, 2}, {0, 0, 1, 1}, {-6, 1, 6, 2}, {2, -6, 3, 6},
                               {-1, -1, 4, 5}, {5, 5, 6, 6}, {3, 3, 3, 9}};
    for (const ShortRect& clip : clips)
        for (int16_t h1 = -6; h1 <= 6; h1 += 2)
            for (int16_t v1 = -6; v1 <= 6; ++v1)
                for (int16_t h2 = -6; h2 <= 6; ++h2)
                    for (int16_t v2 = -6; v2 <= 6; v2 += 3) {
                        const ShortPoint from{h1, v1}, to{h2, v2};
                        ASSERT_EQ(Draw({from, to}, &clip),
                                  ClipPixels(ReferenceSegment(from, to), clip))
                            << "(" << h1 << ", " << v1 << ") to (" << h2 << ", " << v2 << ") in ("
                            << clip.top << ", " << clip.left << ", " << clip.bottom << ", "
                            << clip.right << ")";
                    }
}

TEST_F(LineRasterTest, HorizontalSegmentsOnTheClipEdges) {
    // The clip holds v 2 to 5 and h 1 to 4. Row 1 is just above it, row 5 is its last row and row
    // 6 is already outside.
    const ShortRect clip{2, 1, 6, 5};
    EXPECT_TRUE(Draw({{0, 1}, {9, 1}}, &clip).empty());
    EXPECT_EQ(Draw({{0, 5}, {9, 5}}, &clip), (std::set<Pixel>{{1, 5}, {2, 5}, {3, 5}, {4, 5}}));
    EXPECT_TRUE(Draw({{0, 6}, {9, 6}}, &clip).empty());
    // Here the segment is vertical: h 3 lies left of the rectangle's first column, 5.
    const ShortRect right{2, 5, 6, 9};
    EXPECT_TRUE(Draw({{3, 0}, {3, 9}}, &right).empty());
}

TEST_F(LineRasterTest, PolylinesWriteCornersOnceAndLeaveTheLastPoint) {
    // Each side leaves out its end, which the next side draws as its start. The four sides of two
    // pixels make 8, and the closing point (0, 0) is there because the first side starts on it.
    EXPECT_EQ(Draw({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}),
              (std::set<Pixel>{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}));
    EXPECT_EQ(Draw({{0, 0}, {2, 0}, {2, 2}}), (std::set<Pixel>{{0, 0}, {1, 0}, {2, 0}, {2, 1}}));
    EXPECT_TRUE(Draw({{3, 3}, {3, 3}}).empty());
    EXPECT_TRUE(Draw({{3, 3}}).empty());
    EXPECT_TRUE(Draw({}).empty());
}

// Long segments exercise the run lengths and the error term over many runs. An 8-bit
// buffer of 250 rows keeps every row offset below 65536.
TEST(LineRasterLongTest, LongSegmentsMatchTheDefinition) {
    constexpr int32_t kSideLong = 250;
    std::vector<uint8_t> memory(kSideLong * kSideLong, 0);
    const LineBufferDesc buffer{kSideLong, kSideLong, kSideLong, 8, memory.data()};
    // One byte is one pixel and a row has no padding, so index 503 is h 3, v 2. The memory is
    // cleared afterwards, or the next round would find this round's pixels too.
    auto takeSet = [&memory] {
        std::set<Pixel> set;
        for (int32_t index = 0; index < kSideLong * kSideLong; ++index)
            if (memory[index] != 0) set.insert({index % kSideLong, index / kSideLong});
        std::fill(memory.begin(), memory.end(), 0);
        return set;
    };
    const ShortRect whole{0, 0, kSideLong, kSideLong}, inner{37, 41, 151, 160};
    // The fixed seed gives the same segments on every run, so a failure can be repeated. The
    // unsigned arithmetic wraps, as the generator needs.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The remainder 0 to 399 less 75 gives -75 to 324, so ends fall before, inside and beyond
        // the 250 pixels of the buffer.
        return static_cast<int16_t>(static_cast<int32_t>((seed >> 16) % 400) - 75);
    };
    for (int32_t round = 0; round < 200; ++round) {
        // Braced initialisers are evaluated from left to right, so the order of the four calls is
        // fixed.
        const ShortPoint points[2] = {{next(), next()}, {next(), next()}};
        const ShortRect& rect = round % 2 == 0 ? whole : inner;
        RasterizePolyline(buffer, 2, points, 7, 0, &rect);
        ASSERT_EQ(takeSet(), ClipPixels(ReferenceSegment(points[0], points[1]), rect))
            << "(" << points[0].h << ", " << points[0].v << ") to (" << points[1].h << ", "
            << points[1].v << ")";
    }
}

// Each depth writes its own pixel width, taking the low bits of the value, and leaves
// the bytes around it alone.
TEST(LineRasterDepthTest, EachDepthWritesItsPixelWidth) {
    struct DepthCase {
        int16_t depth;
        int32_t bytes;
    };
    // Depth 24 is expected to take four bytes a pixel, just like 32.
    for (const DepthCase& c :
         {DepthCase{8, 1}, DepthCase{16, 2}, DepthCase{32, 4}, DepthCase{24, 4}}) {
        // Eight pixels take at most 32 bytes, so each row ends in padding that must keep its fill.
        constexpr uint16_t kRowBytes = 40;
        std::vector<uint8_t> memory(kRowBytes * 4, 0xEE);
        LineBufferDesc buffer{8, 4, kRowBytes, c.depth, memory.data()};
        const ShortPoint points[2] = {{1, 2}, {4, 2}};
        RasterizePolyline(buffer, 2, points, 0x11223344u, 0, nullptr);
        // The value's bytes with the lowest first: depth 8 writes 44, depth 16 writes 44 33. None
        // equals the fill 0xEE, so each write shows.
        const uint8_t value[4] = {0x44, 0x33, 0x22, 0x11};
        for (int32_t offset = 0; offset < static_cast<int32_t>(memory.size()); ++offset) {
            const int32_t row = offset / kRowBytes, column = offset % kRowBytes;
            // Pixels 1 to 3 are drawn and 4, the end, is not. At depth 16 that is columns 2 to 7
            // of row 2.
            const bool drawn = row == 2 && column >= c.bytes && column < 4 * c.bytes;
            const uint8_t expected = drawn ? value[column % c.bytes] : 0xEE;
            ASSERT_EQ(memory[offset], expected) << "depth " << c.depth << " byte " << offset;
        }
    }
}

// Rows are addressed with a 16-bit offset: row 256 of 256-byte rows lands on row 0.
TEST(LineRasterDepthTest, RowOffsetsWrapAt16Bits) {
    // Row 256 has memory of its own, so the last check can read offset 65536 + 3 and find it still
    // blank.
    std::vector<uint8_t> memory(256 * 257, 0);
    LineBufferDesc buffer{256, 257, 256, 8, memory.data()};
    const ShortPoint points[2] = {{3, 256}, {5, 256}};
    RasterizePolyline(buffer, 2, points, 9, 0, nullptr);
    EXPECT_EQ(memory[3], 9);
    EXPECT_EQ(memory[4], 9);
    EXPECT_EQ(memory[256 * 256 + 3], 0);
}

}  // namespace
