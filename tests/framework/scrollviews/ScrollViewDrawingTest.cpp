#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/events/REvent.h"
#include "foundation/events/RScrollByDragMouseAction.h"
#include "foundation/utilities/UISettings.h"
#include "framework/controls/RScrollBar.h"
#include "framework/scrollviews/RScrollView.h"
#include "tests/framework/scrollviews/ScrollViewTestSupport.h"
#include "tests/framework/tables/TableTestSupport.h"
#include "tests/support/framework/MemoryNativeWindow.h"

namespace framework_test {
namespace {

// A 100 × 120 scroll view at (20, 20) of a memory window, over 400 × 500 of band content.
class ScrollViewDrawingTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        window = MakeWindow(200, 200);
        window->SetActive(true);
        native = nativeWindows.back();
        scroller = new RScrollView;
        RView::InitFromValues(scroller, nullptr, window, {20, 20}, {100, 120},
                              RView::kDefaultDeterminer, RView::kDefaultDeterminer);
        content = new BandView;
        RView::InitFromValues(content, nullptr, scroller, {0, 0}, {400, 500},
                              RView::kDefaultDeterminer, RView::kDefaultDeterminer);
        Paint({0, 0, 200, 200});
    }
    // Draws the window's area as an update would, and forgets what was invalid.
    void Paint(const ShortRect& area) {
        window->DrawAll({area.top, area.left, area.bottom, area.right});
    }
    void PaintInvalid() {
        const std::vector<ShortRect> pending = native->invalid;
        native->invalid.clear();
        for (const ShortRect& rect : pending) Paint(rect);
    }
    int Misplaced() {
        return MisplacedPixels(scroller, [this](int x, int y) { return native->At(x, y); });
    }
    LongPoint Translation() {
        LongPoint translation;
        scroller->GetTranslation(&translation);
        return translation;
    }

    TestWindow* window = nullptr;
    MemoryNativeWindow* native = nullptr;
    RScrollView* scroller = nullptr;
    BandView* content = nullptr;
};

TEST_F(ScrollViewDrawingTest, ContentSizeGivesTheLimitsAndATranslationWithinThem) {
    LongPoint limit;
    scroller->GetTranslationLimit(&limit);
    EXPECT_EQ(scroller->GetContentSize(), (LongPoint{400, 500})) << "fitted to the subviews";
    EXPECT_EQ(limit, (LongPoint{300, 380}));

    scroller->SetTranslation({250, 300}, false);
    scroller->SetScrollSize({200, 50}, false);
    scroller->GetTranslationLimit(&limit);
    EXPECT_EQ(limit, (LongPoint{100, 0}));
    EXPECT_EQ(Translation(), (LongPoint{100, 0})) << "brought back inside the new limits";

    scroller->SetScrollSize({60, 50}, false);
    REvent event(nullptr);
    event.kind = kKeyDownEvent;
    for (const uint16_t key : {uint16_t{4}, uint16_t{1}}) {
        event.character = key;
        EXPECT_TRUE(scroller->DoKeyEvent(&event));
        EXPECT_EQ(Translation(), (LongPoint{0, 0})) << "content smaller than the view, key " << key;
    }
}

