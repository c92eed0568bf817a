/*
 * Drives real windows through the WindowTest fixture and checks placement, zooming, activation,
 * key routing, modal loops, update passes, snapping, tracking and tab order. A typical test makes
 * windows with MakeNative or FromTemplate, opens those that must be shown, calls one operation and
 * compares locations, pixels or targets. The small classes at the top record what the framework
 * calls on them. Windows share the window list, the application's target and the current resource
 * file, so a test that changes such common state puts it back. LongPoint values are written
 * vertical first and ShortRect values top, left, bottom, right.
 */
#include <string>

#include "foundation/events/REvent.h"
#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceChain.h"
#include "framework/windows/RDialogBehavior.h"
#include "platform/bitmaps/DefaultColorTable.h"
#include "platform/icons/RIconCache.h"
#include "platform/toolbox/ScreenGeometry.h"
#include "tests/framework/windows/WindowFixture.h"
#include "winsys/control/WinsysControl.h"

namespace framework_test {
namespace {

using RWindowTest = WindowTest;

// A palette that counts the activations of other windows.
class CountingPalette : public RFloatWindow {
public:
    void OtherWindowActivated() override { ++activations; }
    int activations = 0;
};

// A view that takes keys and notes them.
class KeyView : public RView {
public:
    // Returning true claims the key; the palette test expects that answer to come back from
    // HandleKeyEvent.
    bool DoKeyEvent(REvent* event) override {
        keys.push_back(event->character);
        return true;
    }
    std::vector<uint16_t> keys;
};

// A dialog whose user clicks the close box at the first step.
class CloseBoxDialog : public RDialogBehavior {
public:
    CloseBoxDialog() : RDialogBehavior(false, kBlankItem, kBlankItem) {}
    // Each pass of the modal loop sends the owner a close box event, so a step count of 1 shows
    // that the first event already ended the loop. The owner is cast to RWindow, so this behaviour
    // has to be added to a window.
    void ModalStep() override {
        ++steps;
        REvent event(nullptr);
        event.kind = kCloseBoxEvent;
        static_cast<RWindow*>(GetOwner())->HandleNativeEvent(&event);
    }
    int steps = 0;
};

TEST_F(RWindowTest, OpeningCentresOnceAndForcesOnScreenEveryTime) {
    RWindow* dialog = MakeNative(NativeWindowSpec::kMovableDialog, {0, 0}, {100, 200});
    // The size is 100 high and 200 wide, which gives the 200 in the horizontal and the 100 in the
    // vertical expectation below.
    dialog->SetCentring(true, true);
    dialog->Open();
    ShortRect screen;
    GetMainScreenRect(&screen);
    EXPECT_EQ(dialog->GetLocation().h, (screen.right - 200) / 2);
    EXPECT_EQ(dialog->GetLocation().v, (screen.bottom - 100) / 2);
    dialog->Close();
    // Moved while closed, the dialog has to come back at (5, 7); centring on the second opening
    // would overwrite that place.
    dialog->SetLocation({5, 7}, false);
    dialog->Open();
    EXPECT_EQ(dialog->GetLocation(), (LongPoint{5, 7}));

    // The window starts 50 pixels left of the screen. Opening brings its left edge to 20 and
    // leaves the vertical 10 alone, and unlike centring this happens again at the second opening,
    // from -80.
    RWindow* forced = MakeNative(NativeWindowSpec::kMovableDialog, {10, -50}, {100, 200});
    forced->SetForceOnScreen(true);
    forced->Open();
    EXPECT_EQ(forced->GetLocation(), (LongPoint{10, 20}));
    forced->Close();
    forced->SetLocation({10, -80}, false);
    forced->Open();
    EXPECT_EQ(forced->GetLocation(), (LongPoint{10, 20}));
    // Sticking out to the right but starting inside stays without the whole-window form.
    forced->SetLocation({10, screen.right - 50}, false);
    forced->ForceOnScreen(false);
    EXPECT_EQ(forced->GetLocation().h, screen.right - 50);
    // The whole-window form also pulls in the right edge: it ends 20 pixels before the screen's,
    // so the left edge is screen.right - 20 - 200.
    forced->ForceOnScreen(true);
    EXPECT_EQ(forced->GetLocation().h, screen.right - 20 - 200);
}

// The grow box is 14 pixels square under base units of 8 x 16; larger base units scale its
// side per axis, as they scale template coordinates.
TEST_F(RWindowTest, TheGrowBoxSideIsScaledFromDialogUnits) {
    RWindow* window = MakeNative(NativeWindowSpec::kMovableDialog, {0, 0}, {100, 200});
    ShortRect box;
    window->GetGrowBoxRect(&box);
    EXPECT_EQ(box, (ShortRect{86, 186, 100, 200}));
    // The base units belong to no window, so they are put back to 8 x 16 before the result is
    // compared. Under 12 x 20 the box becomes 18 high and 22 wide, still ending at the window's
    // corner (100, 200).
    SetDialogBaseUnits(12, 20);
    window->GetGrowBoxRect(&box);
    SetDialogBaseUnits(8, 16);
    EXPECT_EQ(box, (ShortRect{82, 178, 100, 200}));
}

TEST_F(RWindowTest, StaggeringStopsAfterFiftyTriesWhenEveryPlaceIsTaken) {
    ShortRect screen;
    GetMainScreenRect(&screen);
    // Too tall to move down, so every try goes back to the first row, 16 further right.
    const int32_t height = screen.bottom - 100;
    // These 61 windows take the places 100, 116, 132 and so on up to 1060 in the row at 100. The
    // place reached after 50 moves, 100 + 16 * 50 = 900, is taken as well, so it is the limit on
    // tries that ends the search and not a free place.
    for (int k = 0; k <= 60; ++k)
        MakeNative(NativeWindowSpec::kMovableDialog, {100, 100 + 16 * k}, {height, 20});
    RWindow* window = MakeNative(NativeWindowSpec::kMovableDialog, {100, 100}, {height, 20});
    window->Stagger();
    EXPECT_TRUE(window->IsStaggered());
    EXPECT_EQ(window->GetLocation(), (LongPoint{100, 100 + 16 * 50}));

    // No other window has its corner at (500, 900), so there is nothing to move away from. The
    // horizontal 900 does occur above, but in the row at 100.
    RWindow* alone = MakeNative(NativeWindowSpec::kMovableDialog, {500, 900}, {20, 20});
    alone->Stagger();
    EXPECT_FALSE(alone->IsStaggered());
}

TEST_F(RWindowTest, ZoomingOutFillsTheClientAreaAndZoomingInRestores) {
    RWindow* window = MakeNative(NativeWindowSpec::kDocument, {10, 10}, {100, 150});
    window->Open();
    // Zooming in a window that was not zoomed out has to leave its size alone.
    window->Zoom(RWindow::kZoomIn);
    EXPECT_EQ(window->GetSize(), (LongPoint{100, 150}));
    window->Zoom(RWindow::kZoomOut);
    ShortRect area;
    GetFrameClientArea(&area);
    // Zoomed out, the window is 40 pixels smaller than the frame's client area in each direction.
    EXPECT_EQ(window->GetSize(),
              (LongPoint{area.bottom - area.top - 40, area.right - area.left - 40}));
    window->Zoom(RWindow::kZoomIn);
    EXPECT_EQ(window->GetSize(), (LongPoint{100, 150}));
}

TEST_F(RWindowTest, ActivationCarriesTheTargetAndTellsPalettes) {
    auto* palette = new CountingPalette;
    // This palette is created by hand because the test needs the counting subclass; it goes both
    // into the fixture's windows and into the window list, through which activation has to find
    // it.
    windows.push_back(palette);
    AddToWindowList(palette);
    RWindow* window = FromTemplate(400);
    window->Open();
    window->Activate(true);
    EXPECT_TRUE(window->IsActive());
    // The application's target follows the active window: it becomes the view that template 400
    // names as target, and deactivation hands it back to the application itself.
    EXPECT_EQ(application.GetTarget(), window->GetTargetView());
    EXPECT_EQ(palette->activations, 1);
    window->Activate(false);
    EXPECT_EQ(application.GetTarget(), &application);

    // A window that is not shown is not activated.
    RWindow* hidden = FromTemplate(403);
    // Window 403 was never opened, so the request has to be ignored.
    hidden->Activate(true);
    EXPECT_FALSE(hidden->IsActive());
}

TEST_F(RWindowTest, APalettePassesKeysToTheFrontDocumentsTarget) {
    RWindow* document = MakeNative(NativeWindowSpec::kDocument, {0, 0}, {100, 100});
    auto* target = new KeyView;
    RView::InitFromValues(target, nullptr, document, {0, 0}, {10, 10}, 4, 4);
    // The target is set before the window is activated, since activation carries the window's
    // target to the application.
    document->SetTarget(target);
    document->Open();
    document->Activate(true);
    RWindow* palette = MakeNative(NativeWindowSpec::kFloating, {0, 0}, {50, 50});
    palette->Open();
    // The palette has no target of its own here. Its next handler is the active document's target,
    // so the unhandled key travels from the palette to the KeyView.
    EXPECT_EQ(palette->GetNextHandler(), target);
    REvent key(nullptr);
    key.kind = kKeyDownEvent;
    key.character = 'k';
    EXPECT_TRUE(palette->HandleKeyEvent(&key));
    EXPECT_EQ(target->keys, std::vector<uint16_t>{'k'});
}

TEST_F(RWindowTest, TheCloseBoxEndsAModalLoopOrQueuesTheClose) {
    RWindow* dialog = FromTemplate(404);
    auto* behavior = new CloseBoxDialog;
    dialog->AddBehavior(behavior);
    behavior->SetModal(true);
    // ModalStep sends the close box event from inside the loop, which makes RunModal answer
    // kCloseBoxItem. The window is dismissed but not freed, so it can be opened again below.
    EXPECT_EQ(dialog->RunModal(), RWindow::kCloseBoxItem);
    EXPECT_EQ(behavior->steps, 1);
    EXPECT_TRUE(dialog->IsDismissed());

    // Outside a modal loop the close box queues the close, which frees the window.
    dialog->Open();
    REvent event(nullptr);
    event.kind = kCloseBoxEvent;
    dialog->HandleNativeEvent(&event);
    // RunQueue carries out the queued close and frees the dialog, so Forget has to come first. The
    // pointer is then compared with the list and nothing more.
    Forget(dialog);
    application.RunQueue();
    EXPECT_FALSE(IsInWindowList(dialog));

    // Without a dialog behaviour the window closes at once and answers four blanks.
    RWindow* plain = FromTemplate(404);
    // RunModal itself frees this window, so here Forget comes before the loop.
    Forget(plain);
    EXPECT_EQ(plain->RunModal(), RWindow::kBlankItem);
    EXPECT_FALSE(IsInWindowList(plain));
}

TEST_F(RWindowTest, HidingTheActiveWindowUpdatesTheOthersAtOnce) {
    RWindow* lower = MakeNative(NativeWindowSpec::kDocument, {0, 0}, {80, 80});
    RWindow* upper = MakeNative(NativeWindowSpec::kDocument, {100, 100}, {80, 80});
    lower->Open();
    upper->Open();
    upper->Activate(true);
    // The lower window gets a pending update that nothing has drawn yet. Hiding the upper one has
    // to draw it within the call, without an event loop running in between.
    lower->GetNativeWindow()->InvalidateRect({0, 0, 10, 10});
    ASSERT_TRUE(lower->NeedsUpdate());
    upper->Show(false, true);
    EXPECT_FALSE(lower->NeedsUpdate());
    // Hiding gives up the native window, so the bounds can no longer be read from it: location
    // (100, 100) plus size 80 by 80 gives (100, 100, 180, 180).
    EXPECT_EQ(upper->GetNativeWindow(), nullptr);
    // The title, frame and show state wait in the NativeWindowSpec for the next showing.
    EXPECT_EQ(upper->GetSpec().bounds, (ShortRect{100, 100, 180, 180}));
}

TEST_F(RWindowTest, EraseAndPaintPassesDrawTheUpdateArea) {
    RWindow* window = MakeNative(NativeWindowSpec::kDocument, {0, 0}, {60, 60});
    // The red view covers the whole window, so a pixel tells the passes apart: the erase pass
    // leaves white without drawing the view, the paint pass leaves red.
    auto* fill = new FillView(0xFF0000);
    RView::InitFromValues(fill, nullptr, window, {0, 0}, {60, 60}, 4, 4);
    window->Open();
    RNativeWindow* native = window->GetNativeWindow();
    native->InvalidateRect({10, 10, 30, 30});
    window->UpdateErase();
    EXPECT_EQ(PixelAt(window, 20, 20), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(window, 10, 20), 0x000000u);  // the erased area is framed
    EXPECT_FALSE(window->NeedsUpdate());

    native->InvalidateRect({10, 10, 30, 30});
    window->UpdatePaint();
    EXPECT_EQ(PixelAt(window, 20, 20), 0xFF0000u);
    EXPECT_EQ(PixelAt(window, 10, 10), 0xFF0000u);
    EXPECT_FALSE(window->NeedsUpdate());
    // Without an update area the passes draw nothing.
    window->UpdateErase();
    // The pixel is still red from the paint pass; an erase without an update area would have
    // turned it white.
    EXPECT_EQ(PixelAt(window, 20, 20), 0xFF0000u);
}

}  // namespace
}  // namespace framework_test

