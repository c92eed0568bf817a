#include <gtest/gtest.h>

#include "platform/raster/RasterOps.h"

namespace {

// With pen 1100 and destination 1010 in binary, the four low bits of each operation's
// result are its own index: the operations come in the order of their truth tables.
template <typename Pixel>
void ExpectTruthTableOrder() {
    for (int32_t op = 0; op < kRasterOpCount; ++op) {
        const Pixel result = kRasterOps<Pixel>[op](Pixel{0xC}, Pixel{0xA});
        EXPECT_EQ(result & 0xF, op) << "operation " << op << " on " << sizeof(Pixel) << " bytes";
    }
}

TEST(RasterOpsTest, TablesFollowTheTruthTableOrder) {
    ExpectTruthTableOrder<uint8_t>();
    ExpectTruthTableOrder<uint16_t>();
    ExpectTruthTableOrder<uint32_t>();
}

TEST(RasterOpsTest, OperationsCoverTheWholePixel) {
    EXPECT_EQ(kRasterOps<uint8_t>[kRasterWhite](0, 0), 0xFF);
    EXPECT_EQ(kRasterOps<uint16_t>[kRasterNot](0, 0x00FF), 0xFF00);
    EXPECT_EQ(kRasterOps<uint32_t>[kRasterNotXorPen](0xFFFF0000u, 0xFF00FF00u), 0xFF0000FFu);
    EXPECT_EQ(kRasterOps<uint32_t>[kRasterCopyPen](0x12345678u, 0xFFFFFFFFu), 0x12345678u);
}

}  // namespace