// Content smaller than the view, at its origin or away from it: every pixel of the view
// outside the content shows the background colour, except one line along the content's
// right edge and one along its bottom edge, which meet at its corner. Each new frame
// invalidates every pixel that it changes, the lines of the last frame among them.
TEST_F(ScrollViewDrawingTest, TheRoomAroundSmallContentShowsTheBackgroundAndTheEdgeLines) {
    // A face colour apart from the lines' black and the content's bands.
    GetUISettings().colors[0] = {0xC0C0, 0xC0C0, 0xC0C0};
    constexpr uint32_t kBackground = 0xC0C0C0;
    const LongRect frames[] = {
        {30, 0, 70, 120},    // as wide as the view, centred down it
        {20, 30, 80, 90},    // centred
        {30, 35, 70, 85},    // centred, smaller
        {0, 0, 40, 50},      // at the origin
        {30, 130, 70, 150},  // beyond the view's right edge
    };
    std::vector<ShortRect> invalid;
    const auto invalidated = [&invalid](int x, int y) {
        for (const ShortRect& rect : invalid)
            if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom) return true;
        return false;
    };
    for (const LongRect& frame : frames) {
        std::vector<uint32_t> before;
        for (int y = 20; y < 120; ++y)
            for (int x = 20; x < 140; ++x) before.push_back(native->At(x, y));
        native->invalid.clear();
        content->SetFrame(frame, true);
        invalid = native->invalid;
        Paint({0, 0, 200, 200});
        std::vector<std::string> wrong;
        std::vector<std::string> missed;
        for (int32_t v = 0; v < 100; ++v) {
            for (int32_t h = 0; h < 120; ++h) {
                const std::string at = std::to_string(v) + "," + std::to_string(h);
                const uint32_t shown = native->At(20 + h, 20 + v);
                if (shown != before[static_cast<size_t>(v * 120 + h)] &&
                    !invalidated(20 + h, 20 + v))
                    missed.push_back(at);
                if (v >= frame.top && v < frame.bottom && h >= frame.left && h < frame.right)
                    continue;
                const bool line = (h == frame.right && v >= frame.top && v <= frame.bottom) ||
                                  (v == frame.bottom && h >= frame.left && h <= frame.right);
                if (shown != (line ? 0u : kBackground)) wrong.push_back(at);
            }
        }
        const std::string placed = std::to_string(frame.top) + "," + std::to_string(frame.left) +
                                   " to " + std::to_string(frame.bottom) + "," +
                                   std::to_string(frame.right);
        EXPECT_TRUE(wrong.empty())
            << "content " << placed << ": " << wrong.size() << " pixels wrong, first " << wrong[0];
        EXPECT_TRUE(missed.empty()) << "content " << placed << ": " << missed.size()
                                    << " changed pixels not invalidated, first " << missed[0];
    }
    InitUISettings();
}

TEST_F(ScrollViewDrawingTest, ScrollingBlitsAndDrawsOnlyTheUncoveredStrips) {
    native->invalid.clear();
    struct Case {
        LongPoint delta;
        LongPoint translation;
        std::vector<ShortRect> strips;  // window coordinates
    };
    const Case cases[] = {
        {{16, 0}, {16, 0}, {{104, 20, 120, 140}}},
        {{0, 16}, {16, 16}, {{20, 124, 120, 140}}},
        {{-16, 0}, {0, 16}, {{20, 20, 36, 140}}},
        {{0, -16}, {0, 0}, {{20, 20, 120, 36}}},
        {{-5, -5}, {0, 0}, {}},  // clamped to nothing: no scroll
        {{10, 20}, {10, 20}, {{110, 20, 120, 140}, {20, 120, 120, 140}}},
        {{5000, 5000}, {300, 380}, {{20, 20, 120, 140}}},  // farther than the view is large
    };
    for (const Case& c : cases) {
        const int scrollsBefore = native->scrolls;
        scroller->ScrollBy(c.delta, true, false);
        EXPECT_EQ(Translation(), c.translation);
        EXPECT_EQ(native->invalid, c.strips) << c.delta.v << "," << c.delta.h;
        EXPECT_EQ(native->scrolls - scrollsBefore, c.strips.empty() ? 0 : 1);
        PaintInvalid();
        EXPECT_EQ(Misplaced(), 0) << c.delta.v << "," << c.delta.h;
    }
}

TEST_F(ScrollViewDrawingTest, AScrollTooLargeToBlitInvalidatesTheViewInstead) {
    content->SetFrame({0, 0, 200000, 500}, false);
    native->invalid.clear();
    struct Case {
        int32_t delta;
        int scrolls;
    };
    for (const Case c :
         {Case{RScrollView::kLargestBlit + 1, 0}, Case{-RScrollView::kLargestBlit, 1}}) {
        const int scrollsBefore = native->scrolls;
        scroller->ScrollBy({c.delta, 0}, true, false);
        EXPECT_EQ(native->scrolls - scrollsBefore, c.scrolls) << c.delta;
        EXPECT_EQ(native->invalid, (std::vector<ShortRect>{{20, 20, 120, 140}})) << c.delta;
        PaintInvalid();
        EXPECT_EQ(Misplaced(), 0) << c.delta;
    }
    EXPECT_EQ(Translation(), (LongPoint{1, 0}));
}

