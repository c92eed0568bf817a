/*
 * Checks ConvertRect, which moves a rectangle of samples between two described buffers, and
 * ChannelOffset, which finds where a channel lies. Planar wraps plain byte vectors as both sides,
 * and destinations are compared whole, filler included, so a stray write fails as surely as a
 * missing one. The earlier tests compare with literal values; the last two run the same move with
 * its channels together and then one by one, from equal starting bytes, and expect equal buffers.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "images/PixelBuffer.h"

namespace {

constexpr uint8_t kUntouched = 0xEE;

// The descriptor points into the vector, which must outlive it and keep its size. A plane size of
// 0 suits callers that stay within the channels of one pixel; tests that need a tile change
// layoutKind afterwards.
PixelBufferDesc Planar(std::vector<uint8_t>& bytes, int16_t bits, int16_t channels,
                       int32_t rowBytes, int32_t planeSize = 0) {
    PixelBufferDesc desc;
    desc.base = bytes.data();
    desc.bitsPerChannel = bits;
    desc.channelCount = channels;
    desc.rowBytes = rowBytes;
    desc.planeSize = planeSize;
    desc.layoutKind = kLayoutPlanar;
    SetIdentityChannelOrder(desc.channelOrder);
    return desc;
}

struct SizePairCase {
    const char* name;
    // Row bytes are the distance between rows and may exceed the packed pixels: the first case
    // writes two one-byte pixels into rows of 3, and the third byte must keep its filler.
    int16_t fromBits, fromChannels, fromRowBytes;
    int16_t toBits, toChannels, toRowBytes;
    int16_t width;
    std::vector<uint8_t> source;    // two rows
    std::vector<uint8_t> expected;  // the whole destination of two rows; empty: untouched
};

// Sample size and channel count together decide whether a pair converts: 24-bit pixels become
// words for 8 bits by 4 channels, while 8 bits by 1 channel leaves the destination as it was.
TEST(ConvertRectTest, EachPairOfSampleSizesMovesItsOwnWay) {
    // The 5-5-5 values are little-endian and widen by repeating their high bits: 00 40 is 0x4000,
    // a top field of 16, which becomes 16 << 3 | 16 >> 2 = 0x84 in byte 2. The fourth byte of each
    // word is written as 0, not skipped. In the 1-bit case 10 pixels round up to 2 bytes, and the
    // second, 0xC3, is copied whole although just two of its bits belong to the rectangle.
    const SizePairCase cases[] = {
        {"8 to 8", 8, 1, 2, 8, 1, 3, 2, {1, 2, 3, 4}, {1, 2, 0xEE, 3, 4, 0xEE}},
        {"8 to 16: byte pairs",
         8,
         2,
         4,
         16,
         1,
         4,
         2,
         {1, 2, 3, 4, 5, 6, 7, 8},
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"8 to 16: one byte a pixel", 8, 1, 3, 16, 1, 4, 2, {1, 2, 3, 4, 5, 6}, {}},
        {"5-5-5 to words",
         16,
         1,
         4,
         8,
         4,
         8,
         2,
         {0xFF, 0x7F, 0x1F, 0x00, 0x00, 0x7C, 0x00, 0x40},
         {0xFF, 0xFF, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0x84, 0}},
        {"16 to 8: low bytes", 16, 1, 4, 8, 1, 2, 2, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 3, 5, 7}},
        {"16 to 16", 16, 1, 4, 16, 1, 4, 2, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"24 to words",
         24,
         1,
         6,
         8,
         4,
         8,
         2,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0}},
        {"32 to 32",
         32,
         1,
         8,
         32,
         1,
         8,
         2,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {"1 to 1: whole bytes",
         1,
         1,
         2,
         1,
         1,
         3,
         10,
         {0xA5, 0xC3, 0x5A, 0x3C},
         {0xA5, 0xC3, 0xEE, 0x5A, 0x3C, 0xEE}},
        {"8 to 32", 8, 1, 2, 32, 1, 8, 2, {1, 2, 3, 4}, {}},
        {"32 to 8", 32, 1, 8, 8, 1, 2, 2, std::vector<uint8_t>(16, 1), {}},
        {"24 to one 8-bit channel", 24, 1, 6, 8, 1, 2, 2, std::vector<uint8_t>(12, 1), {}},
        {"16 to 32", 16, 1, 4, 32, 1, 8, 2, std::vector<uint8_t>(8, 1), {}},
        {"4 to 4", 4, 1, 1, 4, 1, 1, 2, {0x12, 0x34}, {}},
        {"2 to 8", 2, 1, 1, 8, 1, 2, 2, {0x12, 0x34}, {}},
    };
    for (const SizePairCase& c : cases) {
        std::vector<uint8_t> source = c.source;
        std::vector<uint8_t> destination(size_t(2 * c.toRowBytes), kUntouched);
        // Origins and size give x before y. The last argument is the first source channel, the
        // first destination channel and the number of channels.
        ConvertRect(Planar(source, c.fromBits, c.fromChannels, c.fromRowBytes),
                    Planar(destination, c.toBits, c.toChannels, c.toRowBytes), {0, 0}, {0, 0},
                    {c.width, 2}, {0, 0, 1});
        // An empty list stands for a full-size buffer of filler, so an unwanted write anywhere
        // fails.
        const std::vector<uint8_t> expected =
            c.expected.empty() ? std::vector<uint8_t>(destination.size(), kUntouched) : c.expected;
        EXPECT_EQ(destination, expected) << c.name;
    }
}

TEST(ConvertRectTest, EightBitSourcesGiveSixteenBitValuesFromInsideTheirPixels) {
    // Two pixels of three bytes: channels 0 and 1 start a value inside their pixel; the
    // value of channel 2 would take the next pixel's first byte.
    std::vector<uint8_t> source = {1, 2, 3, 4, 5, 6};
    std::vector<uint8_t> destination(12, kUntouched);
    ConvertRect(Planar(source, 8, 3, 6), Planar(destination, 16, 3, 12), {0, 0}, {0, 0}, {2, 1},
                {0, 0, 3});
    // Values overlap in the source: in the first pixel channel 0 takes bytes 1, 2 and channel 1
    // takes 2, 3. Channel 2 starts at the pixel's last byte, so its two destination bytes keep
    // 0xEE.
    EXPECT_EQ(destination, (std::vector<uint8_t>{1, 2, 2, 3, 0xEE, 0xEE, 4, 5, 5, 6, 0xEE, 0xEE}));
}

TEST(ConvertRectTest, OriginsAndChannelsPickTheSamples) {
    // A 3 x 3 source of interleaved pairs (value 10 x + y, and 100 + that); the second
    // channel of the 2 x 2 block at (1, 1) goes to channel 2 of a three-channel buffer.
    std::vector<uint8_t> source;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            source.push_back(uint8_t(10 * x + y));
            source.push_back(uint8_t(110 + 10 * x + y));
        }
    }
    std::vector<uint8_t> destination(2 * 6, kUntouched);
    ConvertRect(Planar(source, 8, 2, 6), Planar(destination, 8, 3, 6), {1, 1}, {0, 0}, {2, 2},
                {1, 2, 1});
    // Channel 1 at (1, 1) holds 110 + 10 + 1 = 121, its right neighbour 131, and the row below 122
    // and 132. The filler shows that the other two channels of a pixel are left alone.
    const std::vector<uint8_t> expected = {0xEE, 0xEE, 121, 0xEE, 0xEE, 131,
                                           0xEE, 0xEE, 122, 0xEE, 0xEE, 132};
    EXPECT_EQ(destination, expected);
}

// The last three fields count only when valid is true. The row step is in bytes but the pixel step
// is in samples: 16-bit pixels of three channels step by 3.
struct OffsetCase {
    const char* name;
    int16_t kind, bits, channels;
    bool otherOrder;  // the other side's order is 3, 2, 1, 0, 4, 5, ...
    int32_t index;
    bool valid;
    ptrdiff_t offset;
    int32_t rowStep, pixelStep;
};

// A planar index divides by the channel count: 5 with 4 channels is plane 1, channel 1, so 1000 +
// 1; with 16-bit samples, 4 with 3 channels is 1000 + 1 * 2. A tile looks the index up in the
// other side's order first, then in its own: 3 gives 0, and entry 0 gives byte 2. Indexes past the
// pixel's four bytes are planes of one byte a pixel, so 6 lies at 6 * 1000 with rows of 64 / 4 =
// 16.
TEST(ChannelOffsetTest, LayoutKindsPlaceChannelsAndPlanes) {
    // Row bytes 64, plane size 1000; the tile's order is that of 32-bit pixels.
    const OffsetCase cases[] = {
        {"planar, first plane", kLayoutPlanar, 8, 4, false, 2, true, 2, 64, 4},
        {"planar, second plane", kLayoutPlanar, 8, 4, false, 5, true, 1001, 64, 4},
        {"planar 16-bit", kLayoutPlanar, 16, 3, false, 4, true, 1002, 64, 3},
        {"planar, negative index", kLayoutPlanar, 8, 4, false, -1, false, 0, 0, 0},
        {"tile, own index", kLayoutTile, 8, 4, false, 1, true, 1, 64, 4},
        {"tile, through both orders", kLayoutTile, 8, 4, true, 0, true, 3, 64, 4},
        {"tile, red through both orders", kLayoutTile, 8, 4, true, 3, true, 2, 64, 4},
        {"tile, an 8-bit plane", kLayoutTile, 8, 4, false, 5, true, 5000, 16, 1},
        {"tile, plane through the orders", kLayoutTile, 8, 4, true, 6, true, 6000, 16, 1},
        {"tile of 32-bit samples", kLayoutTile, 32, 1, true, 2, true, 0, 64, 1},
        {"tile, index past the orders", kLayoutTile, 8, 4, true, 16, false, 0, 0, 0},
        {"other kinds share offset 0", 0, 8, 4, false, 7, true, 0, 64, 4},
    };
    int16_t other[kChannelOrderSize];
    SetIdentityChannelOrder(other);
    // Just the first four entries are reversed, so an index such as 6 passes through unchanged and
    // still names a plane.
    for (int i = 0; i < 4; ++i) other[i] = int16_t(3 - i);
    for (const OffsetCase& c : cases) {
        PixelBufferDesc desc;
        desc.bitsPerChannel = c.bits;
        desc.channelCount = c.channels;
        desc.rowBytes = 64;
        desc.planeSize = 1000;
        desc.layoutKind = c.kind;
        SetIdentityChannelOrder(desc.channelOrder);
        const int16_t pixelOrder[4] = {2, 1, 0, 3};
        for (int i = 0; i < 4; ++i) desc.channelOrder[i] = pixelOrder[i];
        int32_t rowStep = 0;
        int32_t pixelStep = 0;
        ptrdiff_t offset = 0;
        const bool valid = ChannelOffset(desc, c.index, &rowStep, &pixelStep,
                                         c.otherOrder ? other : nullptr, &offset);
        EXPECT_EQ(valid, c.valid) << c.name;
        if (!valid) continue;
        EXPECT_EQ(offset, c.offset) << c.name;
        EXPECT_EQ(rowStep, c.rowStep) << c.name;
        EXPECT_EQ(pixelStep, c.pixelStep) << c.name;
    }
}

TEST(ConvertRectTest, WordsLandAtThePixelWhateverChannelIsNamed) {
    // Channel 2 of a tile of 32-bit pixels is byte 0: the word still fills the pixel.
    std::vector<uint8_t> source = {0x1F, 0x00};
    std::vector<uint8_t> tile(8, kUntouched);
    PixelBufferDesc destination = Planar(tile, 8, 4, 8);
    destination.layoutKind = kLayoutTile;
    // 0x001F widens to FF 00 00 00 and must start at byte 4, the first byte of pixel (1, 0).
    // Adding an offset of 2 for the named channel would push two bytes past the end of the tile.
    ConvertRect(Planar(source, 16, 1, 2), destination, {0, 0}, {1, 0}, {1, 1}, {0, 2, 1});
    const std::vector<uint8_t> expected = {0xEE, 0xEE, 0xEE, 0xEE, 0xFF, 0, 0, 0};
    EXPECT_EQ(tile, expected);
}

// Moving several 8-bit channels at once gives what moving them one after the other gives:
// tiles with red and blue swapped against bands both ways, channels that are not side by
// side, and a move inside one buffer whose two sides overlap.
TEST(ConvertRectTest, SeveralChannelsMoveAsInTurn) {
    struct Case {
        const char* name;
        int16_t fromChannels, fromKind, toChannels, toKind;
        ChannelRange range;
        ptrdiff_t toOffset;  // from the source's bytes when the move stays in one buffer
    };
    const Case cases[] = {
        {"tile to band", 4, kLayoutTile, 3, kLayoutPlanar, {0, 0, 3}, -1},
        {"band to tile", 3, kLayoutPlanar, 4, kLayoutTile, {0, 0, 3}, -1},
        {"band to band, two", 3, kLayoutPlanar, 3, kLayoutPlanar, {1, 0, 2}, -1},
        {"tile to tile, four", 4, kLayoutTile, 4, kLayoutTile, {0, 0, 4}, -1},
        {"apart", 4, kLayoutPlanar, 4, kLayoutPlanar, {0, 1, 3}, -1},
        {"overlapping", 3, kLayoutPlanar, 3, kLayoutPlanar, {0, 0, 3}, 4},
    };
    // With one spare byte a row, the widest case needs 3 * (4 * 5 + 1) = 63 of the 64 bytes.
    constexpr int16_t kWidth = 5;
    constexpr int16_t kRows = 3;
    for (const Case& c : cases) {
        std::vector<uint8_t> source(64);
        for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(i * 7 + 1);
        auto describe = [](std::vector<uint8_t>& bytes, int16_t channels, int16_t kind) {
            PixelBufferDesc desc = Planar(bytes, 8, channels, channels * kWidth + 1);
            desc.layoutKind = kind;
            if (kind == kLayoutTile) std::swap(desc.channelOrder[0], desc.channelOrder[2]);
            return desc;
        };
        // Each run copies the source afresh, because the overlapping case writes into the buffer
        // it reads and would hand the second run altered input.
        auto run = [&](bool together) {
            std::vector<uint8_t> from = source;
            std::vector<uint8_t> to(64, kUntouched);
            PixelBufferDesc fromDesc = describe(from, c.fromChannels, c.fromKind);
            PixelBufferDesc toDesc = c.toOffset < 0 ? describe(to, c.toChannels, c.toKind)
                                                    : describe(from, c.toChannels, c.toKind);
            if (c.toOffset >= 0) toDesc.base += c.toOffset;
            if (together) {
                ConvertRect(fromDesc, toDesc, {0, 0}, {0, 0}, {kWidth, kRows}, c.range);
            } else {
                // The order of the channels matters when the sides overlap: channel 0 of the first
                // pixel goes to byte 4, which is channel 1 of the second pixel and is read by the
                // next call.
                for (int16_t k = 0; k < c.range.count; ++k)
                    ConvertRect(fromDesc, toDesc, {0, 0}, {0, 0}, {kWidth, kRows},
                                {int16_t(c.range.firstSource + k),
                                 int16_t(c.range.firstDestination + k), 1});
            }
            return c.toOffset < 0 ? to : from;
        };
        EXPECT_EQ(run(true), run(false)) << c.name;
    }
}

// Tile rows of whole words against band rows, both ways, at widths that reach the moves of
// several pixels at a time and the pixels left over: what moving the channels in turn
// gives, the tile's fourth bytes and everything past the rows untouched.
TEST(ConvertRectTest, TileWordsAgainstBandRowsAtEachWidth) {
    constexpr int16_t kRows = 2;
    for (int16_t width = 1; width <= 13; ++width) {
        for (bool intoTile : {false, true}) {
            auto describe = [&](std::vector<uint8_t>& bytes, bool tile) {
                PixelBufferDesc desc = Planar(bytes, 8, tile ? 4 : 3, (tile ? 4 : 3) * width);
                if (tile) {
                    desc.layoutKind = kLayoutTile;
                    std::swap(desc.channelOrder[0], desc.channelOrder[2]);
                }
                return desc;
            };
            auto run = [&](bool together) {
                // The largest need is 13 pixels * 4 bytes * 2 rows = 104; the rest is a margin
                // where an overrun shows.
                std::vector<uint8_t> from(128);
                std::vector<uint8_t> to(128, kUntouched);
                for (size_t i = 0; i < from.size(); ++i) from[i] = uint8_t(i * 7 + 1);
                // Gives each fourth byte a value tied to its position, so a word move that
                // overwrites it leaves a difference.
                for (size_t i = 0; i < to.size(); i += 4) to[i + 3] = uint8_t(i);
                const PixelBufferDesc fromDesc = describe(from, !intoTile);
                const PixelBufferDesc toDesc = describe(to, intoTile);
                for (int16_t k = 0; k < (together ? 1 : 3); ++k) {
                    const ChannelRange range =
                        together ? ChannelRange{0, 0, 3} : ChannelRange{k, k, 1};
                    ConvertRect(fromDesc, toDesc, {0, 0}, {0, 0}, {width, kRows}, range);
                }
                return to;
            };
            const std::vector<uint8_t> together = run(true);
            EXPECT_EQ(together, run(false)) << width << (intoTile ? " into a tile" : " out");
            if (intoTile) {
                // Comparing the runs would miss damage done by both alike, so the fourth byte of
                // the last pixel is checked against its starting value: at width 1 that is byte 7,
                // which was set to 4.
                EXPECT_EQ(together[4 * width * kRows - 1], uint8_t(4 * width * kRows - 4));
            }
        }
    }
}

}  // namespace