#include "framework/windows/WindowIterator.h"

namespace framework_test {
namespace {

TEST_F(RWindowTest, DraggedRectanglesSnapToShownPalettes) {
    RWindow* palette = MakeNative(NativeWindowSpec::kFloating, {100, 100}, {50, 80});
    RWindow* hidden = MakeNative(NativeWindowSpec::kFloating, {300, 300}, {50, 80});
    RWindow* document = MakeNative(NativeWindowSpec::kDocument, {0, 0}, {50, 80});
    palette->Open();
    document->Open();
    // The iterator passes over the palette that was never opened and over the shown document, so
    // the one shown palette is its whole result.
    RWindowIterator iterator;
    EXPECT_EQ(iterator.Next(), palette);
    EXPECT_EQ(iterator.Next(), nullptr);

    // The palette spans 100 to 180 horizontally. The dragged left edge at 190 is near enough to
    // its right edge to be moved to 180.
    ShortRect dragged{110, 190, 140, 230};  // 10 pixels right of the palette
    EXPECT_TRUE(SnapRectToWindows(&dragged, nullptr, nullptr));
    EXPECT_EQ(dragged.left, 180);
    ShortRect far{400, 600, 420, 640};
    EXPECT_FALSE(SnapRectToWindows(&far, nullptr, nullptr));
    // The same rectangle that snapped before stays unsnapped when the filter refuses the palette,
    // so the filter decides which windows count.
    auto refuseAll = [](RWindow*, void*) { return false; };
    ShortRect near{110, 190, 140, 230};
    EXPECT_FALSE(SnapRectToWindows(&near, refuseAll, nullptr));
    (void)hidden;
}

}  // namespace
}  // namespace framework_test

