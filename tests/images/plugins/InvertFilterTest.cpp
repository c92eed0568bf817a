#include <gtest/gtest.h>

#include <vector>

#include "foundation/utilities/ValueRecords.h"
#include "images/plugins/PlugInHandles.h"
#include "tests/images/plugins/PlugInTestSupport.h"

namespace {

using test_support::PlugInScanTest;

// Drives the invert filter as a host would, over an interleaved RGB image of 6 x 40
// pixels with a mask that leaves column 0 out, filtering rows 2 to 37.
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
    std::vector<uint8_t> source(kWidth * kHeight * kPlanes), target(source.size(), 0x55);
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i);
    std::vector<uint8_t> mask(kWidth * kHeight, 0xFF);
    for (int32_t row = 0; row < kHeight; ++row) mask[row * kWidth] = 0;

    PlugInHandleSuite handles{1,
                              4,
                              NewPlugInHandle,
                              DisposePlugInHandle,
                              GetPlugInHandleSize,
                              SetPlugInHandleSize,
                              nullptr,
                              nullptr};
    FilterBlock block{};
    block.handleSuite = &handles;
    block.imageHeight = kHeight;
    block.imageWidth = kWidth;
    block.planes = kPlanes;
    block.filterRect = {2, 0, 38, kWidth};
    block.haveMask = 1;
    block.imageMode = kPlugInModeRGB;
    int16_t result = -1;
    entry(kFilterParameters, &block, record.GetPrivateData(), &result);
    ASSERT_EQ(result, 0);
    ASSERT_TRUE(IsPlugInHandle(block.parameters));
    for (int16_t selector : {kFilterPrepare, kFilterStart}) {
        entry(selector, &block, record.GetPrivateData(), &result);
        ASSERT_EQ(result, 0);
    }
    int32_t bands = 0;
    while (block.outRect.bottom > block.outRect.top) {
        ASSERT_LE(++bands, 10);
        const PlugInRect band = block.outRect;
        EXPECT_EQ(band.left, 0);
        EXPECT_EQ(band.right, kWidth);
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
    EXPECT_EQ(bands, 3);  // 36 rows in bands of 16
    for (int32_t row = 0; row < kHeight; ++row)
        for (int32_t column = 0; column < kWidth; ++column)
            for (int32_t plane = 0; plane < kPlanes; ++plane) {
                size_t i = (row * kWidth + column) * kPlanes + plane;
                bool inside = row >= 2 && row < 38 && column > 0;
                bool touched = row >= 2 && row < 38;
                uint8_t expected = inside    ? static_cast<uint8_t>(~source[i])
                                   : touched ? source[i]
                                             : 0x55;
                ASSERT_EQ(target[i], expected) << row << "," << column << "," << plane;
            }
    DisposePlugInHandle(block.parameters);
    UnloadPlugIn(library);
}

}  // namespace
