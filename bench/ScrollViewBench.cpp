// Scrolling a full scroll view by one unit: the window's pixels moved and the uncovered
// strip drawn, beside the baseline of invalidating the view and drawing it whole, in the
// same run. The content paints 8 × 8 cells, so drawing costs in proportion to the area.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "framework/drawers/SharedDrawers.h"
#include "framework/scrollviews/RScrollView.h"
#include "framework/views/ViewGlobals.h"
#include "framework/windows/RWindow.h"
#include "platform/palette/ScreenPalette.h"
#include "platform/ports/RGDPort.h"
#include "platform/ports/UIFonts.h"
#include "tests/support/framework/MemoryNativeWindow.h"

namespace {

constexpr int32_t kSide = 400;
constexpr int32_t kUnit = 16;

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

// Cells of 8 × 8 pixels, each of its own colour, over what is asked and in sight.
class CellContent final : public RView {
public:
    void Draw(const LongRect& rect) override {
        const LongRect& visible = GetVisibleExtent();
        const int32_t top = std::max(rect.top, visible.top) & ~7;
        const int32_t left = std::max(rect.left, visible.left) & ~7;
        const int32_t bottom = std::min(rect.bottom, visible.bottom);
        const int32_t right = std::min(rect.right, visible.right);
        for (int32_t v = top; v < bottom; v += 8)
            for (int32_t h = left; h < right; h += 8) {
                ShortRect cell;
                LocalToWindowRect({v, h, v + 8, h + 8}, &cell);
                GetPort()->FillRectWithColor(cell, static_cast<uint16_t>(v * 97),
                                             static_cast<uint16_t>(h * 89), 0x8000);
            }
    }
};

struct ScrollScene {
    ScrollScene() {
        InitScreenGraphics();
        CreateUIFonts();
        InitDrawerUnit();
        native = new MemoryNativeWindow(kSide, kSide);
        window = new BenchWindow;
        window->SetFrame({0, 0, kSide, kSide}, false);
        window->Attach(native);
        scroller = new RScrollView;
        RView::InitFromValues(scroller, nullptr, window, {0, 0}, {kSide, kSide},
                              RView::kDefaultDeterminer, RView::kDefaultDeterminer);
        auto* content = new CellContent;
        RView::InitFromValues(content, nullptr, scroller, {0, 0}, {kSide * 10, kSide},
                              RView::kDefaultDeterminer, RView::kDefaultDeterminer);
        scroller->SetScrollUnits({kUnit, kUnit}, false, true);
        window->DrawAll({0, 0, kSide, kSide});
        native->invalid.clear();
    }
    ~ScrollScene() {
        delete window;
        delete native;
        FreeViewGlobals();
        FreeScreenGraphics();
    }
    // Draws what is invalid, as the window's update would.
    void Update() {
        for (const ShortRect& rect : native->invalid)
            window->DrawAll({rect.top, rect.left, rect.bottom, rect.right});
        native->invalid.clear();
    }
    MemoryNativeWindow* native;
    BenchWindow* window;
    RScrollView* scroller;
};

// Down one unit and back, each a scroll of one unit.
void BM_ScrollViewScrollOneUnit(benchmark::State& state) {
    ScrollScene scene;
    int32_t step = kUnit;
    for (auto _ : state) {
        scene.scroller->ScrollBy({step, 0}, true, false);
        scene.Update();
        step = -step;
    }
}
BENCHMARK(BM_ScrollViewScrollOneUnit);

void BM_ScrollViewRedrawWholeBaseline(benchmark::State& state) {
    ScrollScene scene;
    int32_t step = kUnit;
    for (auto _ : state) {
        scene.scroller->ScrollBy({step, 0}, false, false);
        scene.scroller->Invalidate();
        scene.Update();
        step = -step;
    }
}
BENCHMARK(BM_ScrollViewRedrawWholeBaseline);

}  // namespace
