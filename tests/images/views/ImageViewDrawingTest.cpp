#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "foundation/failure/FailureCodes.h"
#include "images/Image.h"
#include "images/documents/ImageSelection.h"
#include "images/views/TarnoView.h"
#include "platform/ports/RGDPort.h"
#include "platform/windows/RWinNativeWindow.h"
#include "tests/images/views/ImageViewTestSupport.h"
#include "winsys/api/WinUser.h"
#include "winsys/gdi/PngWriter.h"

namespace {

using image_view_test::ImageViewTest;
using image_view_test::RecordingPort;

LongRect ExtentOf(RView& view) {
    LongRect extent;
    view.GetExtent(&extent);
    return extent;
}

// Each Draw replaces the running drawing by one for everything pending; a zoom kills it.
TEST_F(ImageViewTest, EachDrawReplacesTheDrawingThreadAndAZoomKillsIt) {
    TImageDocument& document = ShowDocument(40, 30);
    TTarnoView& view = *document.GetView();
    RecordingPort port;
    view.SetOwnPort(&port);
    view.Draw({0, 0, 10, 10});
    const int32_t first = view.GetDrawingThread();
    ASSERT_NE(first, 0);
    view.Draw({20, 20, 30, 40});
    const int32_t second = view.GetDrawingThread();
    EXPECT_NE(second, first);
    EXPECT_FALSE(CoThreadExists(first));
    EXPECT_TRUE(CoThreadExists(second));
    FinishDrawing(document);
    EXPECT_EQ(view.GetDrawingThread(), 0);
    // One drawing for the union of both updates, over the part of the image they cover.
    ShortPoint origin;
    view.LocalToWindowPoint({0, 0}, &origin);
    ShortRect expected{origin.v, origin.h, static_cast<int16_t>(origin.v + 30),
                       static_cast<int16_t>(origin.h + 40)};
    EXPECT_EQ(port.BitmapBounds(), expected);
    EXPECT_TRUE(reports_.empty());

    view.Draw(ExtentOf(view));
    const int32_t third = view.GetDrawingThread();
    ASSERT_TRUE(CoThreadExists(third));
    view.SetZoom(1);
    EXPECT_FALSE(CoThreadExists(third));
    EXPECT_EQ(view.GetDrawingThread(), 0);
    EXPECT_TRUE(reports_.empty()) << "a killed drawing ends quietly";
    view.SetOwnPort(nullptr);
}

// A drawing failure is reported once; later ones are dropped until a drawing succeeds.
TEST_F(ImageViewTest, ADrawingFailureIsReportedOnceUntilADrawingSucceeds) {
    TImageDocument& document = ShowDocument(16, 16);
    TTarnoView& view = *document.GetView();
    RecordingPort port;
    view.SetOwnPort(&port);
    auto drawAll = [&] {
        view.Draw(ExtentOf(view));
        FinishDrawing(document);
    };
    port.failure = kFailOutOfMemory;
    drawAll();
    drawAll();
    EXPECT_EQ(reports_, (std::vector<int32_t>{kFailOutOfMemory}));
    port.failure = 0;
    drawAll();
    EXPECT_FALSE(port.bitmaps.empty());
    port.failure = kFailOutOfMemory;
    drawAll();
    EXPECT_EQ(reports_, (std::vector<int32_t>{kFailOutOfMemory, kFailOutOfMemory}));
    view.SetOwnPort(nullptr);
}

// The window's pixels, written as a PNG file and read back by libpng, show each image
// pixel as a square where the view lies, enlarged or not.
TEST_F(ImageViewTest, TheWindowShowsTheImageAtItsZoom) {
    TImageDocument& document = ShowDocument(24, 12);
    TTarnoView& view = *document.GetView();
    TImage& image = *document.GetImage();
    auto* native = dynamic_cast<RWinNativeWindow*>(view.GetWindow()->GetNativeWindow());
    ASSERT_NE(native, nullptr);
    for (int16_t zoom : {0, 1, 2}) {
        view.SetZoom(zoom);
        view.GetWindow()->UpdateNow();
        FinishDrawing(document);
        const std::string path = Path("window" + std::to_string(zoom) + ".png");
        HDC dc = GetDC(native->GetHandle());
        ASSERT_TRUE(WriteDCPng(path.c_str(), dc));
        ReleaseDC(native->GetHandle(), dc);

        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&png, path.c_str())) << png.message;
        png.format = PNG_FORMAT_RGB;
        std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
        ASSERT_TRUE(png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) << png.message;

