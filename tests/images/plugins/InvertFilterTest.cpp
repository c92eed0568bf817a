/*
 * Loads the invert filter and takes it through its selectors in order: parameters, prepare, start,
 * continue until the output rectangle is empty, then finish. One FilterBlock carries the state of
 * a run: the filter leaves in it the rectangle it wants next, and the test answers with pointers
 * into the whole image. Afterwards the band heights and each byte of the target are compared with
 * what the case expects.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/utilities/ValueRecords.h"
#include "images/plugins/PlugInHandles.h"
#include "tests/images/plugins/PlugInTestSupport.h"

namespace {

using test_support::PlugInScanTest;

// Drives the invert filter as a host would, over an interleaved RGB image of 6 x 40
// pixels with a mask that leaves column 0 out, filtering rows 2 to 37. A row of a band
// takes 42 bytes (in, out and mask); a stored band height of 0 fills the space offered.
TEST_F(PlugInScanTest, InvertFilterWorksInBandsInsideTheRectangleAndMask) {
    Install("InvertFilter.so", "InvertFilter.so");
    Scan(FourCharCode("8BFM"));
    ASSERT_EQ(list_.Count(), 1);
    PlugInRecord& record = *At(1);
    void* library = nullptr;
    PlugInEntryProc entry = nullptr;
    LoadPlugInEntry(record, library, entry);
    ASSERT_NE(entry, nullptr);

    constexpr int32_t kWidth = 6, kHeight = 40, kPlanes = 3;
    std::vector<uint8_t> source(kWidth * kHeight * kPlanes);
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i);
    std::vector<uint8_t> mask(kWidth * kHeight, 0xFF);
    for (int32_t row = 0; row < kHeight; ++row) mask[row * kWidth] = 0;

    // The count of 4 covers the four procedures given; the two entries after them stay null.
    PlugInHandleSuite handles{1,
                              4,
                              NewPlugInHandle,
                              DisposePlugInHandle,
                              GetPlugInHandleSize,
                              SetPlugInHandleSize,
                              nullptr,
                              nullptr};
    struct Case {
        int32_t maxSpace;
        int16_t storedBand;  // -1: what the parameters selector stores
        std::vector<int32_t> bands;
    };
    // The band height is the space divided by 42, rounded down, but at least one row and at most
    // the 36 of the rectangle. So 671 bytes give 15, 15 and 6 rows, 41 bytes still give single
    // rows, and 0x100000 bytes, room for 24966 rows, give one band of 36.
    const Case cases[] = {
        {42 * 16, -1, {16, 16, 4}},
        {42 * 16 - 1, -1, {15, 15, 6}},
        {0, -1, std::vector<int32_t>(36, 1)},
        {41, -1, std::vector<int32_t>(36, 1)},
        {0x100000, -1, {36}},
        {0x100000, 20, {20, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxSpace << " bytes, band " << c.storedBand);
        std::vector<uint8_t> target(source.size(), 0x55);
        FilterBlock block{};
        block.handleSuite = &handles;
        block.imageHeight = kHeight;
        block.imageWidth = kWidth;
        block.planes = kPlanes;
        block.filterRect = {2, 0, 38, kWidth};
        block.haveMask = 1;
        block.maxSpace = c.maxSpace;
        block.imageMode = kPlugInModeRGB;
        int16_t result = -1;
        entry(kFilterParameters, &block, record.GetPrivateData(), &result);
        ASSERT_EQ(result, 0);
        ASSERT_TRUE(IsPlugInHandle(block.parameters));
        // The height goes into the first two bytes of the parameters, which exist only once the
        // parameters selector has run, and it is in place before prepare and start.
        if (c.storedBand >= 0)
            std::memcpy(block.parameters->data, &c.storedBand, sizeof c.storedBand);
        for (int16_t selector : {kFilterPrepare, kFilterStart}) {
            entry(selector, &block, record.GetPrivateData(), &result);
            ASSERT_EQ(result, 0);
        }
        std::vector<int32_t> bands;
        while (block.outRect.bottom > block.outRect.top) {
            // Stops a run whose rectangle never becomes empty; the longest case needs 36 bands.
            ASSERT_LE(bands.size(), 40u);
            const PlugInRect band = block.outRect;
            bands.push_back(band.bottom - band.top);
            EXPECT_EQ(band.left, 0);
            EXPECT_EQ(band.right, kWidth);
            // The pointers start at the band's first pixel, not at the image's: a band from row 2
            // begins at byte 2 * 6 * 3 = 36. The mask has one byte per pixel, so its offset leaves
            // out the planes.
            const size_t at = (band.top * kWidth + band.left) * kPlanes;
            block.inData = &source[at];
            block.outData = &target[at];
            block.inRowBytes = block.outRowBytes = kWidth * kPlanes;
            block.maskData = &mask[band.top * kWidth];
            block.maskRowBytes = kWidth;
            entry(kFilterContinue, &block, record.GetPrivateData(), &result);
            ASSERT_EQ(result, 0);
        }
        entry(kFilterFinish, &block, record.GetPrivateData(), &result);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(bands, c.bands);
        for (int32_t row = 0; row < kHeight; ++row)
            for (int32_t column = 0; column < kWidth; ++column)
                for (int32_t plane = 0; plane < kPlanes; ++plane) {
                    size_t i = (row * kWidth + column) * kPlanes + plane;
                    // Masked pixels in the rectangle are not skipped but get the source value:
                    // byte 36 (row 2, column 0) becomes 36, while byte 39 (column 1) becomes ~39 =
                    // 216. Rows outside keep the 0x55 fill.
                    bool inside = row >= 2 && row < 38 && column > 0;
                    bool touched = row >= 2 && row < 38;
                    uint8_t expected = inside    ? static_cast<uint8_t>(~source[i])
                                       : touched ? source[i]
                                                 : 0x55;
                    ASSERT_EQ(target[i], expected) << row << "," << column << "," << plane;
                }
        DisposePlugInHandle(block.parameters);
    }
    UnloadPlugIn(library);
}

}  // namespace
