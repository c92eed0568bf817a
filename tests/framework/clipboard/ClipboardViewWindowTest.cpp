#include <gtest/gtest.h>

#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "framework/clipboard/RClipboardViewWindow.h"
#include "framework/scrollviews/ScrollViewUnit.h"
#include "framework/windows/WindowList.h"
#include "tests/framework/windows/WindowFixture.h"

namespace framework_test {
namespace {

constexpr uint32_t kScroller = 0x53434C52;  // 'SCLR'

// The clipboard window of the program's file with item views that the test owns, as the
// clipboard items own theirs.
class ClipboardViewWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        InitScrollViewUnit();
        program_ = OpenResourceFile(VELMORA_DATA_FILE);
        ASSERT_NE(program_, nullptr);
        SetCurrentResourceFile(program_);
        window_.reset(static_cast<RClipboardViewWindow*>(RClipboardViewWindow::Create()));
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override {
        window_.reset();
        EXPECT_EQ(GetWindowList().Count(), 0);
        CloseResourceFile(program_);
        WindowTest::TearDown();
    }
    RView* Scroller() { return window_->GetWindow()->FindSubview(kScroller); }

    RResourceFile* program_ = nullptr;
    std::unique_ptr<RClipboardViewWindow> window_;
    RView first_;
    RView second_;
};

TEST_F(ClipboardViewWindowTest, TheScrollerShowsOneItemViewAndGivesItBack) {
    RView* empty = dynamic_cast<RView*>(window_->GetEmptyView());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetSuperview(), Scroller());

    window_->ShowItemView(&first_);
    EXPECT_EQ(Scroller()->CountSubviews(), 1);
    EXPECT_EQ(first_.GetSuperview(), Scroller());
    EXPECT_FALSE(first_.IsEnabled()) << "shown, never edited";

    window_->ShowItemView(&second_);
    EXPECT_EQ(first_.GetSuperview(), nullptr);
    EXPECT_EQ(second_.GetSuperview(), Scroller());

    window_->ShowItemView(nullptr);
    EXPECT_EQ(Scroller()->CountSubviews(), 0);

    // The empty view is out of the tree now: the window still frees it (leak check).
    window_->ShowItemView(&first_);
}

TEST_F(ClipboardViewWindowTest, ShowingAndClosingHidesTheWindowWithoutFreeingIt) {
    window_->Open();
    EXPECT_TRUE(window_->IsShown());
    window_->ShowItemView(&first_);
    window_->Close();
    EXPECT_FALSE(window_->IsShown());
    EXPECT_TRUE(IsInWindowList(window_->GetWindow()));
    window_->Open();
    EXPECT_TRUE(window_->IsShown());
    EXPECT_EQ(first_.GetSuperview(), Scroller());
}

// The application's quit deletes every window; the item's view survives it and the
// clipboard behaviour's window answers as having none.
TEST_F(ClipboardViewWindowTest, AWindowDeletedByTheQuitGivesTheItemViewBack) {
    window_->ShowItemView(&first_);
    delete window_->GetWindow();
    EXPECT_EQ(window_->GetWindow(), nullptr);
    EXPECT_EQ(first_.GetSuperview(), nullptr);
    EXPECT_FALSE(window_->IsShown());
    EXPECT_EQ(window_->GetEmptyView(), nullptr);
    window_->ShowItemView(&second_);
    EXPECT_EQ(second_.GetSuperview(), nullptr);
}

}  // namespace
}  // namespace framework_test
