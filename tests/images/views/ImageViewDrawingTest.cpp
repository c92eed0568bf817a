#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/failure/FailureCodes.h"
#include "foundation/utilities/UISettings.h"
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

// An update that cuts through zoomed pixels draws those pixels whole, each at its place on
// the zoom's grid, enlarged or reduced.
TEST_F(ImageViewTest, AnUpdateDrawsWholeZoomedPixelsOnTheGrid) {
    TImageDocument& document = ShowDocument(40, 30);
    TTarnoView& view = *document.GetView();
    RecordingPort port;
    view.SetOwnPort(&port);
    for (int16_t zoom : {2, 1, -1}) {
        view.SetZoom(zoom);
        FinishDrawing(document);
        port.sources.clear();
        port.bitmaps.clear();
        view.Draw({3, 5, 7, 10});
        FinishDrawing(document);
        ShortPoint origin;
        view.LocalToWindowPoint({0, 0}, &origin);
        ASSERT_FALSE(port.bitmaps.empty()) << "zoom " << zoom;
        const int32_t cell = zoom > 0 ? 1 << zoom : 1;
        for (size_t i = 0; i < port.bitmaps.size(); ++i) {
            const ShortRect& to = port.bitmaps[i];
            const ShortRect& from = port.sources[i];
            for (int32_t edge :
                 {to.left - origin.h, to.right - origin.h, to.top - origin.v, to.bottom - origin.v})
                EXPECT_EQ(edge % cell, 0) << "zoom " << zoom;
            const int32_t width = from.right - from.left;
            EXPECT_EQ(zoom > 0 ? width << zoom : width >> -zoom, to.right - to.left)
                << "zoom " << zoom;
        }
        // The zoomed pixels the update touches are all drawn.
        const ShortRect drawn = port.BitmapBounds();
        EXPECT_LE(drawn.left - origin.h, 5);
        EXPECT_GE(drawn.right - origin.h, 10);
        EXPECT_LE(drawn.top - origin.v, 3);
        EXPECT_GE(drawn.bottom - origin.v, 7);
    }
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

// What a window shows, written as a PNG file and read back by libpng, with the mapping
// from the window's client area to its pixels.
struct WindowPicture {
    std::vector<uint8_t> rgb;
    uint32_t width = 0;
    uint32_t height = 0;
    // Where the client area's corner lies in the picture.
    ShortPoint offset;

    // Whether the point of the client area lies in the picture.
    bool Holds(int32_t h, int32_t v) const {
        return h + offset.h >= 0 && v + offset.v >= 0 &&
               h + offset.h < static_cast<int32_t>(width) &&
               v + offset.v < static_cast<int32_t>(height);
    }
    // The pixel at the point of the client area as 0xRRGGBB.
    uint32_t At(int32_t h, int32_t v) const {
        const size_t at =
            (static_cast<size_t>(v + offset.v) * width + static_cast<size_t>(h + offset.h)) * 3;
        return uint32_t{rgb[at]} << 16 | uint32_t{rgb[at + 1]} << 8 | rgb[at + 2];
    }
};

// The view's extent in the client area: window coordinates less the view's port origin.
ShortRect ExtentInClient(RView& view) {
    ShortRect rect;
    view.LocalToWindowRect(ExtentOf(view), &rect);
    const ShortPoint& origin = view.GetPortOrigin();
    rect.OffsetInPlace(nullptr, static_cast<int16_t>(-origin.h), static_cast<int16_t>(-origin.v));
    return rect;
}

::testing::AssertionResult ReadWindow(RView& view, const std::string& path,
                                      WindowPicture* picture) {
    auto* native = dynamic_cast<RWinNativeWindow*>(view.GetWindow()->GetNativeWindow());
    if (native == nullptr) return ::testing::AssertionFailure() << "no native window";
    HDC dc = GetDC(native->GetHandle());
    const bool written = WriteDCPng(path.c_str(), dc);
    ReleaseDC(native->GetHandle(), dc);
    if (!written) return ::testing::AssertionFailure() << "no PNG written";
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return ::testing::AssertionFailure() << png.message;
    png.format = PNG_FORMAT_RGB;
    picture->rgb.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, picture->rgb.data(), 0, nullptr))
        return ::testing::AssertionFailure() << png.message;
    picture->width = png.width;
    picture->height = png.height;
    POINT screen{0, 0};
    ClientToScreen(native->GetHandle(), &screen);
    picture->offset = {static_cast<int16_t>(screen.x), static_cast<int16_t>(screen.y)};
    return ::testing::AssertionSuccess();
}

