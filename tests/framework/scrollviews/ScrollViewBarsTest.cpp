#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/events/REvent.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/utilities/UISettings.h"
#include "framework/controls/ControlUnit.h"
#include "framework/scrollviews/RScrollView.h"
#include "framework/scrollviews/RScrollViewScrollBar.h"
#include "framework/scrollviews/ScrollViewDrawers.h"
#include "framework/scrollviews/ScrollViewUnit.h"
#include "platform/controls/ControlWindows.h"
#include "tests/framework/scrollviews/ScrollViewTestSupport.h"
#include "tests/framework/windows/WindowFixture.h"
#include "winsys/control/WindowHost.h"
#include "winsys/control/WinsysControl.h"
#include "winsys/gdi/PngWriter.h"

namespace framework_test {
namespace {

constexpr int16_t kLineDown = 21;
constexpr int16_t kPageDown = 23;
constexpr int16_t kThumb = 129;

// A document window with a 100 × 120 scroll view over 400 × 500 of band content, its two
// bars, and a 100 × 40 header view at its left that shares only the vertical bar.
class ScrollViewBarsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        RegisterControlClasses();
        InitControlUnit();
        InitScrollViewUnit();
        window = MakeNative(NativeWindowSpec::kDocument, {20, 20}, {220, 260});
        body = MakeScrollView({30, 60}, {100, 120}, {400, 500});
        header = MakeScrollView({30, 10}, {100, 40}, {400, 40});
        vertical = body->CreateScrollBar(RScrollBar::kVertical);
        horizontal = body->CreateScrollBar(RScrollBar::kHorizontal);
        vertical->AttachScrollView(header);
        body->LayoutScrollBars(false);
        body->SetScrollUnits({16, 16}, false, true);
        window->Open();
        window->GetNativeWindow()->InvalidateRect({0, 0, 220, 260});
        window->UpdateNow();
    }
    void TearDown() override {
        WindowTest::TearDown();
        UnregisterControlClasses();
    }
    RScrollView* MakeScrollView(LongPoint location, LongPoint size, LongPoint contentSize) {
        auto* view = new RScrollView;
        RView::InitFromValues(view, nullptr, window, location, size, RView::kDefaultDeterminer,
                              RView::kDefaultDeterminer);
        auto* content = new BandView;
        RView::InitFromValues(content, nullptr, view, {0, 0}, contentSize,
                              RView::kDefaultDeterminer, RView::kDefaultDeterminer);
        return view;
    }
    static LongPoint Translation(RScrollView* view) {
        LongPoint translation;
        view->GetTranslation(&translation);
        return translation;
    }
    // After a step: the window drawn, both views showing their content where it belongs,
    // and a picture of the window.
    void CheckShown(const std::string& step) {
        window->UpdateNow();
        for (RScrollView* view : {body, header})
            EXPECT_EQ(MisplacedPixels(view, [this](int x, int y) { return PixelAt(window, x, y); }),
                      0)
                << step;
        HWND top = GetAncestor(HandleOf(window), GA_ROOT);
        EXPECT_TRUE(WriteSurfacePng((testing::TempDir() + "scroll-view-" + step + ".png").c_str(),
                                    *GetWindowSurface(top)));
    }
    bool Key(uint16_t character, bool command) {
        REvent event(nullptr);
        event.kind = kKeyDownEvent;
        event.character = character;
        event.commandKeyDown = command;
        return command ? body->DoCommandKey(&event) : body->DoKeyEvent(&event);
    }
    void ReleaseThumb(RScrollViewScrollBar* bar, int16_t value) {
        bar->GetNativeControl()->SetValue(value);
        bar->HandleEvent(kThumb, bar, nullptr);
    }

    RWindow* window = nullptr;
    RScrollView* body = nullptr;
    RScrollView* header = nullptr;
    RScrollViewScrollBar* vertical = nullptr;
    RScrollViewScrollBar* horizontal = nullptr;
};

TEST_F(ScrollViewBarsTest, BarsScrollTheContentAndEachLinkedViewByItsShare) {
    LongRect frame;
    vertical->GetFrame(&frame);
    EXPECT_EQ(frame, (LongRect{29, 180, 131, 196})) << "beside the view, one pixel beyond it";
    horizontal->GetFrame(&frame);
    EXPECT_EQ(frame, (LongRect{130, 59, 146, 181}));
    EXPECT_EQ(vertical->GetMaximum(), 300);
    EXPECT_EQ(horizontal->GetMaximum(), 380);
    CheckShown("start");

    struct Step {
        const char* name;
        RScrollViewScrollBar* bar;
        int16_t part;  // 0: the thumb released at the value
        int16_t value;
        LongPoint body;
        LongPoint header;
        int32_t barValue;
    };
    const Step steps[] = {
        {"arrow-down", vertical, kLineDown, 0, {16, 0}, {16, 0}, 16},
        // A page of 100 − 16 from 16 snaps back to 96.
        {"page-down", vertical, kPageDown, 0, {96, 0}, {96, 0}, 96},
        {"arrow-right", horizontal, kLineDown, 0, {96, 16}, {96, 0}, 16},
        {"page-right", horizontal, kPageDown, 0, {96, 120}, {96, 0}, 120},
        // The body snaps to 144; the bar follows it.
        {"thumb-150", vertical, 0, 150, {144, 120}, {150, 0}, 144},
        {"thumb-right", horizontal, 0, 200, {144, 200}, {150, 0}, 200},
        // The maximum is no whole unit; the thumb there reaches it all the same.
        {"thumb-end", vertical, 0, 300, {300, 200}, {300, 0}, 300},
    };
    for (const Step& s : steps) {
        if (s.part != 0)
            s.bar->DoPart(s.part);
        else
            ReleaseThumb(s.bar, s.value);
        EXPECT_EQ(Translation(body), s.body) << s.name;
        EXPECT_EQ(Translation(header), s.header) << s.name;
        EXPECT_EQ(s.bar->GetValue(), s.barValue) << s.name;
        CheckShown(s.name);
    }
}

