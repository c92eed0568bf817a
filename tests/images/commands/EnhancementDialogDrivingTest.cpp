#include <gtest/gtest.h>

#include <memory>

#include "foundation/utilities/ValueRecords.h"
#include "framework/views/ViewServer.h"
#include "images/commands/EnhancementDialog.h"
#include "images/documents/CommonDocument.h"
#include "tests/support/framework/ScriptedDialog.h"
#include "tests/support/images/ImageTestSupport.h"
#include "winsys/control/WindowHost.h"

namespace {

using test_support::ScriptedDialogApplication;

// What the dialog asks of an image document: an 8-bit image of 200 x 100 at 72 dpi.
class EightBitDocument final : public TCommonDocument {
public:
    EightBitDocument() : TCommonDocument(nullptr, false) {}
    int16_t GetImageWidth() override { return 200; }
    int16_t GetImageHeight() override { return 100; }
    int16_t GetImageDepth() override { return 8; }
};

class EnhancementDialogDrivingTest : public test_support::ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        host_ = std::make_unique<test_support::ScriptedDialogHost>();
        document_ = std::make_unique<EightBitDocument>();
    }
    void TearDown() override {
        if (dialog_ != nullptr) {
            dialog_->Close();
            delete dialog_;
        }
        document_.reset();
        host_.reset();
        ImageTest::TearDown();
    }
    RView* Find(const char (&identifier)[5]) {
        return dialog_->FindSubview(FourCharCode(identifier));
    }
    // The window-text pixels that the dialog's window shows inside the edge of the square
    // box at the left of a check box, placed by the frames of the views up to the window.
    int TickInk(const char (&identifier)[5]) {
        RView* box = Find(identifier);
        POINT corner{0, (box->GetSize().v - kBoxSize) / 2};
        for (RView* at = box; at != nullptr && at != dialog_; at = at->GetSuperview()) {
            corner.x += at->GetLocation().h;
            corner.y += at->GetLocation().v;
        }
        HWND window = ScriptedDialogApplication::HandleOf(dialog_);
        ClientToScreen(window, &corner);
        RECT frame{};
        GetWindowRect(window, &frame);
        const WindowSurface& surface = *GetWindowSurface(window);
        const int left = corner.x - frame.left;
        const int top = corner.y - frame.top;
        int ink = 0;
        for (int y = top + kBoxEdge; y < top + kBoxSize - kBoxEdge; ++y)
            for (int x = left + kBoxEdge; x < left + kBoxSize - kBoxEdge; ++x)
                ink += surface.pixels[static_cast<size_t>(y) * surface.width + x] ==
                       GetSysColor(COLOR_WINDOWTEXT);
        return ink;
    }

    static constexpr int kBoxSize = 13;
    static constexpr int kBoxEdge = 2;

    std::unique_ptr<test_support::ScriptedDialogHost> host_;
    std::unique_ptr<EightBitDocument> document_;
    TAADialog* dialog_ = nullptr;
};

// Clicks on the option boxes reach the dialog: resampling off brings the source size back
// and dims the size fields, adding colours deepens the result; OK ends the dialog.
TEST_F(EnhancementDialogDrivingTest, OptionClicksByScriptedInput) {
    dialog_ = dynamic_cast<TAADialog*>(
        GetViewServer().CreateViewsByIDFromFile(dataFile_, TAADialog::kViewID, document_.get()));
    ASSERT_NE(dialog_, nullptr);
    host_->application->watched = dialog_;
    ScriptInput([&] {
        EXPECT_EQ(dialog_->GetProcessedWidth(), 800);
        ScriptedDialogApplication::Press(dialog_, Find("IDPI"));
    });
    ScriptInput(ScriptedDialogApplication::Release);
    ScriptInput([&] {
        EXPECT_FALSE(dialog_->IsResampling());
        EXPECT_EQ(dialog_->GetProcessedWidth(), 200);
        EXPECT_TRUE(Find("PRWI")->IsDimmed());
        EXPECT_TRUE(Find("RMLP")->IsDimmed());
        ScriptedDialogApplication::Press(dialog_, Find("ADDC"));
    });
    ScriptInput(ScriptedDialogApplication::Release);
    ScriptInput([&] {
        EXPECT_TRUE(dialog_->IsAddingColors());
        EXPECT_EQ(dialog_->GetProcessedDepth(), 32);
        EXPECT_FALSE(Find("RMLP")->IsDimmed());
        ScriptedDialogApplication::Press(dialog_, Find("ok  "));
    });
    ScriptInput(ScriptedDialogApplication::Release);
    EXPECT_EQ(dialog_->RunModal(), FourCharCode("ok  "));
    EXPECT_EQ(PendingScriptSteps(), 0u);
}

// A quick click queues its release before the press is read; it changes a box, and what
// the box shows, as a slow one does.
TEST_F(EnhancementDialogDrivingTest, QuickClicksChangeAndTickTheBoxes) {
    dialog_ = dynamic_cast<TAADialog*>(
        GetViewServer().CreateViewsByIDFromFile(dataFile_, TAADialog::kViewID, document_.get()));
    ASSERT_NE(dialog_, nullptr);
    host_->application->watched = dialog_;
    ScriptInput([&] {
        EXPECT_GT(TickInk("IDPI"), 10);
        EXPECT_EQ(TickInk("ADDC"), 0);
        ScriptedDialogApplication::Press(dialog_, Find("IDPI"));
        ScriptedDialogApplication::Release();
    });
    ScriptInput([&] {
        EXPECT_FALSE(dialog_->IsResampling());
        EXPECT_EQ(TickInk("IDPI"), 0);
        ScriptedDialogApplication::Press(dialog_, Find("ADDC"));
        ScriptedDialogApplication::Release();
    });
    ScriptInput([&] {
        EXPECT_TRUE(dialog_->IsAddingColors());
        EXPECT_GT(TickInk("ADDC"), 10);
        ScriptedDialogApplication::Press(dialog_, Find("ok  "));
        ScriptedDialogApplication::Release();
    });
    EXPECT_EQ(dialog_->RunModal(), FourCharCode("ok  "));
    EXPECT_EQ(PendingScriptSteps(), 0u);
}

}  // namespace