// The window's pixels, written as a PNG file and read back by libpng, show the image
// where the view lies at each zoom: each image pixel as a square when enlarged, blocks
// averaged when reduced.
TEST_F(ImageViewTest, TheWindowShowsTheImageAtItsZoom) {
    TImageDocument& document = ShowDocument(24, 12);
    TTarnoView& view = *document.GetView();
    TImage& image = *document.GetImage();
    // Reduced, a window pixel averages four samples of the block it covers: its first
    // column and the one halfway across, its last row and the one halfway up (rows are
    // sampled upwards from the image's last one).
    auto expectedAt = [&image](int32_t h, int32_t v, int16_t zoom) {
        if (zoom >= 0) return PixelAt(image, h >> zoom, v >> zoom);
        const int32_t block = 1 << -zoom;
        const int32_t lastRow = v * block + block - 1;
        uint32_t sums[3] = {};
        for (int32_t y : {lastRow, lastRow - block / 2}) {
            for (int32_t x : {h * block, h * block + block / 2}) {
                const uint32_t pixel = PixelAt(image, x, y);
                for (int c = 0; c < 3; ++c) sums[c] += pixel >> (8 * c) & 0xFF;
            }
        }
        return (sums[2] >> 2) << 16 | (sums[1] >> 2) << 8 | sums[0] >> 2;
    };
    for (int16_t zoom : {-2, -1, 0, 1, 2}) {
        view.SetZoom(zoom);
        view.GetWindow()->UpdateNow();
        FinishDrawing(document);
        WindowPicture picture;
        ASSERT_TRUE(ReadWindow(view, Path("window" + std::to_string(zoom) + ".png"), &picture));
        const ShortRect shown = ExtentInClient(view);
        ASSERT_TRUE(picture.Holds(shown.left, shown.top) &&
                    picture.Holds(shown.right - 1, shown.bottom - 1));
        int mismatches = 0;
        for (int32_t v = 0; v < shown.bottom - shown.top; ++v)
            for (int32_t h = 0; h < shown.right - shown.left; ++h)
                if (picture.At(shown.left + h, shown.top + v) != expectedAt(h, v, zoom))
                    ++mismatches;
        EXPECT_EQ(mismatches, 0) << "zoom " << zoom;
    }
}

// Around an image smaller than its pane, at each zoom, the pane shows the window's face
// colour: with the window's erase drawer the scroller paints no room or edge lines of its own.
TEST_F(ImageViewTest, ThePaneAroundTheImageShowsTheWindowsFace) {
    // A face colour apart from the black of edge lines and the image's colours.
    GetUISettings().colors[0] = {0xC0C0, 0xC0C0, 0xC0C0};
    constexpr uint32_t kFace = 0xC0C0C0;
    TImageDocument& document = ShowDocument(40, 30);
    TTarnoView& view = *document.GetView();
    RView& pane = *view.GetScroller(true);
    // Largest first, so that each larger image must go as it shrinks.
    for (int16_t zoom : {2, 0, -1, 1}) {
        view.SetZoom(zoom);
        view.GetWindow()->UpdateNow();
        FinishDrawing(document);
        WindowPicture picture;
        ASSERT_TRUE(ReadWindow(view, Path("pane" + std::to_string(zoom) + ".png"), &picture));
        const ShortRect image = ExtentInClient(view);
        const ShortRect extent = ExtentInClient(pane);
        ASSERT_TRUE(picture.Holds(extent.left, extent.top) &&
                    picture.Holds(extent.right - 1, extent.bottom - 1));
        ASSERT_GT(image.top, extent.top) << "zoom " << zoom;
        ASSERT_GT(image.left, extent.left) << "zoom " << zoom;
        std::vector<std::string> wrong;
        for (int32_t v = extent.top; v < extent.bottom; ++v) {
            for (int32_t h = extent.left; h < extent.right; ++h) {
                if (v >= image.top && v < image.bottom && h >= image.left && h < image.right)
                    continue;
                if (picture.At(h, v) != kFace)
                    wrong.push_back(std::to_string(v) + "," + std::to_string(h));
            }
        }
        EXPECT_TRUE(wrong.empty())
            << "zoom " << zoom << ": " << wrong.size() << " pixels wrong, first " << wrong[0];
    }
    InitUISettings();
}

