/*
 * Checks two drawing services: PortSaver, which puts a saved view focus back, and OffscreenBuffer,
 * which lends out one shared bitmap. The focus tests focus a view, let a saver note it, move the
 * focus away, then look at the view, port origin or native clip after the restore. The buffer
 * tests depend on the order in which buffers begin and end, since the shared bitmap outlives a
 * single buffer and keeps its size. Rectangles here are written top, left, bottom, right.
 */
#include <gtest/gtest.h>

#include "framework/drawing/OffscreenBuffer.h"
#include "framework/drawing/PortSaver.h"
#include "platform/ports/RGDPort.h"
#include "platform/ports/ROffscreenBitmap.h"
#include "tests/framework/FrameworkTestSupport.h"

using namespace framework_test;

namespace {

using FocusAndOffscreenTest = FrameworkTest;

TEST_F(FocusAndOffscreenTest, PortSaversRefocusTheSavedView) {
    TestWindow* window = MakeWindow(50, 50);
    RView* first = MakeView(window, {0, 0}, {10, 10});
    RView* second = MakeView(window, {20, 20}, {10, 10});
    ASSERT_TRUE(first->Focus(true));
    {
        // The saver is given second, yet it is first, focused at this moment, that returns when
        // the scope ends.
        PortSaver saver(second);
        EXPECT_TRUE(saver.HasSaved());
        second->Focus(true);
        EXPECT_TRUE(second->IsFocused());
    }
    EXPECT_TRUE(first->IsFocused());
    EXPECT_EQ(first->GetPort()->GetOriginAddress()->v, 0);
}

TEST_F(FocusAndOffscreenTest, RestoringRefocusesWithTheViewsClip) {
    TestWindow* window = MakeWindow(50, 50);
    RView* clipped = MakeView(window, {10, 10}, {10, 10});
    clipped->SetClipsToVisible(true);
    RView* other = MakeView(window, {30, 30}, {10, 10});
    ASSERT_TRUE(clipped->Focus(true));
    PortSaver saver;
    other->Focus(true);
    saver.Restore();
    ShortRect box;
    nativeWindows.back()->GetClipBox(&box);
    // The box is relative to the view's origin: clipped lies at {10, 10} in the window, but its 10
    // by 10 clip starts at 0.
    EXPECT_EQ(box, (ShortRect{0, 0, 10, 10}));
}

TEST_F(FocusAndOffscreenTest, PortSaversAcrossADestroyedViewClearTheFocus) {
    TestWindow* window = MakeWindow(50, 50);
    RView* doomed = MakeView(window, {0, 0}, {10, 10});
    RView* other = MakeView(window, {20, 20}, {10, 10});
    ASSERT_TRUE(doomed->Focus(true));
    PortSaver saver;
    PortSaver second;  // two holders of one reference
    other->Focus(true);
    delete doomed;
    // Focusing other again makes sure the null focus below comes from Restore and not from the
    // deletion.
    other->Focus(true);
    saver.Restore();
    EXPECT_EQ(RView::GetFocusedView(), nullptr);
    EXPECT_FALSE(saver.HasSaved());
    other->Focus(true);
    second.Restore();
    EXPECT_EQ(RView::GetFocusedView(), nullptr);
}

TEST_F(FocusAndOffscreenTest, APortSaverMadeWithoutAFocusRestoresNothing) {
    TestWindow* window = MakeWindow(50, 50);
    RView* view = MakeView(window, {0, 0}, {10, 10});
    RView::ClearFocus();
    PortSaver saver;
    EXPECT_FALSE(saver.HasSaved());
    view->Focus(true);
    // With nothing saved, Restore leaves the present focus alone, unlike a saver whose view has
    // died, which clears it.
    saver.Restore();
    EXPECT_TRUE(view->IsFocused());
}

void GetBitmapSize(ROffscreenBitmap* bitmap, int16_t* width, int16_t* height) {
    int16_t depth = 0;
    bitmap->GetSize(width, height, &depth);
}

TEST_F(FocusAndOffscreenTest, TheSharedBitmapOnlyGrowsAndNestedBuffersArePrivate) {
    int16_t width = 0;
    int16_t height = 0;
    {
        OffscreenBuffer wide;
        wide.Begin({0, 0, 50, 300});
        EXPECT_TRUE(wide.UsesSharedBitmap());
    }
    {
        OffscreenBuffer tall;
        // This asks for 100 wide by 200 high after a buffer of 300 by 50. Each dimension keeps its
        // larger value, hence 300 by 200.
        tall.Begin({10, 10, 210, 110});
        ASSERT_TRUE(tall.UsesSharedBitmap());
        GetBitmapSize(tall.GetBitmap(), &width, &height);
        EXPECT_EQ(width, 300);
        EXPECT_EQ(height, 200);

        OffscreenBuffer nested;
        // While tall holds the shared bitmap, nested gets one of exactly its own size, 46 - 6 = 40
        // wide and 25 - 5 = 20 high.
        nested.Begin({5, 6, 25, 46});
        EXPECT_FALSE(nested.UsesSharedBitmap());
        GetBitmapSize(nested.GetBitmap(), &width, &height);
        EXPECT_EQ(width, 40);
        EXPECT_EQ(height, 20);
        EXPECT_TRUE(tall.UsesSharedBitmap());
    }
    OffscreenBuffer::GetSharedSize(&width, &height);
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 200);
}

TEST_F(FocusAndOffscreenTest, CopiesStopAtTheEndAndASecondEndDoesNothing) {
    TestWindow* window = MakeWindow(40, 40);
    MemoryNativeWindow* native = nativeWindows.back();
    ASSERT_TRUE(window->Focus(true));
    RGDPort* port = window->GetPort();
    const ShortRect area{10, 10, 20, 30};

    OffscreenBuffer buffer;
    buffer.Begin(area);
    native->Fill(0x000000);
    buffer.CopyToPort(port, area);  // the buffer starts white
    // The area is 10 high and 20 wide, so 200 white pixels on the black window.
    EXPECT_EQ(native->CountPixels(0xFFFFFF, {0, 0, 40, 40}), 200);
    buffer.GetPort()->FillRectWithColor({12, 12, 14, 14}, 0xFFFF, 0, 0);
    buffer.CopyToPort(port, area);
    EXPECT_EQ(native->CountPixels(0xFF0000, {0, 0, 40, 40}), 4);
    EXPECT_EQ(native->At(12, 12), 0xFF0000u);

    buffer.End();
    buffer.End();
    // Blackening the window again makes a copy after End visible: all 40 * 40 = 1600 pixels must
    // stay black.
    native->Fill(0x000000);
    buffer.CopyToPort(port, area);
    EXPECT_EQ(native->CountPixels(0x000000, {0, 0, 40, 40}), 1600);

    // The shared bitmap is free again for the next buffer.
    OffscreenBuffer next;
    next.Begin({0, 0, 5, 5});
    EXPECT_TRUE(next.UsesSharedBitmap());
}

}  // namespace