namespace framework_test {
namespace {

TEST_F(RWindowTest, SuspensionHidesPalettesThatAskAndShowsThemAgain) {
    auto* palette = new RFloatWindow;
    windows.push_back(palette);
    palette->SetNextHandler(&application);
    palette->SetFrame({10, 10, 60, 90}, false);
    AddToWindowList(palette);
    palette->FinishCreate(nullptr);
    RWindow* document = MakeNative(NativeWindowSpec::kDocument, {0, 0}, {50, 50});
    palette->Open();
    document->Open();
    // Both windows get the same two requests to hide and show; the RFloatWindow follows them,
    // while the document stays shown throughout.
    palette->HideForSuspend();
    document->HideForSuspend();
    EXPECT_FALSE(palette->IsShown());
    EXPECT_TRUE(document->IsShown());
    palette->ShowAfterResume();
    EXPECT_TRUE(palette->IsShown());
}

TEST_F(RWindowTest, AHiddenWindowKeepsWhatFitsOfALongTitle) {
    RWindow* window = MakeNative(NativeWindowSpec::kDocument, {0, 0}, {50, 50});
    RString255 title;
    title.AssignNulTerminated(std::string(100, 'x').c_str());
    window->SetTitle(title);
    RString255 kept;
    window->GetTitle(&kept);
    // While hidden the window keeps 63 of the 100 characters. Once it is open, the same SetTitle
    // keeps all 100.
    EXPECT_EQ(kept.GetByteLength(), 63);
    window->Open();
    window->SetTitle(title);
    window->GetTitle(&kept);
    EXPECT_EQ(kept.GetByteLength(), 100);
}

}  // namespace
}  // namespace framework_test