// The window's own background is the face colour: the tool column below the tools and the
// bottom row round its magnification text, which a zoom there and back leaves as a fresh
// drawing shows it (no text drawn over another).
TEST_F(ImageViewTest, TheWindowShowsTheFaceBehindItsViewsAndRedrawsTheMagnificationCleanly) {
    GetUISettings().colors[0] = {0xC0C0, 0xC0C0, 0xC0C0};
    constexpr uint32_t kFace = 0xC0C0C0;
    TImageDocument& document = ShowDocument(40, 30);
    TTarnoView& view = *document.GetView();
    RWindow& window = *view.GetWindow();
    window.UpdateNow();
    FinishDrawing(document);
    WindowPicture fresh;
    ASSERT_TRUE(ReadWindow(view, Path("fresh.png"), &fresh));
    const ShortRect client = ExtentInClient(window);
    const ShortRect tools = ExtentInClient(*window.FindSubview(0x544F4F4C));          // 'TOOL'
    const ShortRect row = ExtentInClient(*window.FindSubview(0x42524F57));            // 'BROW'
    const ShortRect magnification = ExtentInClient(*window.FindSubview(0x4D41474E));  // 'MAGN'
    // The status field and the scroll bars draw all of their own extents.
    std::vector<ShortRect> fields;
    for (uint32_t id : {0x53544154u, 0x56424152u, 0x48424152u})  // 'STAT', 'VBAR', 'HBAR'
        fields.push_back(ExtentInClient(*window.FindSubview(id)));
    ASSERT_TRUE(fresh.Holds(client.left, client.top) &&
                fresh.Holds(client.right - 1, client.bottom - 1));
    ASSERT_LT(tools.bottom, client.bottom);
    const auto within = [](const ShortRect& rect, int32_t h, int32_t v) {
        return v >= rect.top && v < rect.bottom && h >= rect.left && h < rect.right;
    };
    const ShortRect belowTools{tools.bottom, tools.left, client.bottom, tools.right};
    std::vector<std::string> wrong;
    int32_t textPixels = 0;
    for (const ShortRect& area : {belowTools, row}) {
        for (int32_t v = area.top; v < area.bottom; ++v) {
            for (int32_t h = area.left; h < area.right; ++h) {
                if (within(magnification, h, v))
                    textPixels += fresh.At(h, v) != kFace;
                else if (std::none_of(fields.begin(), fields.end(),
                                      [&](const ShortRect& f) { return within(f, h, v); }) &&
                         fresh.At(h, v) != kFace)
                    wrong.push_back(std::to_string(v) + "," + std::to_string(h));
            }
        }
    }
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " pixels not the face, first " << wrong[0];
    EXPECT_GT(textPixels, 0) << "the magnification text is drawn";

    // Pixels of the magnification text that differ from the fresh drawing, at each zoom.
    std::vector<int32_t> changed;
    for (int16_t zoom : {1, 0}) {
        view.SetZoom(zoom);
        window.UpdateNow();
        FinishDrawing(document);
        WindowPicture now;
        ASSERT_TRUE(ReadWindow(view, Path("zoom" + std::to_string(zoom) + ".png"), &now));
        int32_t count = 0;
        for (int32_t v = magnification.top; v < magnification.bottom; ++v)
            for (int32_t h = magnification.left; h < magnification.right; ++h)
                count += now.At(h, v) != fresh.At(h, v);
        changed.push_back(count);
    }
    EXPECT_GT(changed[0], 0) << "2:1 is shown";
    EXPECT_EQ(changed[1], 0) << "1:1 again, as a fresh drawing shows it";
    InitUISettings();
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
