#pragma once
#include <functional>
#include <string>
#include <vector>

#include "foundation/events/REventHandler.h"
#include "platform/controls/RNativeControl.h"
#include "tests/platform/events/EventFixture.h"

namespace controls_test {

// The view of a native control: where it lies in its window, whether a superview clips
// it, and what reaches it (hit and part events, scroll steps, its own command).
class FakeControlView : public REventHandler, public RNativeControlOwner {
public:
    void* HandleEvent(int32_t number, RObject*, void*) override {
        events.push_back(number);
        return nullptr;
    }
    RNativeWindow* GetControlWindow() override { return window; }
    bool LiesInClippingView() override { return clipped; }
    void GetControlExtentInWindow(ShortRect* rect) override { *rect = extent; }
    void GetVisibleExtentInWindow(ShortRect* rect) override { *rect = clipped ? visible : extent; }
    bool IsApplicationTarget() override { return target; }
    bool HasDefaultOutline() override { return false; }
    bool HasTexturedBackground() override { return false; }
    void DrawBackgroundBehind(const ShortRect&) override {}
    void HandleOwnCommand() override { events.push_back(kOwnCommand); }
    uint32_t GetViewClassSignature() override { return 0x636E746C; }
    void AddFrameDrawer() override { ++frameDrawers; }
    REventHandler* GetHandler() override { return this; }
    void DoScrollPart(int16_t part) override { parts.push_back(part); }
    int16_t CountMenuItems() override { return static_cast<int16_t>(items.size()); }
    void GetMenuItemText(int16_t item, RString* text) override {
        text->AssignNulTerminated(items[static_cast<size_t>(item - 1)].c_str());
    }
    int16_t GetMenuItemHeight(int16_t) override { return 16; }

    static constexpr int32_t kOwnCommand = -1000;
    RNativeWindow* window = nullptr;
    ShortRect extent;
    ShortRect visible;
    bool clipped = false;
    bool target = false;
    int frameDrawers = 0;
    std::vector<std::string> items;
    std::vector<int32_t> events;
    std::vector<int16_t> parts;
};

// A program document window with the control classes registered.
class ControlTest : public events_test::EventTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A view at the window rectangle of the program window.
    FakeControlView& View(const ShortRect& extent);
    // The colour of a pixel of the program window's client area, as the screen shows it.
    uint32_t Pixel(int x, int y);
    // The pixels of a child window's client area, row by row, as the screen shows them.
    std::vector<uint32_t> PixelsOf(HWND handle);
    // Paints what is waiting and writes the window to a PNG in the test output folder.
    void Snapshot(const std::string& name);
    // Scripts a press at the client point of the control, moves to the second point (the
    // same for none) and a release there, and tracks it through the control.
    void Press(RNativeControl* control, HWND handle, POINT at, POINT releaseAt);
    // The same with the release point read when the release comes, and a step run first while
    // the button is held.
    void PressAndRelease(RNativeControl* control, HWND handle, POINT at,
                         const std::function<POINT()>& releaseOnScreen,
                         const std::function<void()>& whileHeld);

    HWND program = nullptr;
    RNativeWindow* native = nullptr;
    std::vector<std::unique_ptr<FakeControlView>> views;
};

}  // namespace controls_test
