/*
 * Simulates mouse drags in an image window and checks the selection or scroll position they leave
 * behind. Drag loads a path of screen points into shared state, sends a mouse-down to the view and
 * runs the queued work. The input hooks installed by SetUp feed the path back, one point for each
 * query of the mouse location, and report the button as released once the path is used up. The
 * tests then read the document's selection mask, bounds and mode, or the scroller's translation.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/events/REvent.h"
#include "foundation/events/ViewInterface.h"
#include "framework/toolbars/ToolbarList.h"
#include "images/Image.h"
#include "images/trackers/SelectionTrackers.h"
#include "images/views/TarnoView.h"
#include "tests/images/views/ImageViewTestSupport.h"
#include "winsys/api/WinUser.h"
#include "winsys/control/WinsysControl.h"

namespace {

// Screen positions the mouse hook hands out, in order. They sit at file scope because the hook
// lambdas capture nothing.
std::vector<ShortPoint> gPath;
// Index of the next point to hand out; when it equals gPath.size() the drag is over.
size_t gRead = 0;

// Drags in an image window: the mouse follows a scripted path of view points, with keys
// held from the press to the release.
class SelectionTrackerTest : public image_view_test::ImageViewTest {
protected:
    void SetUp() override {
        ImageViewTest::SetUp();
        saved_ = GetFoundationHooks().input;
        InputHooks& input = GetFoundationHooks().input;
        // Each query uses up one point, and further queries repeat the last one. An empty path
        // makes at() throw, so a path must be loaded before anything asks for the mouse.
        input.getMouseLocation = [](ShortPoint* point) {
            *point = gPath.at(gRead < gPath.size() ? gRead++ : gPath.size() - 1);
        };
        // With three points the button reads as down after the first and second query and as up
        // after the third, so the release happens at the last point.
        input.isMouseButtonDown = [] { return gRead < gPath.size(); };
        input.pollTabletValue = [] { return uint16_t{0}; };
    }
    // The hooks go back before the base class tears down, and the path is emptied so that the next
    // test starts with the button up.
    void TearDown() override {
        GetFoundationHooks().input = saved_;
        gPath.clear();
        gRead = 0;
        ImageViewTest::TearDown();
    }
    // Presses at the first point, moves through the others and releases at the last.
    void Drag(TImageDocument& document, int16_t tool, std::vector<LongPoint> points,
              std::vector<int> keys = {}) {
        SelectToolInToolbars(tool, false);
        TTarnoView& view = *document.GetView();
        LongPoint screenOrigin;
        // Finds where the screen's origin lies in view coordinates. Subtracting it turns a view
        // point into a screen point: with the origin at -100, view position 5 becomes screen
        // position 105.
        view.ScreenToLocal({0, 0}, &screenOrigin);
        gPath.clear();
        for (const LongPoint& point : points)
            gPath.push_back({static_cast<int16_t>(point.h - screenOrigin.h),
                             static_cast<int16_t>(point.v - screenOrigin.v)});
        gRead = 0;
        // The keys go down before the press and come up only after RunQueued has returned, so the
        // whole drag sees them held.
        for (int key : keys) InjectKey(key, true);
        REvent event(nullptr);
        event.kind = kMouseDownEvent;
        event.leftButtonDown = true;
        // The press point is also the first point of the path, so the first query of the mouse
        // repeats it. The list of points must not be empty, because front() needs an element.
        view.MouseDown(points.front(), &event, nullptr);
        RunQueued();
        for (int key : keys) InjectKey(key, false);
    }
    // The selected pixels, row by row.
    static std::vector<bool> Selected(TImageDocument& document) {
        // Stays empty when there is no mask, which callers can tell apart from a mask with nothing
        // selected.
        std::vector<bool> bits;
        TImage* mask = document.GetSelection().GetMask();
        if (mask == nullptr) return bits;
        uint8_t background = 0;
        mask->ReadBackground(&background);
        // The top bit of the background byte tells which bit value means unselected. If it is set,
        // unselected pixels are 1 and selected ones 0; otherwise it is the other way round.
        const int32_t set = (background & 0x80) != 0 ? 0 : 1;
        for (int32_t y = 0; y < mask->GetHeight(); ++y) {
            for (int32_t x = 0; x < mask->GetWidth(); ++x) {
                mask->MoveCursorForRead(x, y);
                bits.push_back(mask->ReadBit() == set);
            }
        }
        return bits;
    }
    // Takes x before y and indexes the bits row by row: in an image 16 pixels wide, pixel (4, 4)
    // is bit 4 * 16 + 4 = 68. Without a mask nothing is selected.
    static bool IsSelected(TImageDocument& document, int32_t x, int32_t y) {
        const std::vector<bool> bits = Selected(document);
        return !bits.empty() && bits[static_cast<size_t>(y * document.GetImageWidth() + x)];
    }

    InputHooks saved_;
};

TEST_F(SelectionTrackerTest, ARectangleSelectsTheSameWhicheverWayItIsDragged) {
    TImageDocument& document = ShowDocument(16, 12);
    Drag(document, TTarnoView::kRectTool, {{1, 2}, {3, 4}, {5, 8}});
    ASSERT_TRUE(document.HasSelection());
    // Points are written vertical first, and rectangles as top, left, bottom, right with the last
    // two exclusive. Rows 1 to 5 and columns 2 to 8 therefore give 6 and 9 as the far edges.
    EXPECT_EQ(document.GetSelectionBounds(), (ShortRect{1, 2, 6, 9}));
    const std::vector<bool> forwards = Selected(document);
    Drag(document, TTarnoView::kRectTool, {{5, 8}, {3, 4}, {1, 2}});
    EXPECT_EQ(document.GetSelectionBounds(), (ShortRect{1, 2, 6, 9}));
    EXPECT_EQ(Selected(document), forwards);
    EXPECT_EQ(document.GetView()->GetTracker(), nullptr) << "the tracker has gone";

    // Enlarged, view points map to image pixels through the zoom.
    document.GetView()->SetZoom(1);
    // At this zoom two view points cover one image pixel: 2 maps to pixel 1 and 9 to pixel 4, so
    // the exclusive edge is 5.
    Drag(document, TTarnoView::kRectTool, {{2, 2}, {9, 9}});
    EXPECT_EQ(document.GetSelectionBounds(), (ShortRect{1, 1, 5, 5}));
}

TEST_F(SelectionTrackerTest, AClickWithoutADragClearsTheSelection) {
    TImageDocument& document = ShowDocument(16, 12);
    Drag(document, TTarnoView::kRectTool, {{1, 1}, {4, 4}});
    ASSERT_TRUE(document.HasSelection());
    Drag(document, TTarnoView::kRectTool, {{6, 6}, {6, 6}});
    EXPECT_FALSE(document.HasSelection());
    // With no selection the bounds are those of the whole image, 12 rows by 16 columns.
    EXPECT_EQ(document.GetSelectionBounds(), (ShortRect{0, 0, 12, 16}));
}

// Shift adds, Ctrl subtracts, both intersect; neither replaces.
TEST_F(SelectionTrackerTest, ModifierKeysChooseHowTheShapeCombines) {
    TImageDocument& document = ShowDocument(16, 12);
    // The first rectangle covers {1, 1, 6, 6} and the second {3, 3, 8, 9}. Subtracting leaves an L
    // shape with the same bounds as the first rectangle, so only the pixel at (4, 4) shows that
    // something was removed.
    const struct {
        std::vector<int> keys;
        int16_t mode;
        ShortRect bounds;
        bool cornerSelected;   // pixel (1, 1)
        bool overlapSelected;  // pixel (4, 4)
    } cases[] = {
        {{VK_SHIFT}, 1, {1, 1, 8, 9}, true, true},
        {{VK_CONTROL}, 2, {1, 1, 6, 6}, true, false},
        {{VK_SHIFT, VK_CONTROL}, 3, {3, 3, 6, 6}, false, true},
        {{}, 0, {3, 3, 8, 9}, false, true},
    };
    for (const auto& c : cases) {
        // Dragging without keys replaces whatever the previous case left selected, so the cases do
        // not depend on each other.
        Drag(document, TTarnoView::kRectTool, {{1, 1}, {5, 5}});
        Drag(document, TTarnoView::kRectTool, {{3, 3}, {7, 8}}, c.keys);
        EXPECT_EQ(document.GetSelection().GetMode(), c.mode);
        EXPECT_EQ(document.GetSelectionBounds(), c.bounds) << "mode " << c.mode;
        EXPECT_EQ(IsSelected(document, 1, 1), c.cornerSelected) << "mode " << c.mode;
        EXPECT_EQ(IsSelected(document, 4, 4), c.overlapSelected) << "mode " << c.mode;
    }
}

TEST_F(SelectionTrackerTest, TheLassoSelectsThePolygonItWentAround) {
    TImageDocument& document = ShowDocument(16, 12);
    // A right triangle: the corner at the top left, the legs 8 pixels long.
    Drag(document, TTarnoView::kLassoTool, {{1, 1}, {1, 5}, {1, 9}, {9, 1}, {5, 1}, {1, 1}});
    ASSERT_TRUE(document.HasSelection());
    // The long side of the triangle runs where row plus column is 10: (2, 2) adds up to 4 and lies
    // inside, (8, 8) adds up to 16 and lies outside.
    EXPECT_TRUE(IsSelected(document, 2, 2));
    EXPECT_FALSE(IsSelected(document, 8, 8));
    // The limits are loose, so the test does not fix whether pixels on the outline itself count as
    // selected.
    const ShortRect& bounds = document.GetSelectionBounds();
    EXPECT_GE(bounds.top, 1);
    EXPECT_GE(bounds.left, 1);
    EXPECT_LE(bounds.bottom, 10);
    EXPECT_LE(bounds.right, 10);
}

TEST_F(SelectionTrackerTest, TheHandScrollsTheEnlargedImage) {
    TImageDocument& document = ShowDocument(40, 30);
    TTarnoView& view = *document.GetView();
    view.SetZoom(4);
    auto* scroller = dynamic_cast<RScrollerInterface*>(view.GetScroller(true));
    ASSERT_NE(scroller, nullptr);
    LongPoint before;
    scroller->GetTranslation(&before);
    Drag(document, TTarnoView::kHandTool, {{100, 100}, {90, 80}, {80, 60}});
    LongPoint after;
    scroller->GetTranslation(&after);
    // The mouse moves up by 20 and left by 40, and the translation grows by the same amounts, so
    // the image follows the hand.
    EXPECT_EQ(after, (LongPoint{before.v + 20, before.h + 40}));
    EXPECT_FALSE(document.HasSelection());
}

}  // namespace
