/*
 * Tests the enhancement dialog without a window loop or mouse input. Each test puts an image into
 * a document, creates the dialog for it from its view resource, changes a control's value and then
 * sends the dialog the event that goes with it. The results are read both from the dialog's
 * getters and from its fields, so that the calculation and what is shown are checked together.
 * Numbers in the fields, and resolutions, are 16.16 fixed point.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/resources/ResourceStrings.h"
#include "foundation/utilities/ValueRecords.h"
#include "framework/controls/RPlatformControl.h"
#include "framework/dialogitems/RPopupView.h"
#include "framework/dialogitems/RStaticText.h"
#include "framework/numberfields/TFixedNumberText.h"
#include "framework/views/ViewServer.h"
#include "images/commands/EnhancementDialog.h"
#include "tests/images/documents/ImageDocumentTestSupport.h"
#include "tests/support/foundation/StringTestSupport.h"

namespace {

using image_document_test::ImageDocumentTest;

// Event numbers that the helpers below pass to DoEvent, along with the view that reports the
// change.
constexpr int32_t kValueEntered = 1500;
constexpr int32_t kClicked = 4;

// The enhancement dialog over a document of the size, depth and resolution, driven the
// way its controls report a user's changes.
class EnhancementDialogTest : public ImageDocumentTest {
protected:
    // The dialog was made for the document, so it is closed and deleted before the base class
    // takes its turn. Only the dialog last opened is held here.
    void TearDown() override {
        if (dialog_ != nullptr) {
            dialog_->Close();
            delete dialog_;
        }
        ImageDocumentTest::TearDown();
    }
    TAADialog& Open(int16_t depth, int32_t width, int32_t height, int32_t dpi = 72) {
        TImageDocument& document = MakeDocument("picture.bmp");
        // The resolution is stored as 16.16 fixed point: 72 dpi becomes 72 << 16, or 4718592.
        GiveImage(document, depth, width, height).SetResolution(dpi << 16, dpi << 16);
        dialog_ = dynamic_cast<TAADialog*>(GetViewServer().CreateViewsByID(6003, &document));
        EXPECT_NE(dialog_, nullptr);
        return *dialog_;
    }
    template <typename View>
    View& Find(const char (&identifier)[5]) {
        // The array of five characters admits only four-character identifiers plus the closing
        // zero. The cast also checks that the control is of the kind the test expects.
        auto* view = dynamic_cast<View*>(dialog_->FindSubview(FourCharCode(identifier)));
        EXPECT_NE(view, nullptr) << identifier;
        return *view;
    }
    std::string Text(const char (&identifier)[5]) {
        RString255 text;
        Find<RStaticText>(identifier).GetText(&text);
        return text.GetBuffer();
    }
    double Shown(const char (&identifier)[5]) {
        return Find<TFixedNumberText>(identifier).GetValue() / 65536.0;
    }
    bool Usable(const char (&identifier)[5]) { return !Find<RView>(identifier).IsDimmed(); }
    void Check(const char (&identifier)[5], bool on) {
        // The value goes into the control first, because the event carries only its number and the
        // view; the dialog has to read the new state from the control.
        Find<RPlatformControl>(identifier).SetValue(on ? 1 : 0, false);
        dialog_->DoEvent(kClicked, &Find<RView>(identifier), nullptr);
    }
    void Choose(const char (&identifier)[5], int16_t item) {
        Find<RPopupView>(identifier).SetShortValue(item, false);
        dialog_->DoEvent(11, &Find<RView>(identifier), nullptr);
    }
    void Type(const char (&identifier)[5], double value) {
        // Values must stay below 32768 to fit the 16.16 format; the largest used here, 30000,
        // becomes 1966080000.
        Find<TFixedNumberText>(identifier).SetValue(static_cast<int32_t>(value * 65536), false);
        dialog_->DoEvent(kValueEntered, &Find<RView>(identifier), nullptr);
    }
    std::string Help(int16_t item) {
        RString255 text;
        ReadResourceString(text, 6006, item);
        return text.GetBuffer();
    }

    TAADialog* dialog_ = nullptr;
};

// An 8-bit image is resampled to four times its resolution at its own depth, with the
// palette controls dimmed; a 32-bit one gets in-between colours at its own size.
TEST_F(EnhancementDialogTest, OpensWithTheEasyEnhancingDefaults) {
    TAADialog& eight = Open(8, 200, 100);
    EXPECT_TRUE(eight.IsResampling());
    EXPECT_FALSE(eight.IsAddingColors());
    // Four times 72 dpi is 288, and the pixel size grows with it from 200 x 100 to 800 x 400.
    EXPECT_EQ(Shown("PRDP"), 288.0);
    EXPECT_EQ(Shown("PRWI"), 800.0);
    EXPECT_EQ(Shown("PRHE"), 400.0);
    EXPECT_EQ(Find<RPopupView>("PRDE").GetCurrentItem(), 4);
    EXPECT_EQ(eight.GetProcessedDepth(), 8);
    EXPECT_EQ(Text("ORWI"), "200");
    EXPECT_EQ(Text("ORDP"), "72");
    // One byte per pixel gives 20000 bytes, or 19.5 KB, shown as 20. The result has 320000 bytes,
    // or 312.5 KB, shown as 313.
    EXPECT_EQ(Text("ORSZ"), "20 KB");
    EXPECT_EQ(Text("PRSZ"), "313 KB");
    EXPECT_TRUE(Usable("PRWI"));
    EXPECT_TRUE(Usable("RMLP"));
    EXPECT_FALSE(Usable("DITH"));
    EXPECT_EQ(Text("HELP"), Help(4));
    // Open overwrites dialog_, so the first dialog has to be deleted here, and "eight" must not be
    // used after that.
    dialog_->Close();
    delete dialog_;

    TAADialog& deep = Open(32, 120, 80);
    EXPECT_FALSE(deep.IsResampling());
    EXPECT_TRUE(deep.IsAddingColors());
    EXPECT_EQ(deep.GetProcessedWidth(), 120);
    EXPECT_EQ(deep.GetProcessedHeight(), 80);
    EXPECT_EQ(deep.GetProcessedResolution(), 72 << 16);
    EXPECT_EQ(deep.GetProcessedDepth(), 32);
    // The size fields need resampling, which is off here, while TRSH is usable because colours are
    // being added.
    EXPECT_FALSE(Usable("PRWI"));
    EXPECT_TRUE(Usable("TRSH"));
    EXPECT_FALSE(Usable("DITH"));
    EXPECT_FALSE(Usable("SYPL"));
    EXPECT_FALSE(Usable("ADPL"));
    EXPECT_EQ(Text("HELP"), Help(7));
}

// The size text rounds up to whole kilobytes.
TEST_F(EnhancementDialogTest, SizeTextCountsWholeKilobytes) {
    Open(8, 100, 100);
    // 10000 bytes are 9.8 KB, shown as 10. A palette of 1024 bytes would make it 11, so the text
    // counts the pixels alone.
    EXPECT_EQ(Text("ORSZ"), "10 KB");
}

// Inches and centimetres show two decimals with the user's separator; the processed
// fields follow the unit too.
TEST_F(EnhancementDialogTest, UnitsConvertTheShownSizes) {
    Open(32, 720, 360);
    Choose("UNIT", TAADialog::kCentimetres);
    // 720 pixels at 72 dpi are 10 inches, or 25.40 cm; the height of 360 pixels is 5 inches, or
    // 12.70 cm.
    EXPECT_EQ(Text("ORWI"), "25.40");
    EXPECT_EQ(Text("ORHE"), "12.70");
    // The field holds a binary fraction, which cannot represent 25.40 exactly, hence the
    // tolerance.
    EXPECT_NEAR(Shown("PRWI"), 25.40, 0.01);
    Choose("UNIT", TAADialog::kInches);
    EXPECT_EQ(Text("ORWI"), "10.00");
    {
        test_support::CommaSeparator comma;
        // The unit changes from inches while the comma is in force, so the text is written anew
        // with it.
        Choose("UNIT", TAADialog::kCentimetres);
        EXPECT_EQ(Text("ORHE"), "12,70");
    }
    Choose("UNIT", TAADialog::kPixels);
    EXPECT_EQ(Text("ORWI"), "720");
    EXPECT_EQ(Shown("PRHE"), 360.0);
}

// A typed width or height keeps the aspect ratio, in pixels as in other units; a new
// resolution keeps the size in inches; nonsense stays within what an image can be.
TEST_F(EnhancementDialogTest, TypedSizesKeepTheAspectRatio) {
    TAADialog& dialog = Open(8, 200, 100);
    Type("PRWI", 400);
    EXPECT_EQ(dialog.GetProcessedWidth(), 400);
    EXPECT_EQ(dialog.GetProcessedHeight(), 200);
    Type("PRHE", 50);
    EXPECT_EQ(dialog.GetProcessedWidth(), 100);
    EXPECT_EQ(dialog.GetProcessedHeight(), 50);
    // 100 x 50 is smaller than the source's 200 x 100, which adds the warning to the usual help
    // text.
    EXPECT_EQ(Text("HELP"), Help(4) + " The image gets fewer pixels, so fine detail is lost.");

    Choose("UNIT", TAADialog::kInches);
    Type("PRWI", 2.0);  // at 288 dpi
    // 2 inches at 288 dpi are 576 pixels. The pixel sizes typed before left the resolution alone.
    EXPECT_EQ(dialog.GetProcessedWidth(), 576);
    EXPECT_EQ(dialog.GetProcessedHeight(), 288);
    Type("PRDP", 144);
    EXPECT_EQ(dialog.GetProcessedResolution(), 144 << 16);
    // The 2 inches stay, so at 144 dpi the width falls to 288 pixels and the height to 144.
    EXPECT_EQ(dialog.GetProcessedWidth(), 288);
    EXPECT_EQ(dialog.GetProcessedHeight(), 144);

    Choose("UNIT", TAADialog::kPixels);
    Type("PRWI", 30000);
    EXPECT_EQ(dialog.GetProcessedWidth(), 30000);
    EXPECT_EQ(dialog.GetProcessedHeight(), 15000);
    Type("PRHE", 30000);
    // Keeping the ratio of 2 to 1 would need a width of 60000; it stops at 32767, the largest
    // 16-bit signed value.
    EXPECT_EQ(dialog.GetProcessedWidth(), 32767);
    Type("PRWI", 0);
    // A typed zero must not give an empty image, so both sides keep at least one pixel.
    EXPECT_GE(dialog.GetProcessedWidth(), 1);
    EXPECT_GE(dialog.GetProcessedHeight(), 1);
}

// The flags decide what can be edited and the depth; the depth decides the palette
// controls and the help text.
TEST_F(EnhancementDialogTest, FlagsAndDepthDimTheControls) {
    TAADialog& dialog = Open(8, 200, 100);
    Check("IDPI", false);
    // Without resampling the result goes back to the source's own size and resolution.
    EXPECT_EQ(dialog.GetProcessedWidth(), 200);
    EXPECT_EQ(dialog.GetProcessedResolution(), 72 << 16);
    EXPECT_EQ(Shown("PRDP"), 72.0);
    EXPECT_FALSE(Usable("PRWI"));
    EXPECT_FALSE(Usable("PRDP"));
    EXPECT_FALSE(Usable("RMLP"));
    EXPECT_FALSE(Usable("TRST"));
    EXPECT_EQ(Text("HELP"), Help(1));

    Choose("PRDE", 1);
    EXPECT_EQ(dialog.GetProcessedDepth(), 1);
    EXPECT_TRUE(Usable("DITH"));
    EXPECT_TRUE(Usable("ADPL"));
    // 20000 pixels at one bit each take 2500 bytes, or 2.4 KB, which rounds up to 3.
    EXPECT_EQ(Text("PRSZ"), "3 KB");
    EXPECT_EQ(Text("HELP"), Help(2));

    Check("ADDC", true);
    // Adding colours raises the depth chosen just before from 1 to 32 bits, and the popup moves
    // along to item 6.
    EXPECT_EQ(dialog.GetProcessedDepth(), 32);
    EXPECT_EQ(Find<RPopupView>("PRDE").GetCurrentItem(), 6);
    EXPECT_TRUE(Usable("RMLP"));
    EXPECT_FALSE(Usable("DITH"));
    EXPECT_EQ(Text("HELP"), Help(9));
    Choose("PRDE", 4);
    // Item 4 is the depth of 8 bits at which DITH was dimmed on opening; with colours being added
    // it can be used.
    EXPECT_TRUE(Usable("DITH"));
    EXPECT_EQ(Text("HELP"), Help(7));
}

}  // namespace
