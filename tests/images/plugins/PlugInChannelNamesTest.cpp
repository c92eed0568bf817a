/*
 * Builds a small input file for the scripted format plug-in, opens it through that plug-in and
 * checks the channel names the image ends up with. The file carries one image resource block with
 * a single name, so the test shows at which channel the names from a plug-in begin.
 */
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

std::string Le16(int16_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

// Low half first, each half low byte first: 72 << 16 is 0x00480000 and becomes 00 00 48 00.
std::string Le32(int32_t value) {
    return Le16(static_cast<int16_t>(value & 0xFFFF)) + Le16(static_cast<int16_t>(value >> 16));
}

// A file of the scripted plug-in: an RGB image of 2 x 1 with one extra channel, the image
// resources in a host handle, and no bands.
std::string ScriptedFile(const std::string& resources) {
    // The two-byte literal needs its explicit length, as a string built from the pointer alone
    // would end at the leading zero. The resource size is written twice, in 16 bits before the
    // resources and in 32 bits after them.
    std::string file = Le16(3) + Le16(2) + Le16(1) + Le16(8) + Le16(4) + Le32(72 << 16) +
                       Le32(72 << 16) + std::string("\0\1", 2) +
                       Le16(static_cast<int16_t>(resources.size())) + resources +
                       Le32(static_cast<int32_t>(resources.size()));
    return file + std::string(1, '\0');
}

// Channel names from a plug-in's image resources: channels 1-3 take the program's default
// names, the extra channels those the resources give.
class PlugInChannelNamesTest : public test_support::PlugInScanTest {
protected:
    void SetUp() override {
        PlugInScanTest::SetUp();
        Install("ScriptedFormat.so", "ScriptedFormat.so");
        Scan(FourCharCode("8BIF"));
        ASSERT_EQ(Names(), (test_support::Texts{"Scripted"}));
        cache_ = new TileCache(&manager_, scratchFolder_, 4, 0x7FFF, 0x1000);
    }
    // The image goes before the cache it was opened with, and the cache before the manager it
    // points to.
    void TearDown() override {
        image_.reset();
        delete cache_;
        PlugInScanTest::TearDown();
    }
    // A missing name becomes text, so that it fails the comparison instead of dereferencing null.
    std::string Name(int32_t channel) const {
        const std::string* name = image_->GetChannelName(channel);
        return name != nullptr ? *name : "(none)";
    }

    ImageMemoryManager manager_{"Velmora"};
    TileCache* cache_ = nullptr;
    std::unique_ptr<TImage> image_ = std::make_unique<TImage>();
};

TEST_F(PlugInChannelNamesTest, NamedChannelsTakeTheDefaultsFirst) {
    // The block's data length is 6, a length byte of 5 and the five letters. The literal is split
    // because \x05 would otherwise take the A as another hex digit, and the size of 18 keeps the
    // embedded zeros.
    const std::string names(
        "8BIM\x03\xEE\0\0\0\0\0\x06\x05"
        "Alpha",
        18);
    Store("page.scr", ScriptedFile(names));
    ASSERT_FALSE(CatchFailure([&] {
                     OpenWithFormatPlugIn(*At(1), *image_, cache_, Win("page.scr").c_str(), {});
                 }).has_value());
    // Three colours and one extra channel are channels 1 to 4; the plane count is one more than
    // the last of them.
    ASSERT_EQ(image_->GetPlaneCount(), 5);
    EXPECT_EQ(Name(1), "Red");
    EXPECT_EQ(Name(2), "Green");
    EXPECT_EQ(Name(3), "Blue");
    EXPECT_EQ(Name(4), "Alpha");
}

}  // namespace
