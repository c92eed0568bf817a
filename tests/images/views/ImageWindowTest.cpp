#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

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
#include "winsys/api/WinProfile.h"
#include "winsys/control/PrintControl.h"

namespace {

using image_view_test::ImageViewTest;
using image_view_test::RecordingPort;

constexpr FixedNumber kOne = 0x10000;

// Profile values set for one test and put back afterwards.
class ProfileKeeper {
public:
    struct Value {
        std::string section, key, value;
    };
    explicit ProfileKeeper(std::vector<Value> values) : saved_(std::move(values)) {
        for (Value& entry : saved_) {
            char old[512] = {};
            const bool had = GetProfileStringA(entry.section.c_str(), entry.key.c_str(), "\x01",
                                               old, sizeof old) != 1 ||
                             old[0] != '\x01';
            WriteProfileStringA(entry.section.c_str(), entry.key.c_str(), entry.value.c_str());
            entry.value = had ? old : std::string(1, '\x01');
        }
    }
    ~ProfileKeeper() {
        for (const Value& entry : saved_)
            WriteProfileStringA(entry.section.c_str(), entry.key.c_str(),
                                entry.value == "\x01" ? nullptr : entry.value.c_str());
    }
    ProfileKeeper(const ProfileKeeper&) = delete;
    ProfileKeeper& operator=(const ProfileKeeper&) = delete;

private:
    std::vector<Value> saved_;
};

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

// Enlarging the window grows the scroller; the scroll bars follow its edges, and the
// status, the progress bar and the magnification stay on the bottom row with their sizes.
TEST_F(ImageViewTest, EnlargingTheWindowKeepsTheBottomRowAtTheBottom) {
    TImageDocument& document = ShowDocument(8, 6);
    TTarnoWindow& window = WindowOf(document);
    auto frameOf = [&window](uint32_t id) {
        RView* view = window.FindSubview(id);
        EXPECT_NE(view, nullptr) << std::hex << id;
        LongRect frame{};
        if (view != nullptr) view->GetFrame(&frame);
        // In the window's coordinates, whatever holds the view.
        if (view != nullptr && view->GetSuperview() != &window) {
            LongRect holder;
            view->GetSuperview()->GetFrame(&holder);
            frame = {frame.top + holder.top, frame.left + holder.left, frame.bottom + holder.top,
                     frame.right + holder.left};
        }
        return frame;
    };
    constexpr uint32_t kScroller = 0x5343524C, kVerticalBar = 0x56424152,
                       kHorizontalBar = 0x48424152, kProgress = 0x50524F47,
                       kMagnification = 0x4D41474E;
    const uint32_t views[] = {kScroller, kVerticalBar,  kHorizontalBar, TTarnoWindow::kStatusID,
                              kProgress, kMagnification};
    std::vector<LongRect> before;
    for (uint32_t id : views) before.push_back(frameOf(id));
    const LongPoint size = window.GetSize();
    constexpr int32_t dv = 60, dh = 80;
    window.SetSize({size.v + dv, size.h + dh}, true);
    ASSERT_EQ(window.GetSize().v, size.v + dv);
    // How each view's top, left, bottom and right move.
    const LongRect moves[] = {
        {0, 0, dv, dh},   // the scroller grows
        {0, dh, dv, dh},  // the vertical bar follows its right edge and grows down
        {dv, 0, dv, dh},  // the horizontal bar follows its bottom edge and grows across
        {dv, 0, dv, 0},   // the bottom row moves down
        {dv, 0, dv, 0},  {dv, 0, dv, 0},
    };
    for (size_t i = 0; i < std::size(views); ++i) {
        const LongRect after = frameOf(views[i]);
        const LongRect expected{before[i].top + moves[i].top, before[i].left + moves[i].left,
                                before[i].bottom + moves[i].bottom,
                                before[i].right + moves[i].right};
        EXPECT_EQ(after, expected) << std::hex << views[i];
    }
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
    // image fills the fitted rectangle from the inset page's corner.
    ASSERT_FALSE(printer.port.bitmaps.empty());
    EXPECT_EQ(printer.port.BitmapBounds(), (ShortRect{4, 4, 21, 2545}));
    for (int32_t mode : printer.port.modes) EXPECT_EQ(mode & 0xFFFF, 5);
    // One that fits prints at its own size at the printer's resolution: 100 pixels at
    // 72 dpi are 416 at 300, no power of two.
    TImageDocument& small = ShowDocument(100, 50, "small.bmp");
    small.GetImage()->SetResolution(72 * kOne, 72 * kOne);
    RecordingPrinter again;
    small.GetView()->PrintImage(again);
    EXPECT_EQ(again.port.BitmapBounds(), (ShortRect{4, 4, 212, 420}));
}

// Print from the menu: the behaviour prints the page into the job's file, with the image
// fitted inside the printable part of the page, and the view is the target again
// afterwards even though the print dialog took the target away.
TEST_F(ImageViewTest, ThePrintCommandPrintsTheImageFittedAndKeepsTheTarget) {
    if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    ASSERT_EQ(mkdir(Path("prints").c_str(), 0700), 0);
    const ProfileKeeper keeper({{"winsys", "PrintFolder", Win("prints")},
                                {"windows", "device", "Winsys PDF,WINSYS,FILE:"},
                                {"Winsys PDF", "Resolution", "72"}});
    WriteFile("wide.bmp", image_document_test::BitmapBytes(
                              1140, 100, [](int32_t, int32_t) { return 0x3060A0u; }));
    TImageDocument& document = OpenDocument("wide.bmp");
    document.MakeWindows(true);
    FinishDrawing(document);
    document.GetImage()->SetResolution(72 * kOne, 72 * kOne);
    TTarnoView& view = *document.GetView();
    application_->SetTarget(&view);
    QueuePrintDialogAnswer([this, &document](HWND) {
        application_->SetTarget(&WindowOf(document));
        return true;
    });
    ASSERT_TRUE(application_->GetTarget()->HandleMenuCommand(TPrintBehavior::kPrintCommand));
    EXPECT_EQ(application_->GetTarget(), &view);

    const std::string command = "pdftoppm -r 72 '" + Path("prints/Print File.pdf") + "' '" +
                                Path("page") + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream file(Path("page-1.ppm"), std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    file >> magic >> width >> height >> maximum;
    file.get();
    const std::string rgb((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(rgb.size(), size_t(width) * height * 3);
    auto at = [&](int x, int y) {
        const size_t i = (size_t(y) * width + x) * 3;
        return uint32_t(uint8_t(rgb[i])) << 16 | uint32_t(uint8_t(rgb[i + 1])) << 8 |
               uint8_t(rgb[i + 2]);
    };
    // The image's colour covers a rectangle inside the page's printable part, in proportion.
    int left = width, top = height, right = -1, bottom = -1, coloured = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (at(x, y) == 0xFFFFFF) continue;
            ++coloured;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    }
    ASSERT_GT(coloured, 0);
    EXPECT_EQ(coloured, (right - left) * (bottom - top)) << "one solid rectangle";
    EXPECT_EQ(at((left + right) / 2, (top + bottom) / 2), 0x3060A0u);
    // The printable part starts a quarter inch in; the image a point further, fitted to
    // the printable part's width less a point on each side, in proportion.
    EXPECT_NEAR(left, 19, 1);
    EXPECT_NEAR(top, 19, 1);
    EXPECT_NEAR(right, width - 19, 1);
    EXPECT_NEAR(bottom - top, (right - left) * 100 / 1140, 1);
    EXPECT_LE(right, width - 18);
}

// The print view fills its scaled rectangle: 200 dpi over 72 is 2.78, no power of two.
TEST_F(ImageViewTest, ThePrintViewDrawsInsideItsScaledRectangle) {
    TImageDocument& document = ShowDocument(100, 50);
    document.GetImage()->SetResolution(72 * kOne, 72 * kOne);
    auto* view = new TPrintView;
    view->SetDocument(&document);
    RecordingPort port;
    view->SetOwnPort(&port);
    view->SetPrintResolution(200);
    view->Draw({});
    EXPECT_EQ(port.BitmapBounds(), (ShortRect{0, 0, 139, 278}));
    view->SetOwnPort(nullptr);
    view->SetDocument(nullptr);
    delete view;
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
