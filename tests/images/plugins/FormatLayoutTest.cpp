/*
 * Checks the arithmetic between a plug-in's description of an image and the host's own layout:
 * depth and plane count, grey levels, the map from planes to channels, and the bounds of an
 * offered band. Block supplies a plausible description, and a test alters the few fields it is
 * about. Refusals arrive as exceptions, so they are checked by their failure code and, for
 * layouts, also by their message.
 */
#include <gtest/gtest.h>

#include "images/plugins/FormatLayout.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace {

// Fields not set here stay zero, and the plane map is the identity, so plane i stands for channel
// i until a test changes an entry.
FormatBlock Block(int16_t mode, int16_t depth, int16_t planes, int16_t width = 10,
                  int16_t height = 10) {
    FormatBlock block{};
    block.imageMode = mode;
    block.depth = depth;
    block.planes = planes;
    block.imageWidth = width;
    block.imageHeight = height;
    for (int16_t i = 0; i < 16; ++i) block.planeMap[i] = i;
    return block;
}

TEST(FormatLayoutTest, ModesBecomeDepthsAndPlaneCounts) {
    struct Case {
        FormatBlock block;
        int16_t depth, planeCount;
    };
    // Four RGB planes give five channels of 8 bits, hence 40: the fourth channel is left out when
    // planes are mapped, as the transfer map test shows. Five-bit RGB is packed into 16 bits. The
    // last case is the largest side still accepted.
    const Case cases[] = {
        {Block(kPlugInModeBitmap, 1, 1), 1, 1},
        {Block(kPlugInModeGrey, 4, 1), 4, 1},
        {Block(kPlugInModeIndexed, 8, 1), 8, 1},
        {Block(kPlugInModeRGB, 5, 3), 16, 1},
        {Block(kPlugInModeRGB, 8, 3), 32, 1},
        {Block(kPlugInModeRGB, 8, 4), 40, 5},
        {Block(kPlugInModeMultichannel, 8, 2), 24, 3},
        {Block(kPlugInModeCMYK, 8, 4), 32, 1},
        {Block(kPlugInModeGrey, 8, 1, kLargestPlugInSide, kLargestPlugInSide), 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block.imageMode);
        PlugInImageLayout layout = LayoutForPlugInImage(c.block);
        EXPECT_EQ(layout.depth, c.depth);
        EXPECT_EQ(layout.planeCount, c.planeCount);
    }
}

