// Drags in an image window as a user gives them on a display: the built program on a
// private X server, the pointer moved and its button held through XTEST, the result read
// back from the frame's pixels. A drag that never ends leaves the program deaf, so each
// check waits a bounded time.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/app/ProgramRoad.h"

namespace {

using namespace program_test;

// Where the image window's tools lie below its caption's left end (the tool column is the
// window template's first view).
constexpr Corner kRectangleTool{8, 25};
constexpr Corner kLassoTool{8, 46};
constexpr Corner kHandTool{8, 135};
// The first row of the Toolbars dialog's list (the main toolbar's) in the dialog's window.
constexpr Corner kFirstToolbarRow{40, 66};
// The margin above the main toolbar's buttons when it is docked at the frame's top, and a
// point of the band beside it.
constexpr Corner kDockedToolbarMargin{100, 46};
constexpr Corner kTopBand{500, 50};
constexpr uint32_t kBandGrey = 0xC0C0C0;

// Larger than the image pane every way, no two pixels alike.
const Picture kLargeImage = MakePicture(600, 640, [](int x, int y) {
    return static_cast<uint32_t>(x & 0xFF) << 16 | static_cast<uint32_t>(y & 0xFF) << 8 |
           static_cast<uint32_t>((x >> 8) << 4 | (y >> 8));
});

struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

std::string Describe(const std::optional<Box>& box) {
    if (!box) return "nothing";
    return "(" + std::to_string(box->left) + ", " + std::to_string(box->top) + ") to (" +
           std::to_string(box->right) + ", " + std::to_string(box->bottom) + ")";
}

// Whether each edge lies within the tolerance of the expected one.
bool Near(const std::optional<Box>& found, const Box& expected, int tolerance) {
    return found && std::abs(found->left - expected.left) <= tolerance &&
           std::abs(found->top - expected.top) <= tolerance &&
           std::abs(found->right - expected.right) <= tolerance &&
           std::abs(found->bottom - expected.bottom) <= tolerance;
}

class DragRoad : public ProgramRoad {
protected:
    // The left end of the image window's caption in the frame: the first pixel of an
    // active caption below the frame's own caption and menu bar.
    Corner ImageWindowCaption() const { return ImageWindowCaption(Frame()); }
    static Corner ImageWindowCaption(const Picture& frame) {
        for (int y = 40; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
                if (frame.At(x, y) == kActiveCaption) return {x, y};
        return {-1, -1};
    }

    void ChooseTool(Corner tool) const {
        const Corner caption = ImageWindowCaption();
        ASSERT_GE(caption.x, 0) << "no image window";
        display_.Click(frame_, caption.x + tool.x, caption.y + tool.y);
    }

    // The bounds of the pixels inside the image's place that the frame no longer shows as
    // the image's, relative to its corner; nothing when all are the image's.
    std::optional<Box> Changed(const Corner& at, const Picture& image) const {
        const Picture frame = Frame();
        std::optional<Box> box;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                if (frame.At(at.x + x, at.y + y) == image.At(x, y)) continue;
                if (!box) box = Box{x, y, x, y};
                box->left = std::min(box->left, x);
                box->top = std::min(box->top, y);
                box->right = std::max(box->right, x);
                box->bottom = std::max(box->bottom, y);
            }
        return box;
    }

    // Opens the image and answers where the frame shows it.
    Corner OpenAt(const std::string& name, const Picture& image) {
        EXPECT_TRUE(WritePng(Document(name), image));
        OpenShown(Document(name), image);
        const std::vector<Corner> found = FindImage(Frame(), image);
        return found.size() == 1 ? found[0] : Corner{-1, -1};
    }

    // Drags through the points (relative to the corner) with the tool and waits until the
    // image's place shows a selection outline near the box.
    void ExpectOutline(Corner tool, const std::vector<Corner>& path, const Box& expected,
                       int tolerance) {
        const Corner at = OpenAt("drag.png", kRoadImage);
        ASSERT_GE(at.x, 0);
        ASSERT_NO_FATAL_FAILURE(ChooseTool(tool));
        std::vector<Corner> points;
        for (const Corner& point : path) points.push_back({at.x + point.x, at.y + point.y});
        display_.Drag(frame_, points);
        std::optional<Box> found;
        EXPECT_TRUE(
            WaitUntil([&] { return Near(found = Changed(at, kRoadImage), expected, tolerance); },
                      std::chrono::seconds(10)))
            << "the outline shows " << Describe(found) << ", not " << Describe(expected);
    }
};

// The outline of the rectangle dragged shows along its edges once the button is released.
TEST_F(DragRoad, ARectangleSelectionShowsItsOutline) {
    ExpectOutline(kRectangleTool, {{8, 6}, {36, 28}}, {8, 6, 36, 28}, 1);
}

// A lasso round three points selects what they enclose: its outline is their bounds.
TEST_F(DragRoad, ALassoSelectionShowsTheBoundsOfItsPath) {
    ExpectOutline(kLassoTool, {{6, 5}, {40, 9}, {22, 31}, {6, 5}}, {6, 5, 40, 31}, 2);
}

// The hand drags the image with the pointer: what showed under the press shows under the
// release.
TEST_F(DragRoad, TheHandScrollsTheImageWithThePointer) {
    ASSERT_TRUE(WritePng(Document("large.png"), kLargeImage));
    ASSERT_NO_FATAL_FAILURE(FileDialog("o", Document("large.png")));
    // A patch in the middle of the pane, once the window opens and shows the image there.
    // The caption is looked for afresh each time: until the frame draws again where the
    // file dialog was, the dialog's caption still shows in it.
    constexpr int kSide = 16;
    const auto patchAt = [&](const Picture& frame, Corner at) {
        return MakePicture(kSide, kSide,
                           [&](int x, int y) { return frame.At(at.x + x, at.y + y); });
    };
    Corner press;
    Picture patch;
    ASSERT_TRUE(WaitUntil([&] {
        const Picture frame = Frame();
        const Corner caption = ImageWindowCaption(frame);
        if (caption.x < 0) return false;
        press = {caption.x + 150, caption.y + 200};
        patch = patchAt(frame, press);
        return FindImage(kLargeImage, patch).size() == 1;
    })) << "the large image is not shown";
    ASSERT_NO_FATAL_FAILURE(ChooseTool(kHandTool));
    const Corner release{press.x - 60, press.y - 50};
    display_.Drag(frame_, press, release);
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::vector<Corner> found = FindImage(Frame(), patch);
            return found.size() == 1 && found[0].x == release.x && found[0].y == release.y;
        },
        std::chrono::seconds(10)))
        << "the view did not follow the hand";
}

