#include <gtest/gtest.h>

#include "foundation/menus/MenuSet.h"
#include "foundation/menus/RCommandMenuBar.h"
#include "framework/printing/TPrintBehavior.h"
#include "framework/scrollviews/RScrollView.h"
#include "framework/toolbars/ToolbarList.h"
#include "images/views/ImageWindow.h"
#include "images/views/PrintFitting.h"
#include "images/views/PrintView.h"
#include "images/views/TarnoView.h"
#include "platform/printing/RPrinter.h"
#include "tests/images/views/ImageViewTestSupport.h"

namespace {

using image_view_test::ImageViewTest;
using image_view_test::RecordingPort;

constexpr FixedNumber kOne = 0x10000;

TTarnoWindow& WindowOf(TImageDocument& document) {
    auto* window = dynamic_cast<TTarnoWindow*>(document.GetView()->GetWindow());
    EXPECT_NE(window, nullptr);
    return *window;
}

TEST_F(ImageViewTest, TheImageWindowKeepsItsToolLimitsAndStatus) {
    TImageDocument& document = ShowDocument(8, 6);
    TTarnoWindow& window = WindowOf(document);
    EXPECT_EQ(window.GetTool(), TTarnoView::kZoomTool);
    ShortRect limits;
    window.GetSizeLimits(&limits);
    EXPECT_EQ(limits.top, 80);
    EXPECT_EQ(limits.left, 60);
    EXPECT_EQ(window.GetBackgroundPatternID(), 6010);

    // Tools become the window's; other questions are refused.
    int16_t proposal = TTarnoView::kHandTool;
    EXPECT_TRUE(window.AskNext(TTarnoView::kZoomTool, &proposal));
    EXPECT_EQ(window.GetTool(), TTarnoView::kHandTool);
    proposal = 6000;
    EXPECT_FALSE(window.AskNext(TTarnoView::kHandTool, &proposal));
    EXPECT_EQ(window.GetTool(), TTarnoView::kHandTool);
    // Coming to the front makes its tool the program's.
    SelectToolInToolbars(TTarnoView::kRectTool, false);
    window.Activate(true);
    EXPECT_EQ(GetCurrentToolCommand(), TTarnoView::kHandTool);

    // Without a status bar window the window shows its own status, left of the scroll bar.
    RView* status = window.FindSubview(TTarnoWindow::kStatusID);
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->IsShownItself());
    auto* scroller = dynamic_cast<RScrollView*>(window.FindSubview(0x5343524C));  // 'SCRL'
    ASSERT_NE(scroller, nullptr);
    EXPECT_EQ(scroller->GetBarInsets().left, status->GetSize().h);
    RString255 text;
    window.AdjustStatusText(&text);
    EXPECT_STREQ(text.GetBuffer(), "Ready");
    document.SetActivity(TCommonDocument::kFiltering);
    window.AdjustStatusText(&text);
    EXPECT_STREQ(text.GetBuffer(), "Running the filter...");
    EXPECT_EQ(static_cast<TTarnoStatusView*>(status)->GetStatusIndex(),
              TCommonDocument::kFiltering);
    document.SetActivity(TCommonDocument::kIdle);
}

TEST_F(ImageViewTest, TheImageWindowAddsTheImageMenus) {
    TImageDocument& document = ShowDocument(8, 6);
    RCommandMenuBar bar(false);
    EXPECT_TRUE(WindowOf(document).AddWindowMenus(&bar));
    for (int32_t command : {6000, 6001, 6006, 6007, 6010, 6011, 6012, 6017, 6018, 6711, 9712, 9472,
                            9401, 9402, 9420, 9421}) {
        int16_t menu = 0;
        int16_t item = 0;
        EXPECT_TRUE(bar.FindCommand(command, &menu, &item)) << command;
    }
}

