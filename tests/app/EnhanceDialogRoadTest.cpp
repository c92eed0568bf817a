// The enhancement dialog as a user meets it on an X display: the built program with a
// fresh configuration folder on a private X server, driven only by clicks and keys and
// checked only by the pixels its windows show.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/app/EnhancementDialogPlaces.h"
#include "tests/app/ProgramRoad.h"

namespace {

using namespace program_test;

// A smooth image of 64 x 48 pixels of many colours, none of them the frame's greys; at
// 32 bits the dialog proposes no resampling for it.
const Picture kImage = MakePicture(64, 48, [](int x, int y) {
    return static_cast<uint32_t>(0x10 + x * 3) << 16 | static_cast<uint32_t>(0x20 + y * 4) << 8 |
           static_cast<uint32_t>(0xF0 - (x + y));
});

// A pixel of the image or of a resampling of it: coloured, and not a caption's blue.
bool IsImagePixel(uint32_t pixel) {
    const uint32_t red = pixel >> 16;
    const uint32_t green = pixel >> 8 & 0xFF;
    const uint32_t blue = pixel & 0xFF;
    return (red != green || green != blue) && pixel != kActiveCaption;
}

// The height of the image shown furthest right in the picture: the run of image pixels
// in the rightmost column that has any; 0 without one.
int ShownImageHeight(const Picture& picture) {
    for (int x = picture.width - 1; x >= 0; --x) {
        int longest = 0;
        int run = 0;
        for (int y = 0; y < picture.height; ++y) {
            run = IsImagePixel(picture.At(x, y)) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (longest > 0) return longest;
    }
    return 0;
}

class EnhanceDialogRoad : public ProgramRoad {
protected:
    void SetUp() override {
        ProgramRoad::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        WriteFile(Document("enhance.bmp"), BmpBytes(kImage));
    }
};

// Image > Image Mode: a click ticks Resample, which proposes 256 x 192; the width typed as
// 127 and stepped up once makes 128, the height follows to 96; OK resamples the image, and
// the image window shows it at its new height.
TEST_F(EnhanceDialogRoad, ResampleTicksAndTheNewSizeReachesTheImageWindow) {
    ASSERT_NO_FATAL_FAILURE(OpenShown(Document("enhance.bmp"), kImage));
    EXPECT_EQ(ShownImageHeight(Frame()), kImage.height);
    Menu("i", "m");
    const unsigned long dialog = WaitForDialog("enhancement dialog");
    ASSERT_NE(dialog, 0u);
    ASSERT_NO_FATAL_FAILURE(ResampleToWidth(display_, dialog, "127"));
    ClickInEnhancementDialog(display_, dialog, kOkButton);
    ASSERT_TRUE(WaitUntil([&] { return Dialog() == 0; })) << "the dialog stays";

    EXPECT_TRUE(WaitUntil([&] { return ShownImageHeight(Frame()) == 96; }))
        << "the image window shows an image " << ShownImageHeight(Frame()) << " pixels high";
    EXPECT_TRUE(FindImage(Frame(), kImage).empty()) << "the original image is still shown";
}

}  // namespace
