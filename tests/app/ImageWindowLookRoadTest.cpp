// What the image window shows around an opened image at each zoom: the built program on a
// private X server, driven by keys, the frame read back from the server.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/app/ProgramRoad.h"

namespace {

using namespace program_test;

constexpr uint32_t kFace = 0xC0C0C0;
// How far around the image the pane is read; it stays inside the pane at 1:1 and 2:1.
constexpr int kBand = 60;

const Picture& kImage = kRoadImage;

// The band around the image shown at the corner: the window's face colour all round (the
// window's erase drawer paints it, so the pane draws no edge lines). The failure names the
// first pixel that differs.
std::string AroundImage(const Picture& frame, const Corner& at, const Picture& image) {
    const int right = at.x + image.width;
    const int bottom = at.y + image.height;
    for (int y = at.y - kBand; y < bottom + kBand; ++y) {
        for (int x = at.x - kBand; x < right + kBand; ++x) {
            if (x >= at.x && x < right && y >= at.y && y < bottom) continue;
            if (x < 0 || y < 0 || x >= frame.width || y >= frame.height)
                return "the band leaves the frame";
            if (frame.At(x, y) != kFace) {
                char text[96];
                std::snprintf(text, sizeof text, "(%d, %d) from the image's corner is %06X",
                              x - at.x, y - at.y, frame.At(x, y));
                return text;
            }
        }
    }
    return "";
}

class ImageWindowLookRoad : public ProgramRoad {
protected:
    void SetUp() override {
        ProgramRoad::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(WritePng(Document("look.png"), kImage));
    }
};

// At 1:1, zoomed in and zoomed out again, the pane shows its face colour all around the
// image; nothing of the larger image stays behind.
TEST_F(ImageWindowLookRoad, ThePaneAroundTheImageShowsItsFaceAtEachZoom) {
    ASSERT_NO_FATAL_FAILURE(OpenShown(Document("look.png"), kImage));
    struct Case {
        const char* step;
        const char* itemKey;
        int factor;
    };
    const Case cases[] = {
        {"opened", nullptr, 1},
        {"zoomed in", "i", 2},
        {"zoomed out again", "o", 1},
    };
    for (const Case& c : cases) {
        if (c.itemKey != nullptr) Menu("v", c.itemKey);
        const Picture image = Enlarged(kImage, c.factor);
        std::string fault;
        EXPECT_TRUE(WaitUntil([&] {
            const Picture frame = Frame();
            const std::vector<Corner> found = FindImage(frame, image);
            fault = found.size() == 1
                        ? AroundImage(frame, found[0], image)
                        : "the image shows " + std::to_string(found.size()) + " times";
            return fault.empty();
        })) << c.step
            << ": " << fault;
    }
}

}  // namespace