        ShortPoint origin;
        view.LocalToWindowPoint({0, 0}, &origin);
        // The view's place in the client area, then on the screen the picture shows.
        origin.SubtractInPlace(view.GetPortOrigin());
        POINT client{origin.h, origin.v};
        ClientToScreen(native->GetHandle(), &client);
        origin = {static_cast<int16_t>(client.x), static_cast<int16_t>(client.y)};
        const LongPoint size = view.GetSize();
        ASSERT_LE(origin.h + size.h, static_cast<int32_t>(png.width));
        ASSERT_LE(origin.v + size.v, static_cast<int32_t>(png.height));
        int mismatches = 0;
        for (int32_t v = 0; v < size.v; ++v) {
            for (int32_t h = 0; h < size.h; ++h) {
                const size_t at = (static_cast<size_t>(origin.v + v) * png.width +
                                   static_cast<size_t>(origin.h + h)) *
                                  3;
                const uint32_t shown =
                    uint32_t{rgb[at]} << 16 | uint32_t{rgb[at + 1]} << 8 | rgb[at + 2];
                if (shown != PixelAt(image, h >> zoom, v >> zoom)) ++mismatches;
            }
        }
        EXPECT_EQ(mismatches, 0) << "zoom " << zoom;
    }
}

// Each idle turn inverts the outline of the selection's bounds away and draws it again,
// dashed one step further; without a selection only the phase moves.
TEST_F(ImageViewTest, IdleTurnsMarchTheSelectionOutline) {
    TImageDocument& document = ShowDocument(16, 12);
    TTarnoView& view = *document.GetView();
    RecordingPort port;
    view.SetOwnPort(&port);
    view.DoIdle(0);
    EXPECT_EQ(view.GetOutlinePhase(), 1);
    EXPECT_TRUE(port.lines.empty());

    ImageSelection& selection = document.GetSelection();
    selection.SetMode(false, false);
    selection.BeginPaint(application_->GetTileCache());
    selection.PaintRect({2, 3, 8, 12});
    selection.EndPaint();
    selection.UpdateBounds({2, 3, 8, 12});
    view.SetZoom(1);
    FinishDrawing(document);
    port.lines.clear();
    port.penModes.clear();
    view.DoIdle(0);
    EXPECT_EQ(view.GetOutlinePhase(), 2);
    EXPECT_EQ(port.penModes, (std::vector<int32_t>{RGDPort::kPenInverting, RGDPort::kPenCopy}));
    ASSERT_FALSE(port.lines.empty());
    // The dashes lie on the zoomed bounds' edges, in window coordinates.
    ShortPoint origin;
    view.LocalToWindowPoint({0, 0}, &origin);
    const ShortRect edges{static_cast<int16_t>(origin.v + 4), static_cast<int16_t>(origin.h + 6),
                          static_cast<int16_t>(origin.v + 15), static_cast<int16_t>(origin.h + 23)};
    for (const ShortRect& line : port.lines) {
        const bool onEdge = line.top == edges.top || line.top == edges.bottom ||
                            line.left == edges.left || line.left == edges.right;
        EXPECT_TRUE(onEdge) << line.top << "," << line.left << " " << line.bottom << ","
                            << line.right;
    }
    const size_t dashes = port.lines.size();
    view.DoIdle(0);
    EXPECT_EQ(port.penModes.size(), 6u) << "the old outline goes, the new one comes";
    EXPECT_GT(port.lines.size(), dashes);
    view.SetOwnPort(nullptr);
}

}  // namespace