TEST(FormatLayoutTest, AnswersNoImageCanHoldAreRefused) {
    struct Case {
        const char* what;
        FormatBlock block;
        int32_t message;
    };
    // One pixel beyond the largest side has a message of its own; the other refusals carry message
    // 0.
    const Case cases[] = {
        {"too wide", Block(kPlugInModeGrey, 8, 1, kLargestPlugInSide + 1), kTooLargeMessage},
        {"too tall", Block(kPlugInModeRGB, 8, 3, 10, kLargestPlugInSide + 1), kTooLargeMessage},
        {"no width", Block(kPlugInModeGrey, 8, 1, 0), 0},
        {"mode 5", Block(5, 8, 3), 0},
        {"mode 6", Block(6, 8, 3), 0},
        {"grey of 3 bits", Block(kPlugInModeGrey, 3, 1), 0},
        {"RGB of 16 bits", Block(kPlugInModeRGB, 16, 3), 0},
        {"no planes", Block(kPlugInModeRGB, 8, 0), 0},
        {"more planes than a map holds", Block(kPlugInModeMultichannel, 8, 16), 0},
        {"CMYK of 3 planes", Block(kPlugInModeCMYK, 8, 3), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CatchFrame frame;
        try {
            LayoutForPlugInImage(c.block);
            // Reached only when no exception was thrown, which means that the layout was accepted.
            ADD_FAILURE() << "accepted";
        } catch (const FailureException& failure) {
            EXPECT_EQ(failure.code, kFailGeneral);
            EXPECT_EQ(failure.message, c.message);
        }
    }
}

TEST(FormatLayoutTest, GreyLevelsRepeatTheIndexBits) {
    EXPECT_EQ(PlugInGreyLevel(1, 1), 0xFFFF);
    EXPECT_EQ(PlugInGreyLevel(0, 1), 0);
    // The two bits 10 repeated eight times give 0xAAAA; in the same way 0101 repeated four times
    // gives 0x5555.
    EXPECT_EQ(PlugInGreyLevel(2, 2), 0xAAAA);
    EXPECT_EQ(PlugInGreyLevel(5, 4), 0x5555);
    EXPECT_EQ(PlugInGreyLevel(0x12, 8), 0x1212);
}

TEST(FormatLayoutTest, TransferMapsSkipTheFourthEntryExceptForCMYK) {
    FormatBlock rgb = Block(kPlugInModeRGB, 8, 5);
    rgb.firstPlane = 0;
    rgb.lastPlane = 4;
    std::array<int16_t, 16> map = PlugInTransferMap(rgb, 6);
    // Planes 3 and 4 land on channels 4 and 5, since channel 3 is skipped.
    EXPECT_EQ((std::array<int16_t, 5>{map[0], map[1], map[2], map[3], map[4]}),
              (std::array<int16_t, 5>{0, 1, 2, 4, 5}));
    FormatBlock cmyk = Block(kPlugInModeCMYK, 8, 4);
    cmyk.lastPlane = 3;
    EXPECT_EQ(PlugInTransferMap(cmyk, 4)[3], 3);
    // Entries naming no channel of the image are refused.
    rgb.planeMap[1] = 9;
    EXPECT_EQ(RaisedCode([&] { PlugInTransferMap(rgb, 6); }), kFailGeneral);
    rgb.planeMap[1] = -1;
    EXPECT_EQ(RaisedCode([&] { PlugInTransferMap(rgb, 6); }), kFailGeneral);
}

TEST(FormatLayoutTest, BandsOutsideTheImageAreRefused) {
    // Offers one band of a 10 by 10 image with three planes and answers the failure code, or 0
    // when the band is accepted.
    auto band = [](PlugInRect rect, int16_t first, int16_t last, int16_t columnBytes,
                   int32_t rowBytes) {
        FormatBlock block = Block(kPlugInModeRGB, 8, 3, 10, 10);
        block.rect = rect;
        block.firstPlane = first;
        block.lastPlane = last;
        block.columnBytes = columnBytes;
        block.rowBytes = rowBytes;
        block.planeBytes = 1;
        return RaisedCode([&] { CheckPlugInBand(block, 3); });
    };
    EXPECT_EQ(band({0, 0, 10, 10}, 0, 2, 3, 30), 0);
    // Two rows of two columns from a single plane: one byte per column makes two bytes per row.
    EXPECT_EQ(band({2, 3, 4, 5}, 1, 1, 1, 2), 0);
    EXPECT_EQ(band({0, 0, 11, 10}, 0, 2, 3, 30), kFailGeneral);  // below the image
    EXPECT_EQ(band({-1, 0, 4, 10}, 0, 2, 3, 30), kFailGeneral);  // above it
    EXPECT_EQ(band({0, 0, 0, 10}, 0, 2, 3, 30), kFailGeneral);   // empty
    EXPECT_EQ(band({0, 0, 10, 10}, 0, 3, 3, 30), kFailGeneral);  // a plane too many
    EXPECT_EQ(band({0, 0, 10, 10}, 2, 1, 3, 30), kFailGeneral);  // planes reversed
    EXPECT_EQ(band({0, 0, 10, 10}, 0, 2, 0, 30), kFailGeneral);  // no column step
    // Ten columns of three bytes need 30 bytes, so with a step of 29 a row would begin inside the
    // one before.
    EXPECT_EQ(band({0, 0, 10, 10}, 0, 2, 3, 29), kFailGeneral);  // rows overlap
}

}  // namespace
