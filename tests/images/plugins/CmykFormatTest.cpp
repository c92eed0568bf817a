#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "foundation/utilities/ValueRecords.h"
#include "images/Image.h"
#include "images/ImageMemoryManager.h"
#include "images/plugins/FormatRunners.h"
#include "tests/images/plugins/PlugInTestSupport.h"

namespace {

// A CMYK file opened through the test plug-in: its four planes arrive as one band and
// become red, green and blue of a 32-bit image.
class CmykFormatTest : public test_support::PlugInScanTest {
protected:
    void SetUp() override {
        PlugInScanTest::SetUp();
        Install("CmykFormat.so", "CmykFormat.so");
        Scan(FourCharCode("8BIF"));
        ASSERT_EQ(Names(), (test_support::Texts{"CMYK"}));
        cache_ = new TileCache(&manager_, scratchFolder_, 4, 0x7FFF, 0x1000);
    }
    void TearDown() override {
        image_.reset();
        delete cache_;
        PlugInScanTest::TearDown();
    }
    std::optional<CaughtFailure> Open(const std::string& bytes) {
        Store("page.cmk", bytes);
        image_ = std::make_unique<TImage>();
        return CatchFailure(
            [&] { OpenWithFormatPlugIn(*At(1), *image_, cache_, Win("page.cmk").c_str(), {}); });
    }

    ImageMemoryManager manager_{"Velmora"};
    TileCache* cache_ = nullptr;
    std::unique_ptr<TImage> image_;
};

TEST_F(CmykFormatTest, InksBecomeRedGreenAndBlue) {
    // Three pixels in a row: C, M, Y, K planes.
    const std::string planes = std::string("\x0A\x00\xC8", 3) +  // cyan
                               std::string("\x14\x00\x00", 3) +  // magenta
                               std::string("\x1E\x00\x00", 3) +  // yellow
                               std::string("\x28\xFF\x64", 3);   // black
    ASSERT_FALSE(Open(std::string("CMYK\x03\x00\x01\x00", 8) + planes).has_value());
    ASSERT_EQ(image_->GetDepth(), 32);
    ASSERT_EQ(image_->GetWidth(), 3);
    const uint32_t expected[] = {
        205u << 16 | 195u << 8 | 185u,  // 255 - (ink + black)
        0,                              // full black
        0u << 16 | 155u << 8 | 155u,    // cyan and black beyond 255 clamp at 0
    };
    for (int32_t x = 0; x < 3; ++x) {
        image_->MoveCursorForRead(x, 0);
        EXPECT_EQ(image_->ReadPixel32() & 0xFFFFFF, expected[x]) << x;
    }
}

TEST_F(CmykFormatTest, ShortFileFails) {
    std::optional<CaughtFailure> failure = Open(std::string("CMYK\x03\x00\x01\x00\x01", 9));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, -207);
    EXPECT_EQ(failure->message, -59235);
}

}  // namespace
