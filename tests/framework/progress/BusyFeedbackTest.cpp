/*
 * Checks two kinds of feedback: cursors that change at each busy call, and zoom frames drawn
 * between two rectangles. The frames are tested twice, first on a port that only records the
 * calls, which shows their order and pen, and then on a real window, whose pixels must be the same
 * afterwards. Both rest on an inverting pen, with which a second drawing of a frame undoes the
 * first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/progress/BusyFeedback.h"
#include "platform/ports/RGDPort.h"
#include "platform/toolbox/ToolboxCursors.h"
#include "platform/toolbox/ToolboxTime.h"
#include "tests/framework/status/StatusBarFixture.h"
#include "winsys/api/WinUser.h"

namespace framework_test {
namespace {

// Notes the frames drawn and the pen they were drawn with.
class FrameNotes : public RGDPort {
public:
    // Only the mode and kind are kept, being what the zoom test compares.
    void SetPen(int32_t mode, int32_t kind, int16_t, uint16_t, uint16_t, uint16_t) override {
        pen = {mode, kind};
    }
    void ResetPen() override { pen = {RGDPort::kPenCopy, RGDPort::kPenSolid}; }
    // Draws nothing. The two lists grow together, so pens[i] is the pen that frames[i] was drawn
    // with.
    void FrameRect(const ShortRect& rect) override {
        frames.push_back(rect);
        pens.push_back(pen);
    }
    std::pair<int32_t, int32_t> pen{RGDPort::kPenCopy, RGDPort::kPenSolid};
    std::vector<ShortRect> frames;
    std::vector<std::pair<int32_t, int32_t>> pens;
};

using BusyFeedbackTest = StatusBarTest;

TEST_F(BusyFeedbackTest, BusyCursorsAlternateByKindWhileTheAnimationIsOn) {
    // The place in the alternation outlives a call, so it is reset for the first step to start
    // from 4000.
    ResetBusyCursors();
    const auto shown = [] { return GetCursor(); };
    // Null for a cursor not yet cached, which is why the loop checks for null before comparing
    // handles.
    const auto cursor = [](int16_t id) {
        const CachedCursor* cached = FindCachedCursor(id);
        return cached != nullptr ? cached->cursor : nullptr;
    };
    const int requestsBefore = statusApplication.cursorRequests;
    struct Step {
        int16_t kind;
        int16_t expected;
    };
    // Kind 0 alternates between 4000 and 4001, kind 1 between 4002 and 4003, and each keeps its
    // own place: the fourth step goes on with 4000 although kind 1 came between.
    const Step steps[] = {{0, 4000}, {0, 4001}, {1, 4002}, {0, 4000}, {1, 4003}, {1, 4002}};
    for (const Step& step : steps) {
        SpinBusyCursor(step.kind);
        ASSERT_NE(cursor(step.expected), nullptr) << step.expected;
        EXPECT_EQ(shown(), cursor(step.expected)) << "kind " << step.kind;
    }
    EXPECT_EQ(statusApplication.cursorRequests - requestsBefore, 6);

    busyCursorAnimation = 0;
    SpinBusyCursor(0);
    // 4002 is the cursor the last step left; the call changes nothing.
    EXPECT_EQ(shown(), cursor(4002)) << "no animation while it is off";
    SpinBusyCursor(7);
    ResetBusyCursors();
}

TEST_F(BusyFeedbackTest, ZoomFramesGrowInStepsAndEraseThemselves) {
    FrameNotes port;
    const uint32_t start = ReadTickCount();
    // Frames lie at 10, 25, 50, 75 and 90 percent of the way. The bottom grows by 100 and the
    // right by 200, so the first is {0, 0, 110, 120}. The next frame is shown before the previous
    // one is erased, so one stays visible until the last is erased.
    DrawZoomRects(&port, {0, 0, 100, 100}, {0, 0, 200, 300});
    // Each frame is drawn once to show it and once more to erase it.
    const std::vector<ShortRect> expected = {
        {0, 0, 110, 120}, {0, 0, 125, 150}, {0, 0, 110, 120}, {0, 0, 150, 200}, {0, 0, 125, 150},
        {0, 0, 175, 250}, {0, 0, 150, 200}, {0, 0, 190, 280}, {0, 0, 175, 250}, {0, 0, 190, 280}};
    EXPECT_EQ(port.frames, expected);
    for (const auto& pen : port.pens)
        EXPECT_EQ(pen, std::make_pair(RGDPort::kPenInverting, RGDPort::kPenDot));
    EXPECT_EQ(port.pen.first, RGDPort::kPenCopy) << "the pen is reset";
    EXPECT_GE(ReadTickCount() - start, 20u) << "five waits of 4 ticks";
}

TEST_F(BusyFeedbackTest, TheZoomAnimationLeavesTheWindowsPixelsAsTheyWere) {
    RWindow* window = MakeNative(NativeWindowSpec::kDocument, {20, 20}, {200, 300});
    window->Open();
    // Pending drawing is done now, so it cannot pass for a change between the snapshots.
    window->UpdateNow();
    RView* view = MakeView(window, {40, 40}, {100, 160});
    const auto snapshot = [&] {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x) pixels.push_back(PixelAt(window, x, y));
        return pixels;
    };
    const std::vector<uint32_t> before = snapshot();
    for (bool opening : {true, false}) {
        AnimateZoomFromView(view, opening);
        EXPECT_EQ(snapshot(), before) << (opening ? "opening" : "closing");
    }
    // The pen does mark the window: one frame alone would have left a trace.
    ASSERT_TRUE(view->Focus(true));
    RGDPort* port = view->GetPort();
    ShortRect visible;
    view->GetVisibleRectInWindow(&visible);
    port->SetPen(RGDPort::kPenInverting, RGDPort::kPenDot, 1, 0, 0, 0);
    port->FrameRect(visible);
    EXPECT_NE(snapshot(), before);
    // The same frame again with the inverting pen brings the pixels back.
    port->FrameRect(visible);
    port->ResetPen();
}

}  // namespace
}  // namespace framework_test