#include "foundation/hooks/FoundationHooks.h"
#include "framework/windows/RWindowOutlineTracker.h"

namespace framework_test {
namespace {

// Stands for the mouse: the input hook reads it at each call, so the test moves the mouse by
// assigning to it. Unlike LongPoint, ShortPoint is written horizontal first.
ShortPoint gMouse;

TEST_F(RWindowTest, TheOutlineTrackerMovesTheWindowByTheDrag) {
    RWindow* palette = MakeNative(NativeWindowSpec::kFloating, {100, 100}, {50, 80});
    palette->Open();
    GetFoundationHooks().input.getMouseLocation = [](ShortPoint* point) { *point = gMouse; };
    GetFoundationHooks().input.pollTabletValue = [] { return uint16_t{0}; };
    gMouse = {110, 105};
    // The mouse is at 110 across and 105 down and the palette at (100, 100), so the point inside
    // the window, vertical first, is (5, 10).
    RWindowOutlineTracker tracker(palette, {5, 10});
    ASSERT_EQ(tracker.BeginTracking({5, 10}, {1, 1}), &tracker);
    gMouse = {140, 125};
    ASSERT_EQ(tracker.ContinueTracking(), &tracker);
    EXPECT_EQ(palette->GetLocation(), (LongPoint{100, 100}));  // only the outline moves
    // The release comes where the mouse was last tracked.
    tracker.EndTracking();
    // From (110, 105) to (140, 125) the mouse went 30 right and 20 down, so the location, vertical
    // first, becomes (120, 130).
    EXPECT_EQ(palette->GetLocation(), (LongPoint{120, 130}));
}

}  // namespace
}  // namespace framework_test