TEST_F(ScrollViewBarsTest, HomeEndAndPageKeysScrollTheViewAndItsBars) {
    struct Step {
        const char* name;
        uint16_t key;
        bool command;
        LongPoint body;
        int32_t verticalValue;
        int32_t horizontalValue;
    };
    const Step steps[] = {
        {"key-end", 4, false, {300, 380}, 300, 380},
        // 300 − 84 = 216 is no whole unit: the page stops at 224.
        {"key-page-up", 11, false, {224, 380}, 224, 380},
        {"key-home", 1, false, {0, 0}, 0, 0},
        {"key-page-down", 12, false, {80, 0}, 80, 0},
        // With the command key the page keys page the horizontal bar.
        {"key-command-page-down", 12, true, {80, 104}, 80, 104},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(Key(s.key, s.command)) << s.name;
        EXPECT_EQ(Translation(body), s.body) << s.name;
        EXPECT_EQ(Translation(header).v, s.body.v) << s.name;
        EXPECT_EQ(vertical->GetValue(), s.verticalValue) << s.name;
        EXPECT_EQ(horizontal->GetValue(), s.horizontalValue) << s.name;
        CheckShown(s.name);
    }
}

// Two views that snap alike both round a released thumb; the bar moves by both roundings.
TEST_F(ScrollViewBarsTest, AReleasedThumbCorrectsByTheRoundingOfEveryLinkedView) {
    header->SetScrollUnits({16, 16}, false, true);
    ReleaseThumb(vertical, 150);
    EXPECT_EQ(Translation(body).v, 144);
    EXPECT_EQ(Translation(header).v, 144);
    EXPECT_EQ(vertical->GetValue(), 150 - 6 - 6);
}

// Without the bar they page, the page keys go on to the next handler; Home and End stay.
TEST_F(ScrollViewBarsTest, PageKeysWithoutTheirBarPassOn) {
    class KeyRecorder final : public REventHandler {
    public:
        bool DoKeyEvent(REvent* event) override {
            keys.push_back(event->character);
            return true;
        }
        std::vector<uint16_t> keys;
    };
    KeyRecorder next;
    delete vertical;
    vertical = nullptr;
    body->SetNextHandler(&next);
    for (uint16_t key : {11, 12, 1, 4}) Key(key, false);
    EXPECT_EQ(next.keys, (std::vector<uint16_t>{11, 12}));
    EXPECT_EQ(Translation(body).h, 380) << "End still scrolls";
    body->SetNextHandler(window);
}

// A reported far corner widens the scrolling range to reach it and never narrows it.
TEST_F(ScrollViewBarsTest, AReportedFarCornerWidensTheRangeToReachIt) {
    const auto report = [&](LongPoint location, LongPoint size) {
        auto* view = new RView;
        RView::InitFromValues(view, nullptr, nullptr, location, size, RView::kDefaultDeterminer,
                              RView::kDefaultDeterminer);
        view->ReportFarCorner(body);
        delete view;
    };
    report({450, 20}, {100, 30});
    EXPECT_EQ(body->GetContentSize(), (LongPoint{550, 500}));
    EXPECT_EQ(vertical->GetMaximum(), 450);
    EXPECT_EQ(horizontal->GetMaximum(), 380);
    report({10, 10}, {20, 20});
    EXPECT_EQ(body->GetContentSize(), (LongPoint{550, 500})) << "a corner inside changes nothing";
}

TEST_F(ScrollViewBarsTest, LinkedViewsScrollTogetherAndBarsDeletedFirstDetach) {
    body->SetScrollUnits({16, 16}, false, false);
    // Two views sharing only the vertical bar: (10, 10) on one is (10, 0) on the other.
    header->SetTranslation({10, 10}, true);
    EXPECT_EQ(Translation(header), (LongPoint{10, 0})) << "the header has no horizontal travel";
    EXPECT_EQ(Translation(body), (LongPoint{10, 0}));
    body->SetTranslation({20, 30}, true);
    EXPECT_EQ(Translation(body), (LongPoint{20, 30}));
    EXPECT_EQ(Translation(header), (LongPoint{20, 0}));
    EXPECT_EQ(vertical->GetValue(), 20);
    EXPECT_EQ(horizontal->GetValue(), 30);
    CheckShown("linked");

    delete horizontal;
    EXPECT_EQ(body->GetScrollBar(RScrollBar::kHorizontal), nullptr);
    body->SetTranslation({20, 60}, true);
    EXPECT_EQ(Translation(body), (LongPoint{20, 30})) << "an axis without a bar does not follow";
    // The body goes first and the header still holds the vertical bar.
    window->RemoveSubview(body);
    delete body;
    body = header;
    EXPECT_EQ(vertical->GetScrollViews(), (std::vector<RScrollView*>{header}));
}