TEST_F(ScrollViewDrawingTest, PartsAndValuesSnapToUnits) {
    scroller->SetScrollUnits({16, 16}, false, true);
    struct PartCase {
        int32_t from;
        int16_t part;
        int32_t amount;
        int32_t to;
    };
    const PartCase parts[] = {
        {0, 23, 80, 80},     // a page of 84 corrected down to a unit
        {80, 22, -84, 0},    // back below 0 stops at 0
        {20, 21, 12, 32},    // an arrow lands on the next unit
        {40, 20, -8, 32},    // and back on the previous one
        {290, 21, 14, 300},  // stopped at the limit, which is no multiple of the unit
    };
    for (const PartCase& c : parts) {
        scroller->ScrollBy({c.from - Translation().v, 0}, false, false);
        EXPECT_EQ(scroller->ScrollByPart(RScrollBar::kVertical, c.part), c.amount) << c.from;
        EXPECT_EQ(Translation().v, c.to) << c.from << " part " << c.part;
    }
    struct ValueCase {
        int32_t value;
        int32_t rounding;
        int32_t to;
    };
    for (const ValueCase c :
         {ValueCase{150, -6, 144}, ValueCase{40, 8, 48}, ValueCase{300, 0, 300}}) {
        EXPECT_EQ(scroller->ScrollToValue(RScrollBar::kVertical, c.value), c.rounding);
        EXPECT_EQ(Translation().v, c.to) << c.value;
    }
    // Scrolling with the bars keeps the translation on whole units short of the limit.
    scroller->ScrollBy({-Translation().v, 0}, false, false);
    scroller->ScrollWithBars({21, 21}, false, true, false);
    EXPECT_EQ(Translation(), (LongPoint{16, 21})) << "the horizontal axis does not snap";
}

TEST_F(ScrollViewDrawingTest, AutoScrollStepsOutsideTheExtentByWholeUnits) {
    scroller->ScrollBy({40, 50}, false, false);
    // The extent is (40, 50) to (140, 170); the limits (300, 380).
    struct Case {
        LongPoint point;
        LongPoint delta;
    };
    const Case cases[] = {
        {{60, 60}, {0, 0}},          // inside
        {{145, 60}, {16, 0}},        // 6 below: at least one unit
        {{170, 60}, {32, 0}},        // 31 below, rounded to two units
        {{60, 10}, {0, -48}},        // 40 before, rounded to three units, within the translation
        {{0, 0}, {-40, -48}},        // before on both axes: at most the translation
        {{1000, 2000}, {260, 330}},  // at most the remaining travel
    };
    for (const Case& c : cases) {
        LongPoint delta{7, 7};
        scroller->GetAutoScrollDelta(c.point, &delta);
        EXPECT_EQ(delta, c.delta) << c.point.v << "," << c.point.h;
    }
    scroller->SetScrollUnits({0, 16}, false, false);
    LongPoint delta;
    scroller->GetAutoScrollDelta({1000, 2000}, &delta);
    EXPECT_EQ(delta, (LongPoint{0, 330})) << "an axis of unit 0 does not scroll";
}

TEST_F(ScrollViewDrawingTest, APressDraggedOutOfTheContentAutoScrollsTheTable) {
    scroller->RemoveSubview(content);
    delete content;
    WordTable* table = MakeTable(scroller, 40, 2, 16, 50);
    EXPECT_EQ(table->GetScroller(false), scroller);
    EXPECT_EQ(scroller->GetContentSize(), (LongPoint{640, 100}));
    // Press on the first row, then drag below the view and stay there.
    std::vector<ShortPoint> path{{25, 25}, {25, 60}, {25, 150}};
    for (int i = 0; i < 6; ++i) path.push_back({25, 150});
    Drag(window, path);
    EXPECT_GT(Translation().v, 0);
    EXPECT_EQ(Translation().v % 16, 0);
    ShortRect bounds;
    table->GetSelection().GetBounds(&bounds);
    // The cell under the mouse is a row that was out of sight when the press began.
    EXPECT_GT(bounds.top, 100 / 16);
    // Rows count from 1; the mouse rests 130 pixels below the view's top.
    EXPECT_EQ(bounds.top, (Translation().v + 130) / 16 + 1) << "the row under the mouse";
    PaintInvalid();
}

TEST_F(ScrollViewDrawingTest, DragScrollingMovesTheScrollViewWithinItsRange) {
    RScrollByDragMouseAction drag(0, nullptr, static_cast<RView*>(scroller), scroller, {50, 50});
    struct Case {
        LongPoint current;
        LongPoint translation;
    };
    const Case cases[] = {{{30, 20}, {20, 30}}, {{40, 100}, {30, 0}}, {{-900, -900}, {300, 380}}};
    for (const Case& c : cases) {
        LongPoint anchor{50, 50};
        LongPoint previous = anchor;
        LongPoint current = c.current;
        EXPECT_EQ(drag.TrackMouse(kTrackMove, &anchor, &previous, &current, true), &drag);
        EXPECT_EQ(Translation(), c.translation) << c.current.v << "," << c.current.h;
    }
    PaintInvalid();
    EXPECT_EQ(Misplaced(), 0);
}

}  // namespace
}  // namespace framework_test
