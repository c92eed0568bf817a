// A slider redrawn at each step of a drag: composed in the shared offscreen buffer and
// copied to the window's port in one piece, beside the baseline of drawing the same parts
// straight into the window's port, in the same run.
#include <benchmark/benchmark.h>

#include "foundation/strings/RHeapString.h"
#include "framework/drawers/SharedDrawers.h"
#include "framework/sliders/TSlider.h"
#include "framework/views/ViewGlobals.h"
#include "framework/windows/RWindow.h"
#include "platform/icons/RIconCache.h"
#include "platform/palette/ScreenPalette.h"
#include "platform/ports/RGDPort.h"
#include "platform/ports/UIFonts.h"
#include "tests/support/framework/MemoryNativeWindow.h"

namespace {

constexpr int32_t kWidth = 260;
constexpr int32_t kHeight = 40;

class BenchWindow final : public RWindow {
public:
    BenchWindow() { spec_.resizable = false; }
    ~BenchWindow() override { nativeWindow_ = nullptr; }
    void Attach(MemoryNativeWindow* window) {
        nativeWindow_ = window;
        AttachNativeWindow(window);
    }
    void GetGrowBoxRect(ShortRect* rect) override { *rect = {}; }
};

// A slider with a value text in a window of its own; its thumb icon is a bitmap icon, so
// that no resource file is needed.
struct SliderScene {
    SliderScene() {
        InitScreenGraphics();
        CreateUIFonts();
        InitDrawerUnit();
        native = new MemoryNativeWindow(kWidth, kHeight);
        window = new BenchWindow;
        window->SetFrame({0, 0, kHeight, kWidth}, false);
        window->Attach(native);
        slider = new TSlider;
        RStaticText::InitStaticText(slider, window, {10, 5}, {20, 250}, RView::kDefaultDeterminer,
                                    RView::kDefaultDeterminer, -1, 0);
        slider->SetEnabled(true, false);
        slider->SetText(RHeapString("^ %"), false);
        slider->FinishCreate(nullptr);
        slider->SetRange(0, 100 << 16);
        window->DrawAll({0, 0, kHeight, kWidth});
    }
    ~SliderScene() {
        delete window;
        delete native;
        FreeIconCache();
        FreeViewGlobals();
        FreeScreenGraphics();
    }
    // The next drag step's value, back and forth over the range.
    void Step() {
        value_ += direction_ * (3 << 16);
        if (value_ <= 0 || value_ >= (100 << 16)) direction_ = -direction_;
        slider->SetValue(value_, false);
    }
    MemoryNativeWindow* native;
    BenchWindow* window;
    TSlider* slider;

private:
    int32_t value_ = 0;
    int32_t direction_ = 1;
};

void BM_SliderDragStepOffscreen(benchmark::State& state) {
    SliderScene scene;
    for (auto _ : state) {
        scene.Step();
        scene.slider->Focus(true);
        scene.slider->Draw({});
    }
}
BENCHMARK(BM_SliderDragStepOffscreen);

void BM_SliderDragStepDirectBaseline(benchmark::State& state) {
    SliderScene scene;
    for (auto _ : state) {
        scene.Step();
        scene.slider->Focus(true);
        ShortRect extent;
        scene.slider->GetExtentInWindow(&extent);
        scene.slider->DrawInto(scene.slider->GetPort(), extent);
    }
}
BENCHMARK(BM_SliderDragStepDirectBaseline);

}  // namespace
