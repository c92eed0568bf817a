#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/strings/RHeapString.h"
#include "foundation/utilities/ValueRecords.h"
#include "framework/fields/REditText.h"
#include "framework/views/ViewServer.h"
#include "images/commands/EnhancementDialog.h"
#include "images/documents/CommonDocument.h"
#include "platform/controls/RWinTextEngine.h"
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
    // The dialog from its view resource, watched by the application.
    void MakeDialog() {
        dialog_ = dynamic_cast<TAADialog*>(GetViewServer().CreateViewsByIDFromFile(
            dataFile_, TAADialog::kViewID, document_.get()));
        ASSERT_NE(dialog_, nullptr);
        host_->application->watched = dialog_;
    }
    RView* Find(const char (&identifier)[5]) {
        return dialog_->FindSubview(FourCharCode(identifier));
    }
    // What the dialog's window shows at a point of its client area.
    uint32_t Shown(POINT client) {
        HWND window = ScriptedDialogApplication::HandleOf(dialog_);
        ClientToScreen(window, &client);
        RECT frame{};
        GetWindowRect(window, &frame);
        const WindowSurface& surface = *GetWindowSurface(window);
        return surface.pixels[static_cast<size_t>(client.y - frame.top) * surface.width +
                              (client.x - frame.left)];
    }
    // The view's extent in the client area of the dialog's window, placed by the frames of
    // the views up to the window.
    RECT ClientRectOf(RView* view) {
        POINT corner{0, 0};
        for (RView* at = view; at != nullptr && at != dialog_; at = at->GetSuperview()) {
            corner.x += at->GetLocation().h;
            corner.y += at->GetLocation().v;
        }
        return {corner.x, corner.y, corner.x + view->GetSize().h, corner.y + view->GetSize().v};
    }
    // The window-text pixels that the dialog's window shows inside the edge of the square
    // box at the left of a check box.
    int TickInk(const char (&identifier)[5]) {
        RView* box = Find(identifier);
        const RECT extent = ClientRectOf(box);
        const POINT corner{extent.left, extent.top + (box->GetSize().v - kBoxSize) / 2};
        int ink = 0;
        for (int y = corner.y + kBoxEdge; y < corner.y + kBoxSize - kBoxEdge; ++y)
            for (int x = corner.x + kBoxEdge; x < corner.x + kBoxSize - kBoxEdge; ++x)
                ink += Shown({x, y}) == GetSysColor(COLOR_WINDOWTEXT);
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
    ASSERT_NO_FATAL_FAILURE(MakeDialog());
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
    ASSERT_NO_FATAL_FAILURE(MakeDialog());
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

// A click in the width field puts the caret under the pointer, drawn inside the field; a
// typed width takes effect on Tab, which moves on to the height, and the height follows.
TEST_F(EnhancementDialogDrivingTest, TabTakesATypedWidthAndTheHeightFollows) {
    ASSERT_NO_FATAL_FAILURE(MakeDialog());
    auto* width = dynamic_cast<REditText*>(Find("PRWI"));
    ASSERT_NE(width, nullptr);
    ScriptInput([&] { ScriptedDialogApplication::Press(dialog_, width); });
    ScriptInput(ScriptedDialogApplication::Release);
    ScriptInput([&] {
        EXPECT_TRUE(width->IsTarget());
        RHeapString text;
        width->GetText(&text);
        int16_t start = -1;
        int16_t end = -1;
        width->GetSelection(&start, &end);
        EXPECT_EQ(start, end);
        EXPECT_EQ(start, text.GetByteLength()) << text.GetBuffer();
        // The program's caret is what hiding it changes: all of it inside the field.
        auto* engine = static_cast<RWinTextEngine*>(width->GetEngine());
        ASSERT_TRUE(engine->IsCaretDrawn());
        RECT client{};
        GetClientRect(ScriptedDialogApplication::HandleOf(dialog_), &client);
        std::vector<uint32_t> before;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x) before.push_back(Shown({x, y}));
        engine->HideCaret();
        RECT changed{client.right, client.bottom, 0, 0};
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x)
                if (Shown({x, y}) != before[static_cast<size_t>(y) * client.right + x])
                    changed = {std::min<LONG>(changed.left, x), std::min<LONG>(changed.top, y),
                               std::max<LONG>(changed.right, x + 1),
                               std::max<LONG>(changed.bottom, y + 1)};
        const RECT field = ClientRectOf(width);
        EXPECT_LT(changed.left, changed.right) << "drawn";
        EXPECT_GE(changed.left, field.left);
        EXPECT_GE(changed.top, field.top);
        EXPECT_LE(changed.right, field.right);
        EXPECT_LE(changed.bottom, field.bottom);
        for (int n = 0; n < text.GetByteLength(); ++n) ScriptedDialogApplication::Type(VK_BACK);
        for (char digit : {'4', '0', '0'}) ScriptedDialogApplication::Type(digit);
        ScriptedDialogApplication::Type(VK_TAB);
    });
    ScriptInput([&] {
        auto* height = dynamic_cast<REditText*>(Find("PRHE"));
        ASSERT_NE(height, nullptr);
        EXPECT_TRUE(height->IsTarget());
        EXPECT_EQ(dialog_->GetProcessedWidth(), 400);
        EXPECT_EQ(dialog_->GetProcessedHeight(), 200);
        // The height shows the new value, all of it selected for typing over.
        RHeapString text;
        height->GetText(&text);
        EXPECT_STREQ(text.GetBuffer(), "200");
        int16_t start = -1;
        int16_t end = -1;
        height->GetSelection(&start, &end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, 3);
        ScriptedDialogApplication::Press(dialog_, Find("ok  "));
    });
    ScriptInput(ScriptedDialogApplication::Release);
    EXPECT_EQ(dialog_->RunModal(), FourCharCode("ok  "));
    EXPECT_EQ(PendingScriptSteps(), 0u);
}

}  // namespace