// Print and Page Setup follow the view's print behaviour, and a busy document takes them
// away.
TEST_F(ImageViewTest, ABusyDocumentCannotPrint) {
    TImageDocument& document = ShowDocument(8, 6);
    TTarnoView& view = *document.GetView();
    RBehavior* behavior = view.GetFirstBehavior();
    auto* print = dynamic_cast<TPrintBehavior*>(behavior);
    ASSERT_NE(print, nullptr);
    const bool printable = print->GetPrinter()->HasPrinter();
    for (bool busy : {true, false}) {
        document.SetBusy(busy);
        EnableCommand(TPrintBehavior::kPrintCommand, !printable);
        EnableCommand(TPrintBehavior::kPageSetupCommand, !printable);
        view.HandlePrepareMenus();
        EXPECT_EQ(IsCommandEnabled(TPrintBehavior::kPrintCommand), printable && !busy) << busy;
        EXPECT_EQ(IsCommandEnabled(TPrintBehavior::kPageSetupCommand), printable && !busy) << busy;
    }
}

// The image keeps its own size at the printer's resolution unless that reaches past the
// page inset by a point; then it shrinks in proportion to fit.
TEST(PrintFitting, TheImageFitsThePageInProportion) {
    const struct {
        int32_t dpi;
        int32_t width, height;
        FixedNumber resolution;
        ShortRect expected;
    } cases[] = {
        {72, 100, 50, 72 * kOne, {1, 1, 51, 101}},
        {300, 100, 50, 72 * kOne, {4, 4, 212, 420}},
        {72, 200, 100, 144 * kOne, {1, 1, 51, 101}},
        {72, 1000, 100, 72 * kOne, {1, 1, 62, 611}},
        {72, 100, 2000, 72 * kOne, {1, 1, 791, 40}},
        {0, 100, 50, 72 * kOne, {}},
        {72, 100, 50, 0, {}},
    };
    for (const auto& c : cases) {
        PrintPage page;
        page.rect[2] = 792 * kOne;
        page.rect[3] = 612 * kOne;
        page.dpi = c.dpi;
        EXPECT_EQ(FitImageToPage(page, c.width, c.height, c.resolution), c.expected)
            << c.width << "x" << c.height << " at " << c.dpi;
    }
}

// A printer of a letter page at 300 dpi whose job draws into a recording port.
class RecordingPrinter : public RPrinter {
public:
    int32_t GetPrintableRect(FixedNumber rect[4]) override {
        rect[0] = 0;
        rect[1] = 0;
        rect[2] = 792 * kOne;
        rect[3] = 612 * kOne;
        return 1;
    }
    int32_t GetDeviceCapability() override { return 300; }
    RGDPort* GetJobPort() override { return &port; }
    RecordingPort port;
};

TEST_F(ImageViewTest, PrintingDrawsTheWholeImageFittedAtThePrintersResolution) {
    TImageDocument& document = ShowDocument(3000, 20);
    document.GetImage()->SetResolution(72 * kOne, 72 * kOne);
    RecordingPrinter printer;
    document.GetView()->PrintImage(printer);
    // 3000 pixels at 72 dpi are too wide: the page's 610 points at 300 dpi hold them. The
    // image is drawn at the power-of-two scale that fits, from the inset page's corner.
    ASSERT_FALSE(printer.port.bitmaps.empty());
    const ShortRect drawn = printer.port.BitmapBounds();
    EXPECT_EQ(drawn.top, 4);
    EXPECT_EQ(drawn.left, 4);
    EXPECT_TRUE((ShortRect{4, 4, 21, 2545}).ContainsRect(drawn));
    for (int32_t mode : printer.port.modes) EXPECT_EQ(mode & 0xFFFF, 5);
}

TEST(PrintViewScale, EdgesScaleByPrintOverImageResolution) {
    const struct {
        int32_t width, height;
        int16_t printResolution;
        int32_t imageResolution;
        ShortRect expected;
    } cases[] = {
        {100, 50, 300, 72 * kOne, {0, 0, 208, 417}},
        {100, 50, 72, 72 * kOne, {0, 0, 50, 100}},
        {100, 50, 0, 72 * kOne, {}},
        {100, 50, 72, 0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScalePrintRect(c.width, c.height, c.printResolution, c.imageResolution),
                  c.expected)
            << c.printResolution;
}

}  // namespace
