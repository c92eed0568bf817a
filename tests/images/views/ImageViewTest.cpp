/*
 * Tests the image view, its progress bar and the helpers that word an image's magnification, size
 * and description. The fixture opens a document with its window; a test then changes the zoom,
 * tool, Alt key or counts and reads back sizes, positions, cursors, texts or the fills caught by a
 * recording port. LongPoint and ShortRect values list the vertical coordinate first, so a size of
 * {80, 160} is 80 high and 160 wide. Alt and the segmented-bar setting outlast a single test, so
 * the code that changes them also puts them back.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/events/RMouseAction.h"
#include "foundation/failure/FailureCodes.h"
#include "foundation/utilities/UISettings.h"
#include "framework/dialogitems/RStaticText.h"
#include "framework/toolbars/ToolbarList.h"
#include "images/Image.h"
#include "images/views/InfoText.h"
#include "images/views/ProgressView.h"
#include "images/views/TarnoView.h"
#include "tests/images/views/ImageViewTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "winsys/api/WinUser.h"
#include "winsys/control/WinsysControl.h"

namespace {

using image_view_test::ImageViewTest;
using image_view_test::RecordingPort;

// The cast is unchecked, so the view must be an RStaticText; the characters are copied into the
// returned string before the local buffer goes away.
std::string TextOf(RView* view) {
    RString255 text;
    static_cast<RStaticText*>(view)->GetText(&text);
    return text.GetBuffer();
}

// Each zoom step is a factor of two: 3 reads 2^3 = 8:1, while -4 reads 1:16.
TEST(MagnificationText, NamesTheZoomAsARatio) {
    const struct {
        int16_t zoom;
        const char* text;
    } cases[] = {{-2, "1:4"}, {3, "8:1"}, {0, "1:1"}, {-4, "1:16"}, {4, "16:1"}};
    for (const auto& c : cases) {
        RString255 text;
        GetMagnificationText(c.zoom, text);
        EXPECT_STREQ(text.GetBuffer(), c.text) << c.zoom;
    }
}

// The zoom resizes the view, shows its ratio in the window and tells the callback; view
// coordinates map to image pixels rounding half up when enlarged.
TEST_F(ImageViewTest, ZoomSizesTheViewAndMapsCoordinates) {
    TImageDocument& document = ShowDocument(20, 10);
    TTarnoView& view = *document.GetView();
    std::vector<int16_t> told;
    // A lambda without captures converts to a plain function pointer, so the vector travels
    // through the data pointer. The SetZoom calls further down append to it too, so it has to stay
    // alive for them.
    view.SetZoomCallback(
        [](int16_t zoom, void* data) { static_cast<std::vector<int16_t>*>(data)->push_back(zoom); },
        &told);
    view.SetZoom(3);
    EXPECT_EQ(view.GetSize(), (LongPoint{80, 160}));
    EXPECT_EQ(TextOf(view.GetWindow()->FindSubview(TTarnoView::kMagnificationID)), "8:1");
    view.SetZoom(-2);
    // At a quarter of its size the 20 x 10 image would be 5 x 2.5; the height is rounded down to
    // 2.
    EXPECT_EQ(view.GetSize(), (LongPoint{2, 5}));
    EXPECT_EQ(TextOf(view.GetWindow()->FindSubview(TTarnoView::kMagnificationID)), "1:4");
    EXPECT_EQ(told, (std::vector<int16_t>{3, -2}));

    // Enlarged coordinates are divided by 2^zoom: at zoom 2, 5 gives 1.25 and maps to 1, while 6
    // gives 1.5 and maps to 2. Reduced ones are multiplied, so 3 at zoom -1 is 6.
    const struct {
        int16_t zoom;
        int32_t view;
        int32_t image;
    } mappings[] = {{1, 3, 2}, {1, 2, 1}, {-1, 3, 6}, {0, 7, 7}, {2, 5, 1}, {2, 6, 2}};
    for (const auto& m : mappings) {
        view.SetZoom(m.zoom);
        int32_t coordinate = m.view;
        view.ViewToImage(&coordinate);
        EXPECT_EQ(coordinate, m.image) << "zoom " << m.zoom << " view " << m.view;
    }
    view.SetZoom(2);
    ShortRect rect;
    view.ImageToViewRect({1, 2, 3, 4}, &rect);
    EXPECT_EQ(rect, (ShortRect{4, 8, 12, 16}));
    // At zoom 2 the pixel edges lie 4 view units apart and the nearest one wins: 9 / 4 = 2.25 goes
    // back to 8, and 6 / 4 = 1.5 rounds up to 8.
    LongPoint point{9, 6};
    view.SnapPoint(&point);
    EXPECT_EQ(point, (LongPoint{8, 8}));
    view.SetZoom(-1);
    point = {9, 6};
    view.SnapPoint(&point);
    EXPECT_EQ(point, (LongPoint{9, 6})) << "no grid while reduced";
}

TEST_F(ImageViewTest, AnImageSmallerThanItsScrollerIsCentred) {
    TImageDocument& document = ShowDocument(21, 10);
    TTarnoView& view = *document.GetView();
    const LongPoint& room = view.GetSuperview()->GetSize();
    ASSERT_GT(room.h, 21);
    EXPECT_EQ(view.GetLocation(), (LongPoint{(room.v - 10) / 2, (room.h - 21) / 2}));
    // Wider than its scroller, it starts at the left edge and stays centred vertically.
    view.SetZoom(4);
    // 21 x 10 at zoom 4 is 336 x 160. The scroller becomes 236 wide and 200 high, which leaves 40
    // / 2 = 20 above the image.
    const LongPoint zoomed = view.GetSize();
    view.GetSuperview()->SetSize({zoomed.v + 40, zoomed.h - 100}, false);
    EXPECT_EQ(view.GetLocation(), (LongPoint{20, 0}));
}

class CursorTest : public ImageViewTest {
protected:
    // Alt is released here because a failed ASSERT returns from the test early and would skip a
    // release written at its end.
    void TearDown() override {
        InjectKey(VK_MENU, false);
        ImageViewTest::TearDown();
    }
};

// Each tool shows its cursor; Alt swaps zooming in and out, and a zoom at its limit shows
// the no-zoom cursor, whose clicks do nothing.
TEST_F(CursorTest, TheToolAltAndTheZoomLimitsChooseTheCursor) {
    TImageDocument& document = ShowDocument(8, 6);
    TTarnoView& view = *document.GetView();
    // The limits are -4 and 4, and they apply to the direction left after Alt has swapped it: the
    // zoom-out tool at 4 with Alt would zoom in, which has no further step, so the no-zoom cursor
    // is expected.
    const struct {
        int16_t tool;
        int16_t zoom;
        bool alt;
        int16_t cursor;
    } cases[] = {
        {TTarnoView::kRectTool, 0, false, TTarnoView::kRectCursor},
        {TTarnoView::kLassoTool, 0, false, TTarnoView::kLassoCursor},
        {TTarnoView::kHandTool, 0, true, TTarnoView::kHandCursor},
        {TTarnoView::kZoomTool, 0, false, TTarnoView::kZoomInCursor},
        {TTarnoView::kZoomTool, 4, false, TTarnoView::kNoZoomCursor},
        {TTarnoView::kZoomTool, 0, true, TTarnoView::kZoomOutCursor},
        {TTarnoView::kZoomTool, -4, true, TTarnoView::kNoZoomCursor},
        {TTarnoView::kZoomInTool, 3, false, TTarnoView::kZoomInCursor},
        {TTarnoView::kZoomOutTool, -3, false, TTarnoView::kZoomOutCursor},
        {TTarnoView::kZoomOutTool, -4, false, TTarnoView::kNoZoomCursor},
        {TTarnoView::kZoomOutTool, 4, true, TTarnoView::kNoZoomCursor},
        {TTarnoView::kZoomOutTool, 3, true, TTarnoView::kZoomInCursor},
    };
    for (const auto& c : cases) {
        SelectToolInToolbars(c.tool, false);
        ASSERT_EQ(GetCurrentToolCommand(), c.tool);
        view.SetZoom(c.zoom);
        InjectKey(VK_MENU, c.alt);
        EXPECT_EQ(view.GetCursorID(), c.cursor)
            << "tool " << c.tool << " zoom " << c.zoom << " alt " << c.alt;
    }
    // A click with the no-zoom cursor leaves the zoom; one with the zoom-in cursor zooms.
    SelectToolInToolbars(TTarnoView::kZoomTool, false);
    InjectKey(VK_MENU, true);
    view.SetZoom(-4);
    view.MouseDown({1, 1}, nullptr, nullptr);
    EXPECT_EQ(view.GetZoom(), -4);
    InjectKey(VK_MENU, false);
    view.SetZoom(0);
    view.MouseDown({2, 3}, nullptr, nullptr);
    EXPECT_EQ(view.GetZoom(), 1);
    // Other kinds of queued command are allowed; the cast picks out the mouse trackers.
    for (RCommandBase* item : application_->queued)
        EXPECT_EQ(dynamic_cast<RMouseAction*>(item), nullptr) << "zooming posts no tracker";
}

// Counts above 16 bits are halved; a total below done or of 0 becomes 0x7FFF; a plain
// bar fills to done / total of its width, a segmented one whole segments only.
TEST_F(ImageViewTest, TheProgressBarScalesItsCountsAndFillsWholeSegments) {
    TImageDocument& document = ShowDocument(8, 6);
    TProgressView& progress = *document.GetProgressView();
    // Both counts are halved together until the total is at most 0x8000: 0x20000 takes two
    // halvings, 0x8001 takes one and loses its odd unit. When the total is replaced, done goes to
    // 0 as well.
    const struct {
        int32_t done;
        int32_t total;
        int32_t storedDone;
        int32_t storedTotal;
    } counts[] = {{0x10000, 0x20000, 0x4000, 0x8000},
                  {0x8000, 0x8001, 0x4000, 0x4000},
                  {5, 3, 0, 0x7FFF},
                  {5, 0, 0, 0x7FFF},
                  {7, 9, 7, 9}};
    for (const auto& c : counts) {
        progress.SetProgress(c.done, c.total);
        EXPECT_EQ(progress.GetDone(), c.storedDone) << c.done << "/" << c.total;
        EXPECT_EQ(progress.GetTotal(), c.storedTotal) << c.done << "/" << c.total;
    }

    RecordingPort port;
    // The port is local to this test while the progress view belongs to the document's window, so
    // it is detached again before it goes out of scope.
    progress.SetOwnPort(&port);
    progress.SetSize({12, 204}, false);
    ShortRect extent;
    progress.Focus(true);
    progress.GetExtentInWindow(&extent);
    UISettings& settings = GetUISettings();
    const uint8_t segmented = settings.segmentedProgressBars;
    settings.segmentedProgressBars = 1;
    progress.SetProgress(50, 100);
    // Margins of 2 leave 200 of the 204 pixels: ten segments at a pitch of 20, each 18 filled and
    // 2 of gap. Half of them is five.
    ASSERT_EQ(port.fills.size(), 5u);
    for (size_t i = 0; i < port.fills.size(); ++i) {
        EXPECT_EQ(port.fills[i].left - extent.left, 2 + 20 * static_cast<int>(i));
        EXPECT_EQ(port.fills[i].right - port.fills[i].left, 18);
        EXPECT_EQ(port.fills[i].top, extent.top + 2);
        EXPECT_EQ(port.fills[i].bottom, extent.bottom - 2);
    }
    settings.segmentedProgressBars = 0;
    port.fills.clear();
    // The count moves on from 50 because repeating the same counts draws nothing, even in another
    // style. The plain fill starts one pixel in and ends 104 pixels from the left edge, 51% of 204
    // rounded down.
    progress.SetProgress(51, 100);
    ASSERT_EQ(port.fills.size(), 1u);
    EXPECT_EQ(port.fills[0], (ShortRect{static_cast<int16_t>(extent.top + 1),
                                        static_cast<int16_t>(extent.left + 1),
                                        static_cast<int16_t>(extent.bottom - 1),
                                        static_cast<int16_t>(extent.left + 104)}));
    settings.segmentedProgressBars = segmented;
    port.fills.clear();
    progress.SetProgress(51, 100);
    EXPECT_TRUE(port.fills.empty()) << "nothing changed, nothing drawn";
    progress.SetOwnPort(nullptr);

    // A progress view without a document has nothing to ask about cancelling, so the question
    // raises a failure.
    TProgressView loose;
    EXPECT_EQ(RaisedCode([&] { loose.IsCancelled(); }), kFailNullObject);
    document.SetBusy(true);
    document.RequestCancel();
    EXPECT_TRUE(progress.IsCancelled());
    EXPECT_FALSE(progress.IsCancelled()) << "the question clears the request";
    document.SetBusy(false);
}

TEST(ImageSizeKB, RoundsUpToWholeKilobytes) {
    // The product is in bits: 100 x 100 x 8 is 10000 bytes, 9.8 KB, so 10. The last row is 2^31
    // bits, one more than a signed 32-bit number holds, hence the negative result.
    const struct {
        int32_t width, height, depth, kilobytes;
    } cases[] = {{100, 100, 8, 10},
                 {1, 1, 1, 1},
                 {0, 0, 32, 0},
                 {1024, 1024, 32, 4096},
                 {8192, 8192, 32, -262144}};
    for (const auto& c : cases)
        EXPECT_EQ(ImageSizeKB(c.width, c.height, c.depth), c.kilobytes)
            << c.width << "x" << c.height << "x" << c.depth;
}

TEST_F(ImageViewTest, TheInformationTextDescribesTheImageAndItsChannel) {
    TImageDocument& document = MakeDocument("info.bmp");
    GiveImage(document, 8, 100, 100);
    // Resolutions are fixed-point with 16 fraction bits, so 150 dpi is 150 << 16.
    document.GetImage()->SetResolution(150 << 16, 150 << 16);
    EXPECT_EQ(DescribeImageDocument(document), "100 x 100 pixels, 256 colours, 150 dpi, 10 KB");
    // 40 x 20 pixels of 4 bytes are 3200 bytes, which round up to 4 KB.
    GiveImage(document, 32, 40, 20);
    document.GetImage()->SetResolution(72 << 16, 72 << 16);
    document.DoMenuCommand(TImageDocument::kCommandNextChannel);
    EXPECT_EQ(DescribeImageDocument(document),
              "40 x 20 pixels, Millions of colours, 72 dpi, 4 KB (Red)");
}

}  // namespace
