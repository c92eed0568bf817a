// What the frame shows once a dialog over an image window has closed, and where the image
// window's caption and image lie: the built program on a private X server, driven by keys,
// its windows read back from the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/app/ProgramRoad.h"

// After the test framework's headers, which Xlib's macros would break.
#include <X11/Xlib.h>

namespace {

using namespace program_test;

// A caption is a row of its colour at least this long; the title's letters break it.
constexpr int kCaptionRun = 120;

const Picture& kImage = kRoadImage;

struct Area {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Rows [top, bottom) that each hold a run of the caption colour.
struct Band {
    int top = 0;
    int bottom = 0;
};

bool HasCaptionRun(const Picture& picture, int y) {
    int run = 0;
    for (int x = 0; x < picture.width; ++x) {
        run = picture.At(x, y) == kActiveCaption ? run + 1 : 0;
        if (run >= kCaptionRun) return true;
    }
    return false;
}

std::vector<Band> CaptionBands(const Picture& picture) {
    std::vector<Band> bands;
    for (int y = 0; y < picture.height; ++y) {
        if (!HasCaptionRun(picture, y)) continue;
        if (!bands.empty() && bands.back().bottom == y)
            ++bands.back().bottom;
        else
            bands.push_back({y, y + 1});
    }
    return bands;
}

// The frame's caption and the image window's, each whole, and the image below the image
// window's caption; the failure says what differs.
std::string CaptionsAndImage(const Picture& frame) {
    const std::vector<Band> bands = CaptionBands(frame);
    const std::vector<Corner> images = FindImage(frame, kImage);
    if (bands.size() != 2)
        return std::to_string(bands.size()) + " caption bands, not the frame's and the image's";
    if (images.size() != 1) return "the image shows " + std::to_string(images.size()) + " times";
    if (images[0].y < bands[1].bottom) return "the image lies over the image window's caption";
    return "";
}

class DialogRedrawRoad : public ProgramRoad {
protected:
    void SetUp() override {
        ProgramRoad::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        geometry_ = XOpenDisplay(server_.Name().c_str());
        ASSERT_NE(geometry_, nullptr);
        ASSERT_TRUE(WritePng(Document("redraw.png"), kImage));
    }

    void TearDown() override {
        if (geometry_ != nullptr) XCloseDisplay(geometry_);
        ProgramRoad::TearDown();
    }

    // Where the window lies in the frame's coordinates.
    Area AreaInFrame(unsigned long window) const {
        XWindowAttributes attributes{};
        XGetWindowAttributes(geometry_, window, &attributes);
        Area area{0, 0, attributes.width, attributes.height};
        ::Window child = 0;
        XTranslateCoordinates(geometry_, window, frame_, 0, 0, &area.left, &area.top, &child);
        return area;
    }

    Display* geometry_ = nullptr;
};

// Whether the frame shows what it showed before within the area.
bool SameWithin(const Picture& before, const Picture& after, const Area& area) {
    if (before.width != after.width || before.height != after.height) return false;
    for (int y = std::max(area.top, 0); y < std::min(area.top + area.height, after.height); ++y)
        for (int x = std::max(area.left, 0); x < std::min(area.left + area.width, after.width); ++x)
            if (before.At(x, y) != after.At(x, y)) return false;
    return true;
}

TEST_F(DialogRedrawRoad, AnOpenedImageWindowShowsOneCaptionAboveItsImage) {
    ASSERT_NO_FATAL_FAILURE(OpenShown(Document("redraw.png"), kImage));
    std::string fault;
    EXPECT_TRUE(WaitUntil([&] { return (fault = CaptionsAndImage(Frame())).empty(); })) << fault;
}

// Each dialog opened over the image window and cancelled: the frame shows again what it
// showed under it, and both captions come back in the active colour.
TEST_F(DialogRedrawRoad, TheFrameShowsAgainWhatAClosedDialogCovered) {
    ASSERT_NO_FATAL_FAILURE(OpenShown(Document("redraw.png"), kImage));
    struct Case {
        const char* dialog;
        const char* menuKey;
        const char* itemKey;
    };
    const Case cases[] = {
        {"the file dialog", "f", "o"},
        {"the image mode dialog", "i", "m"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WaitUntil([&] { return CaptionsAndImage(Frame()).empty(); })) << c.dialog;
        const Picture before = Frame();
        Menu(c.menuKey, c.itemKey);
        const unsigned long dialog = WaitForDialog(c.dialog);
        ASSERT_NE(dialog, 0u);
        const Area area = AreaInFrame(dialog);
        display_.Focus(dialog);
        display_.PressKeys({"Escape"});
        ASSERT_TRUE(WaitUntil([&] { return Dialog() == 0; })) << c.dialog << " stays";
        ActivateFrame();
        std::string fault;
        EXPECT_TRUE(WaitUntil([&] {
            const Picture after = Frame();
            fault = CaptionsAndImage(after);
            return fault.empty() && SameWithin(before, after, area);
        })) << c.dialog
            << ": " << (fault.empty() ? "the area it covered differs" : fault);
    }
}

}  // namespace