#include "framework/behaviors/RTabOrderBehavior.h"

namespace framework_test {
namespace {

TEST_F(RWindowTest, TheApplicationsTabOrderStaysInTheTargetsWindow) {
    RWindow* lower = MakeNative(NativeWindowSpec::kDocument, {0, 0}, {80, 80});
    RWindow* upper = MakeNative(NativeWindowSpec::kDocument, {100, 100}, {80, 80});
    auto field = [](RWindow* window) {
        RView* view = new RView;
        RView::InitFromValues(view, nullptr, window, {0, 0}, {10, 10}, 4, 4);
        view->SetWantsTarget(true);
        return view;
    };
    // The order of creation is the tab order expected below: upperFirst, upperSecond, then round
    // to upperFirst again.
    RView* lowerField = field(lower);
    RView* upperFirst = field(upper);
    RView* upperSecond = field(upper);
    lower->Open();
    upper->Open();
    RAppTabBehavior tabs;
    // With the target in no window the front window is searched first.
    tabs.MoveTarget(false);
    EXPECT_TRUE(upperFirst->IsTarget());
    tabs.MoveTarget(false);
    EXPECT_TRUE(upperSecond->IsTarget());
    tabs.MoveTarget(false);
    EXPECT_TRUE(upperFirst->IsTarget());
    // The lower window has a single field. Moving on from it has to come back to it, although the
    // upper window has fields that want the target too.
    lowerField->MakeTarget();
    tabs.MoveTarget(true);
    EXPECT_TRUE(lowerField->IsTarget());
}

}  // namespace
}  // namespace framework_test

namespace framework_test {
namespace {

TEST_F(RWindowTest, FittingAFrameKeepsItInsideTheRectangle) {
    struct Case {
        LongPoint location;
        LongRect expected;
    };
    // The rectangle less 2 runs from (12, 12) to (198, 298); the window may be at most 100
    // high and 120 wide, the size it takes there.
    const Case cases[] = {
        {{40, 60}, {40, 60, 139, 179}},
        {{0, 0}, {12, 12, 111, 131}},
        {{150, 250}, {98, 178, 197, 297}},  // ends one before the far edges
    };
    for (const Case& c : cases) {
        RWindow* window = MakeNative(NativeWindowSpec::kDocument, c.location, {50, 80});
        // Each limit packs the height into the upper 16 bits and the width into the lower: at
        // least 40 by 40, at most 100 high and 120 wide. The window's own 50 by 80 does not appear
        // in the result.
        window->SetSizeLimits(40 << 16 | 40, 100 << 16 | 120);
        LongRect out;
        window->FitFrameIntoRect({10, 10, 200, 300}, &out);
        // The far edges are inclusive: from 40 a height of 100 ends at 139. At (150, 250) the
        // frame would run past the rectangle, so it is pushed back until it ends at 197 and 297,
        // which puts its start at 98 and 178.
        EXPECT_EQ(out, c.expected);
    }
}

}  // namespace
}  // namespace framework_test

