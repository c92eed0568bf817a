/*
 * Checks where views end up, and what they invalidate or draw, when their size, place, scroll
 * position or visibility changes. The tests build a small view tree, change one thing and compare
 * exact frames, port offsets, invalid rectangles or pixels of an in-memory native window. Long
 * points read (v, h) and rectangles (top, left, bottom, right), while the port origins, which are
 * short points, read (h, v).
 */
#include <gtest/gtest.h>

#include "foundation/utilities/UISettings.h"
#include "framework/drawers/FrameDrawers.h"
#include "framework/views/RView.h"
#include "tests/framework/FrameworkTestSupport.h"

using namespace framework_test;

namespace {

using ViewLayoutTest = FrameworkTest;

LongRect FrameOf(RView* view) {
    LongRect frame;
    view->GetFrame(&frame);
    return frame;
}

TEST_F(ViewLayoutTest, DeterminersFollowTheSuperviewsResize) {
    struct Case {
        int32_t horizontal, vertical;
        LongPoint location, size;  // before the superview grows from 100 x 200 to 150 x 260
        LongRect expected;
    };
    // The superview grows by 50 down and 60 across. With determiner 1 the size 30 x 40 becomes 80
    // x 100, so the far corner lands at (90, 120). With 3 the view is centred: (150 - 30) / 2 = 60
    // and (260 - 40) / 2 = 110. A view 200 high would start at -25 and is held at 0.
    const Case cases[] = {
        {0, 0, {10, 20}, {30, 40}, {10, 20, 160, 280}},  // the superview's size
        {1, 1, {10, 20}, {30, 40}, {10, 20, 90, 120}},   // the far margins kept
        {2, 2, {10, 20}, {30, 40}, {10, 20, 40, 60}},    // the length kept
        {4, 4, {10, 20}, {30, 40}, {10, 20, 40, 60}},    //
        {5, 5, {10, 20}, {30, 40}, {10, 20, 40, 60}},    //
        {9, 9, {10, 20}, {30, 40}, {10, 20, 40, 60}},    // unknown: as 2
        {1, 0, {10, 20}, {30, 40}, {10, 20, 160, 120}},  // each axis on its own
        {3, 3, {10, 20}, {30, 40}, {60, 110, 90, 150}},  // centred
        {3, 3, {0, 0}, {200, 300}, {0, 0, 200, 300}},    // larger: pinned at 0
    };
    for (const Case& c : cases) {
        RView* super = MakeView(nullptr, {0, 0}, {100, 200});
        roots.push_back(super);
        RView* view = MakeView(super, c.location, c.size, c.horizontal, c.vertical);
        super->SetSize({150, 260}, false);
        EXPECT_EQ(FrameOf(view), c.expected) << c.horizontal << "/" << c.vertical;
    }
}

TEST_F(ViewLayoutTest, RecomputeFrameAppliesDeterminersFromTheRootDown) {
    RView* root = MakeView(nullptr, {0, 0}, {80, 90});
    roots.push_back(root);
    RView* middle = MakeView(root, {0, 0}, {10, 10}, 0, 0);
    RView* leaf = MakeView(middle, {5, 5}, {1, 1}, 1, 1);
    // The middle view must be done before the leaf. It grows from 10 x 10 to 80 x 90, and the leaf
    // adds that growth of 70 and 80 to its own 1 x 1, which gives 71 x 81 and the far corner (76,
    // 86).
    root->RecomputeFrame(false);
    EXPECT_EQ(FrameOf(middle), (LongRect{0, 0, 80, 90}));
    EXPECT_EQ(FrameOf(leaf), (LongRect{5, 5, 76, 86}));
}

// The invalid rectangles are compared as an ordered list, so with two strips the right-hand one
// has to come first.
struct InvalidationCase {
    const char* name;
    bool threeD;
    LongRect newFrame;
    std::vector<ShortRect> invalid;
};

TEST_F(ViewLayoutTest, FrameChangesInvalidateStripsOrAUnion) {
    // The view starts at (10, 10) with size 50 x 50 and an outside frame drawer.
    const InvalidationCase cases[] = {
        {"wider, flat", false, {10, 10, 60, 80}, {{9, 60, 61, 81}}},
        {"wider, 3D", true, {10, 10, 60, 80}, {{8, 60, 62, 82}}},
        {"narrower", false, {10, 10, 60, 40}, {{9, 40, 61, 61}}},
        {"taller", false, {10, 10, 70, 60}, {{60, 9, 71, 61}}},
        {"shorter and wider", false, {10, 10, 30, 70}, {{9, 60, 61, 71}, {30, 9, 61, 71}}},
        {"moved", false, {20, 30, 70, 80}, {{9, 9, 71, 81}}},
    };
    // The frame drawer reaches 1 pixel outside the view, 2 in the 3D look, and the strips include
    // that border: growing the right edge from 60 to 80 dirties 60 to 81, from row 9 to 61. A
    // moved view gives one rectangle, the union of the old and new frames with the border added.
    for (const InvalidationCase& c : cases) {
        GetUISettings().threeDLook = c.threeD ? 1 : 0;
        TestWindow* window = MakeWindow(200, 200);
        RView* view = MakeView(window, {10, 10}, {50, 50});
        view->AddDrawer(new RFrameDrawer, 95, false);
        // Building the view and adding the drawer may leave invalid areas behind; what is compared
        // should come from SetFrame alone.
        nativeWindows.back()->invalid.clear();
        view->SetFrame(c.newFrame, true);
        EXPECT_EQ(nativeWindows.back()->invalid, c.invalid) << c.name;
    }
    // The 3D look is a global setting, so it is reset for the tests that follow.
    InitUISettings();
}

TEST_F(ViewLayoutTest, ViewsBeyondTheSixteenBitRangeMapThroughTheirPortOffset) {
    TestWindow* window = MakeWindow(60, 40);
    // A view scrolled 40000 down: its extent lies beyond the 16-bit range.
    auto* view = new FillView(0x00FF00);
    RView::InitFromValues(view, nullptr, window, {0, 0}, {50000, 50}, 0, 0);
    view->SetTranslation({-40000, 0}, false);
    // The total offset of 40000 is split into a multiple of 1024, 39 * 1024 = 39936, and the
    // remainder 64, which fits the 16-bit origin.
    EXPECT_EQ(view->GetPortOrigin(), (ShortPoint{0, 64}));
    EXPECT_EQ(view->GetPortOffset(), (LongPoint{39936, 0}));

    // A small view at (40010, 5) of it lands at window pixel (5, 10).
    auto* inner = new FillView(0xFF0000);
    RView::InitFromValues(inner, nullptr, view, {40010, 5}, {10, 10}, 4, 4);
    window->Redraw();
    MemoryNativeWindow* native = nativeWindows.back();
    // Row 40010 less the scroll of 40000 is 10. The four probes sit on the first and last pixel of
    // the 10 x 10 square and just outside its right and top edges; the count of 100 rules out
    // stray drawing.
    EXPECT_EQ(native->At(5, 10), 0xFF0000u);
    EXPECT_EQ(native->At(14, 19), 0xFF0000u);
    EXPECT_EQ(native->At(15, 10), 0x00FF00u);
    EXPECT_EQ(native->At(5, 9), 0x00FF00u);
    EXPECT_EQ(native->CountPixels(0xFF0000, {0, 0, 40, 60}), 100);
}

TEST_F(ViewLayoutTest, TotalOffsetSplitsIntoOriginAndOffset) {
    RView* root = MakeView(nullptr, {0, 0}, {10, 10});
    roots.push_back(root);
    // Total offset (v -1500, h 100), extent beyond the range.
    RView* view = MakeView(root, {1500, -100}, {40000, 10});
    // The remainder keeps the sign of the total: -1500 is -1024 plus -476. The horizontal 100
    // needs no split and stays in the origin.
    EXPECT_EQ(view->GetPortOrigin(), (ShortPoint{100, -476}));
    EXPECT_EQ(view->GetPortOffset(), (LongPoint{-1024, 0}));
    // Within the range the origin alone carries it.
    RView* small = MakeView(root, {1500, -100}, {40, 10});
    EXPECT_EQ(small->GetPortOrigin(), (ShortPoint{100, -1500}));
    EXPECT_EQ(small->GetPortOffset(), (LongPoint{0, 0}));
}

TEST_F(ViewLayoutTest, MinimisedOrClosedWindowsRefuseTheFocus) {
    for (bool minimised : {true, false}) {
        TestWindow* window = MakeWindow(50, 50);
        MemoryNativeWindow* native = nativeWindows.back();
        auto* view = new FillView;
        RView::InitFromValues(view, nullptr, window, {5, 5}, {10, 10}, 4, 4);
        RView::ClearFocus();
        (minimised ? native->minimised : native->closed) = true;
        EXPECT_FALSE(view->Focus(true));
        view->Redraw();
        view->Invalidate();
        EXPECT_TRUE(view->drawn.empty());
        EXPECT_TRUE(native->invalid.empty());
        // The white background is untouched: 50 * 50 = 2500 pixels.
        EXPECT_EQ(native->CountPixels(0xFFFFFF, {0, 0, 50, 50}), 2500);
    }
}

TEST_F(ViewLayoutTest, HidingWithRedrawInvalidatesTheArea) {
    TestWindow* window = MakeWindow(50, 50);
    RView* view = MakeView(window, {5, 6}, {10, 20});
    nativeWindows.back()->invalid.clear();
    view->Show(false, true);
    EXPECT_FALSE(view->IsShown());
    EXPECT_EQ(nativeWindows.back()->invalid, (std::vector<ShortRect>{{5, 6, 15, 26}}));
    // A hidden view may refuse the focus or take it without being able to draw; either outcome
    // passes.
    EXPECT_FALSE(view->Focus(true) && view->CanDrawNow());
}

TEST_F(ViewLayoutTest, ConversionsRunThroughEveryLevel) {
    TestWindow* window = MakeWindow(100, 100);
    RView* outer = MakeView(window, {10, 20}, {50, 50});
    RView* inner = MakeView(outer, {3, 4}, {5, 5});
    LongPoint point{1, 1};
    inner->LocalToRoot(&point);
    // The offsets add up on the way to the root: 1 + 3 + 10 = 14 and 1 + 4 + 20 = 25.
    EXPECT_EQ(point, (LongPoint{14, 25}));
    inner->RootToLocal(&point);
    EXPECT_EQ(point, (LongPoint{1, 1}));
    LongPoint screen{14, 25};
    // Global and root coordinates coincide for this test window, so the same point leads back to
    // (1, 1).
    inner->GlobalToLocal(&screen);
    EXPECT_EQ(screen, (LongPoint{1, 1}));
    EXPECT_TRUE(inner->ContainsPoint({5, 5}));  // edges included
    EXPECT_FALSE(inner->ContainsPoint({6, 0}));
    EXPECT_TRUE(window->IsDescendant(inner));
    EXPECT_EQ(inner->GetRootView(), window);
    EXPECT_EQ(inner->GetWindowView(), window);
}

TEST_F(ViewLayoutTest, DestroyingAViewLeavesItsSuperviewAndDocument) {
    TestDocument document;
    TestWindow* window = MakeWindow(100, 100);
    auto* view = new RView;
    RView::InitFromValues(view, &document, window, {0, 0}, {5, 5}, 4, 4);
    RView* child = MakeView(view, {0, 0}, {1, 1});
    child->SetDocument(&document);
    ASSERT_TRUE(view->Focus(true));
    application.SetTarget(child);
    // The child goes with its parent, so both must leave the document, and neither the static
    // focus nor the application's target may keep pointing at a deleted view. The target falls
    // back to the application itself.
    delete view;
    EXPECT_EQ(window->CountSubviews(), 0);
    EXPECT_TRUE(document.views.empty());
    EXPECT_EQ(RView::GetFocusedView(), nullptr);
    EXPECT_EQ(application.GetTarget(), &application);
}

}  // namespace