// The image window goes where its caption is dragged, and shows its image there.
TEST_F(DragRoad, AWindowMovesByItsCaption) {
    const Corner at = OpenAt("move.png", kRoadImage);
    ASSERT_GE(at.x, 0);
    const Corner caption = ImageWindowCaption();
    ASSERT_GE(caption.x, 0) << "no image window";
    const Corner press{caption.x + 60, caption.y + 6};
    display_.Drag(frame_, press, {press.x + 70, press.y + 40});
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::vector<Corner> found = FindImage(Frame(), kRoadImage);
            return found.size() == 1 && found[0].x == at.x + 70 && found[0].y == at.y + 40;
        },
        std::chrono::seconds(10)))
        << "the window did not follow its caption";
}

// The main toolbar, shown through Window > Toolbars... and floated off its band by a double
// click, shows its buttons on its erase colour and goes where its caption is dragged: the
// display moves its window, the screen shows its buttons there, and the program takes the
// next command.
TEST_F(DragRoad, AFloatingPaletteMovesByItsCaption) {
    Menu("w", "b");
    const unsigned long toolbars = WaitForDialog("Toolbars dialog");
    ASSERT_NE(toolbars, 0u);
    display_.Click(toolbars, kFirstToolbarRow.x, kFirstToolbarRow.y);
    display_.PressKeys({"Return"});
    ASSERT_TRUE(WaitUntil([&] { return Frame().At(kTopBand.x, kTopBand.y) == kBandGrey; }))
        << "the main toolbar is not docked at the top";
    display_.DoubleClick(frame_, kDockedToolbarMargin.x, kDockedToolbarMargin.y);
    unsigned long palette = 0;
    ASSERT_TRUE(WaitUntil([&] {
        for (unsigned long window : display_.MappedTopLevels())
            if (window != frame_ && !display_.IsPopUp(window)) palette = window;
        return palette != 0;
    })) << "the toolbar does not float";
    // Its buttons, below its caption, as the palette's own window shows them.
    Picture buttons;
    ASSERT_TRUE(WaitUntil([&] {
        const Picture shown = display_.Grab(palette);
        if (shown.width < 200 || shown.height < 36) return false;
        buttons = MakePicture(190, 16, [&](int x, int y) { return shown.At(x + 4, y + 18); });
        return std::count(buttons.pixels.begin(), buttons.pixels.end(), 0xFFFFFFu) > 0;
    })) << "the palette shows no buttons";
    // Below and beside the toolbar the window shows its erase colour, once it is painted
    // whole.
    EXPECT_TRUE(WaitUntil([&] {
        const Picture floating = display_.Grab(palette);
        return floating.At(floating.width / 2, floating.height / 2) == kBandGrey;
    })) << "the palette's area round its toolbar is not erased";
    const Corner start = display_.Origin(palette);
    const Corner moved{start.x + 150, start.y + 200};
    display_.Drag(palette, {200, 8}, {350, 208});
    Corner at;
    EXPECT_TRUE(WaitUntil(
        [&] {
            at = display_.Origin(palette);
            const std::vector<Corner> found = FindImage(display_.Grab(display_.Root()), buttons);
            return at.x == moved.x && at.y == moved.y && found.size() == 1 &&
                   found[0].x == moved.x + 4 && found[0].y == moved.y + 18;
        },
        std::chrono::seconds(10)))
        << "the palette is at (" << at.x << ", " << at.y << "), not (" << moved.x << ", "
        << moved.y << ")";
    // The palette's caption is active too: the dialog is the other window.
    const auto dialog = [&] {
        for (unsigned long window : display_.MappedTopLevels())
            if (window != frame_ && window != palette && !display_.IsPopUp(window))
                return window;
        return 0ul;
    };
    Menu("w", "b");
    unsigned long again = 0;
    ASSERT_TRUE(WaitUntil([&] { return (again = dialog()) != 0; }))
        << "no Toolbars dialog after the drag";
    display_.Focus(again);
    display_.PressKeys({"Escape"});
    EXPECT_TRUE(WaitUntil([&] { return dialog() == 0; })) << "the Toolbars dialog stays";
}

}  // namespace