namespace framework_test {
namespace {

TEST_F(RWindowTest, EdgeCorrectionIsTheLastPixelOfTheFrame) {
    struct Case {
        LongPoint location;
        LongPoint size;
        LongPoint expected;
    };
    // The result is location plus size less one on each axis: 10 + 30 - 1 = 39 and 20 + 40 - 1 =
    // 59. A window of one pixel gives its own location, also with negative coordinates.
    const Case cases[] = {
        {{0, 0}, {50, 80}, {49, 79}},
        {{10, 20}, {30, 40}, {39, 59}},
        {{-5, -8}, {1, 1}, {-5, -8}},
    };
    for (const Case& c : cases) {
        RWindow* window = MakeNative(NativeWindowSpec::kDocument, c.location, c.size);
        LongPoint correction;
        window->GetEdgeCorrection(&correction);
        EXPECT_EQ(correction, c.expected);
    }
}

// windows.r's icon 256 (a row of index 0 over index 5) lies on the erased background at (3, 3).
TEST_F(RWindowTest, ErasingDrawsTheBackgroundIconWhenItExists) {
    // A table entry takes four bytes, with blue first, then green and red; the next line packs
    // entry 5 into the 0xRRGGBB form that PixelAt returns.
    const uint8_t* blue = DefaultColorTable() + 4 * 5;
    const uint32_t figure = uint32_t{blue[2]} << 16 | uint32_t{blue[1]} << 8 | blue[0];
    // If the figure were white, both cases would expect the same pixels and the test would prove
    // nothing.
    ASSERT_NE(figure, 0xFFFFFFu);
    struct Case {
        bool withIcon;
        uint32_t belowTopRow;
    };
    const Case cases[] = {{true, figure}, {false, 0xFFFFFFu}};
    for (const Case& c : cases) {
        if (c.withIcon) SetCurrentResourceFile(windowResources);
        RWindow* window = MakeNative(NativeWindowSpec::kDocument, {0, 0}, {60, 60});
        window->Open();
        window->GetNativeWindow()->InvalidateRect({0, 0, 60, 60});
        window->UpdateErase();
        // The icon covers 3 to 34 in both directions. Its top row is white either way, so the
        // first row that tells the cases apart is at 4, and (35, 35) lies just outside.
        EXPECT_EQ(PixelAt(window, 3, 3), 0xFFFFFFu) << c.withIcon;
        EXPECT_EQ(PixelAt(window, 3, 4), c.belowTopRow) << c.withIcon;
        EXPECT_EQ(PixelAt(window, 34, 34), c.belowTopRow) << c.withIcon;
        EXPECT_EQ(PixelAt(window, 35, 35), 0xFFFFFFu) << c.withIcon;
        SetCurrentResourceFile(resources);
        // Without this the icon loaded for the first case could still be found in the second,
        // which runs without the file that holds it.
        FreeIconCache();
    }
}

}  // namespace
}  // namespace framework_test

namespace framework_test {
namespace {

TEST_F(RWindowTest, RemovingABranchTakesTheTargetInsideItAlong) {
    RWindow* window = MakeNative(NativeWindowSpec::kDocument, {0, 0}, {100, 100});
    const auto add = [](RView* superview) {
        RView* view = new RView;
        RView::InitFromValues(view, nullptr, superview, {0, 0}, {10, 10}, 4, 4);
        view->SetWantsTarget(true);
        return view;
    };
    RView* group = add(window);
    // The target sits two levels below the group, so removing the group has to look through the
    // whole branch and not just at its direct subviews.
    RView* inner = add(add(group));
    RView* sibling = add(window);
    window->Open();
    window->Activate(true);
    // A view that does not hold the target leaves it where it is.
    window->SetTarget(inner);
    inner->MakeTarget();
    window->RemoveSubview(sibling);
    EXPECT_EQ(window->GetTargetView(), inner);
    EXPECT_EQ(application.GetTarget(), inner);
    window->RemoveSubview(group);
    EXPECT_EQ(window->GetTargetView(), nullptr);
    // The application's target has to move off the view as well, or keys would go on to a view
    // outside the window.
    EXPECT_NE(application.GetTarget(), inner);
    // The removed views no longer belong to the window, so the test deletes them.
    delete group;
    delete sibling;
}

}  // namespace
}  // namespace framework_test
