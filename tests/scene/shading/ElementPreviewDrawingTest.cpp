/*
 * Draws an element's preview into an off-screen port and probes single pixels to find the size it
 * was drawn in. The render hook answers one red 8 by 6 image that SetUp fills, so red pixels show
 * the drawn area and white ones the untouched port.
 */
#include <gtest/gtest.h>

#include "images/ImageDrawing.h"
#include "images/SharedImage.h"
#include "scene/shading/ShadingHooks.h"
#include "tests/scene/ShadingTestSupport.h"
#include "tests/support/images/PixelTestSupport.h"

namespace {

// A COLORREF keeps red in its lowest byte, while the image pixels written in SetUp keep it in the
// third, hence 0x0000FF here and 0x00FF0000 there.
constexpr COLORREF kRed = 0x0000FF;  // as GetPixel answers it
constexpr COLORREF kWhite = 0xFFFFFF;

TSharedImage* gPreviewImage = nullptr;

TSharedImage* AnswerPreviewImage(TShElement* element, int32_t, TSharedImage*) {
    element->ValidatePreview();
    return gPreviewImage;
}

class ElementPreviewDrawingTest : public ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        ResetShadingHooks();
        GetShadingHooks().renderPreview = AnswerPreviewImage;
        gPreviewImage = new TSharedImage;
        gPreviewImage->SetCache(NewCache(4096));
        gPreviewImage->Allocate(8, 6, 32);
        for (int32_t y = 0; y < 6; ++y) {
            gPreviewImage->MoveCursor(0, y);
            for (int32_t x = 0; x < 8; ++x) {
                gPreviewImage->WritePixel32(0x00FF0000);
                gPreviewImage->StepCursorRight(true);
            }
        }
    }
    void TearDown() override {
        ResetShadingHooks();
        ImageTest::TearDown();
    }
};

TEST_F(ElementPreviewDrawingTest, ThePreviewIsDrawnAtTheOriginInTheImageOrTargetSize) {
    // The order is top, left, bottom, right, so the target is 36 - 20 = 16 wide and 22 - 10 = 12
    // high.
    const ShortRect target = {10, 20, 22, 36};
    struct Case {
        bool atImageSize;
        int32_t width;
        int32_t height;
    } cases[] = {{true, 8, 6}, {false, 16, 12}};
    TestConstantElement element;
    TargetPort nothingYet(64, 64);
    // The last argument does not ask for a build, so the element still has no image.
    element.DrawPreview(target, false, &nothingYet, false);
    EXPECT_EQ(nothingYet.Pixel(0, 0), kWhite) << "no image, nothing drawn";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.atImageSize);
        element.SetPreviewAtImageSize(c.atImageSize);
        TargetPort port(64, 64);
        element.DrawPreview(target, true, &port, true);
        EXPECT_EQ(port.Pixel(0, 0), kRed);
        EXPECT_EQ(port.Pixel(c.width - 1, c.height - 1), kRed);
        // This pixel and the next lie one step beyond the right and bottom edges, so an area too
        // large by a single pixel already fails.
        EXPECT_EQ(port.Pixel(c.width, c.height - 1), kWhite);
        EXPECT_EQ(port.Pixel(c.width - 1, c.height), kWhite);
    }
}

}  // namespace