TEST_F(ScrollViewBarsTest, TemplatesAttachTheirBarsAndKeepOrFitTheirContent) {
    RResourceFile* file = OpenResourceFile(ResourcePath("scrollviews.rsrc").c_str());
    ASSERT_NE(file, nullptr);
    // The sunken frame belongs to the 3D look with the new shell.
    GetUISettings().threeDLook = 1;
    GetUISettings().modernShell = 1;
    RWindow* root = GetViewServer().CreateViewsByIDFromFile(file, 510, nullptr);
    InitUISettings();
    windows.push_back(root);
    CloseResourceFile(file);
    auto* view = dynamic_cast<RScrollView*>(root->FindSubview(0x5343524C));          // 'SCRL'
    auto* gray = dynamic_cast<RScrollViewGray*>(root->FindSubview(0x47524159));      // 'GRAY'
    auto* bar = dynamic_cast<RScrollViewScrollBar*>(root->FindSubview(0x56424152));  // 'VBAR'
    ASSERT_NE(view, nullptr);
    ASSERT_NE(gray, nullptr);
    ASSERT_NE(bar, nullptr);

    EXPECT_EQ(view->GetScrollBar(RScrollBar::kVertical), bar);
    EXPECT_NE(view->GetScrollBar(RScrollBar::kHorizontal), nullptr);
    EXPECT_EQ(view->GetContentSize(), (LongPoint{300, 1000})) << "no subviews: the template's";
    EXPECT_EQ(view->GetUnit(), (LongPoint{10, 20}));
    EXPECT_EQ(bar->GetMaximum(), 200);
    EXPECT_EQ(view->GetBarInsets(), (LongRect{5, 0, -5, 3}));
    LongRect frame;
    bar->GetFrame(&frame);
    EXPECT_EQ(frame, (LongRect{14, 170, 106, 186}));
    view->GetScrollBar(RScrollBar::kHorizontal)->GetFrame(&frame);
    EXPECT_EQ(frame, (LongRect{110, 19, 126, 174}));
    // Snapping holds on the vertical axis only.
    view->ScrollWithBars({14, 14}, false, true, false);
    LongPoint translation;
    view->GetTranslation(&translation);
    EXPECT_EQ(translation, (LongPoint{10, 14}));

    EXPECT_EQ(gray->GetContentSize(), (LongPoint{110, 50})) << "fitted to its subview";
    // The top line takes the view's first row.
    gray->GetFrame(&frame);
    EXPECT_EQ(frame, (LongRect{131, 20, 190, 80}));
    EXPECT_NE(dynamic_cast<RScrollViewTopLineDrawer*>(gray->FindDrawer(0x7366726D)), nullptr);
    LongPoint limit;
    gray->GetTranslationLimit(&limit);
    EXPECT_EQ(limit, (LongPoint{51, 0}));

    // Two rings inside the old frame, and two more rows and columns where no bar stands.
    auto* sunken = dynamic_cast<RScrollView*>(root->FindSubview(0x53554E4B));  // 'SUNK'
    ASSERT_NE(sunken, nullptr);
    sunken->GetFrame(&frame);
    EXPECT_EQ(frame, (LongRect{202, 22, 228, 78}));
    EXPECT_EQ(sunken->GetBarInsets(), (LongRect{0, 0, 2, 2}));
    EXPECT_NE(dynamic_cast<RScrollViewFrameDrawer*>(sunken->FindDrawer(0x7366726D)), nullptr);
    EXPECT_EQ(view->FindDrawer(0x7366726D), nullptr) << "template value 0: no frame";
    RGB16 color;
    gray->GetBackgroundColor(&color);
    EXPECT_EQ(color.red, 0xC000);
    EXPECT_EQ(color.blue, 0xC000);
}

// Bar insets are dialog units like the rest of the template.
TEST_F(ScrollViewBarsTest, BarInsetsScaleFromDialogUnits) {
    RResourceFile* file = OpenResourceFile(ResourcePath("scrollviews.rsrc").c_str());
    ASSERT_NE(file, nullptr);
    // Templates are in dialog units; base units twice the layouts' double every inset.
    SetDialogBaseUnits(16, 32);
    RWindow* root = GetViewServer().CreateViewsByIDFromFile(file, 510, nullptr);
    SetDialogBaseUnits(8, 16);
    windows.push_back(root);
    CloseResourceFile(file);
    auto* view = dynamic_cast<RScrollView*>(root->FindSubview(0x5343524C));  // 'SCRL'
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetBarInsets(), (LongRect{10, 0, -10, 6}));
}

}  // namespace
}  // namespace framework_test
