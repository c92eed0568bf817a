// Drawing and invalidating a tree of 2,000 views, each beside a plain recursive walk that
// does the same port work on the same rectangles: the views' cost is their focusing,
// mapping, clipping and drawer protocol on top of it.
#include <benchmark/benchmark.h>

#include <vector>

#include "framework/drawers/SharedDrawers.h"
#include "framework/views/ViewGlobals.h"
#include "framework/windows/RWindow.h"
#include "platform/palette/ScreenPalette.h"
#include "platform/ports/RWinGDPort.h"
#include "platform/ports/UIFonts.h"
#include "platform/windows/RNativeWindow.h"
#include "tests/support/framework/MemoryNativeWindow.h"

namespace {

constexpr int kPanels = 40;
constexpr int kLeavesPerPanel = 49;  // 40 panels of 49 leaves, with the root: 2,001 views
constexpr int kWidth = 800;
constexpr int kHeight = 500;

class BenchWindow final : public RWindow {
public:
    BenchWindow() { spec_.resizable = false; }
    // The native window belongs to the benchmark.
    ~BenchWindow() override { nativeWindow_ = nullptr; }
    void Attach(MemoryNativeWindow* window) {
        nativeWindow_ = window;
        AttachNativeWindow(window);
    }
    void GetGrowBoxRect(ShortRect* rect) override { *rect = {}; }
};

// A view that fills its extent with one grey.
class GreyView final : public RView {
public:
    void Draw(const LongRect&) override {
        ShortRect area;
        GetExtentInWindow(&area);
        GetPort()->FillRectWithColor(area, 0x8080, 0x8080, 0x8080);
    }
};

// The plain side's tree: each node's origin on the window and its rectangle in its own
// coordinates, the same values the views hand to the native window and the port.
struct PlainNode {
    ShortPoint origin;
    ShortRect local;
    bool fills = true;
    std::vector<PlainNode> children;
};

ShortRect Rect(int32_t v, int32_t h, int32_t height, int32_t width) {
    return {static_cast<int16_t>(v), static_cast<int16_t>(h), static_cast<int16_t>(v + height),
            static_cast<int16_t>(h + width)};
}

// The screen graphics, fonts and drawers the views draw with, given back after the views.
struct ScreenGraphicsInUse {
    ScreenGraphicsInUse() {
        InitScreenGraphics();
        CreateUIFonts();
        InitDrawerUnit();
    }
    ~ScreenGraphicsInUse() {
        FreeViewGlobals();
        FreeScreenGraphics();
    }
};

// Made by each benchmark: the other benchmarks end the screen graphics when they are done,
// so a scene kept to the program's end would outlive them.
struct Scene {
    Scene() {
        window.SetFrame({0, 0, kHeight, kWidth}, false);
        window.Attach(&native);
        plain = {{0, 0}, Rect(0, 0, kHeight, kWidth), false, {}};
        for (int p = 0; p < kPanels; ++p) {
            const int32_t top = (p / 8) * 100;
            const int32_t left = (p % 8) * 100;
            auto* panel = new GreyView;
            RView::InitFromValues(panel, nullptr, &window, {top, left}, {96, 96}, 4, 4);
            PlainNode panelNode{panel->GetPortOrigin(), Rect(0, 0, 96, 96), true, {}};
            for (int l = 0; l < kLeavesPerPanel; ++l) {
                const int32_t v = (l / 7) * 13 + 2;
                const int32_t h = (l % 7) * 13 + 2;
                auto* leaf = new GreyView;
                RView::InitFromValues(leaf, nullptr, panel, {v, h}, {11, 11}, 4, 4);
                panelNode.children.push_back({leaf->GetPortOrigin(), Rect(0, 0, 11, 11), true, {}});
            }
            plain.children.push_back(std::move(panelNode));
        }
    }
    ~Scene() {
        while (window.CountSubviews() > 0) delete window.GetSubviewAt(1);
        RView::ClearFocus();
    }

    ScreenGraphicsInUse graphics;
    MemoryNativeWindow native{kWidth, kHeight};
    BenchWindow window;
    PlainNode plain;
};

// Takes the native window's origin through every level from the root down, as focusing a
// view does when another view had the focus.
void FocusPath(const std::vector<const PlainNode*>& path, MemoryNativeWindow& window) {
    window.SetOrigin(path.front()->origin);
    window.ResetClip();
    for (size_t i = 1; i < path.size(); ++i) window.SetOrigin(path[i]->origin);
}

void DrawPlain(const PlainNode& node, std::vector<const PlainNode*>& path,
               MemoryNativeWindow& window) {
    path.push_back(&node);
    FocusPath(path, window);
    ShortRect clip;
    window.GetClipBox(&clip);
    if (node.fills && node.local.Touches(clip))
        window.GetPort()->FillRectWithColor(node.local, 0x8080, 0x8080, 0x8080);
    for (const PlainNode& child : node.children) DrawPlain(child, path, window);
    path.pop_back();
}

void InvalidatePlain(const PlainNode& node, std::vector<const PlainNode*>& path,
                     MemoryNativeWindow& window) {
    path.push_back(&node);
    FocusPath(path, window);
    window.InvalidateRect(node.local);
    for (const PlainNode& child : node.children) InvalidatePlain(child, path, window);
    path.pop_back();
}

void BM_ViewTreeDrawAll(benchmark::State& state) {
    Scene scene;
    LongRect extent;
    scene.window.GetExtent(&extent);
    for (auto _ : state) {
        RView::ClearFocus();
        scene.window.DrawAll(extent);
    }
}
BENCHMARK(BM_ViewTreeDrawAll);

void BM_PlainTreeDraw(benchmark::State& state) {
    Scene scene;
    std::vector<const PlainNode*> path;
    for (auto _ : state) DrawPlain(scene.plain, path, scene.native);
}
BENCHMARK(BM_PlainTreeDraw);

void BM_ViewTreeInvalidate(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.native.invalid.clear();
        scene.window.Invalidate();
        for (int32_t p = 1; p <= scene.window.CountSubviews(); ++p) {
            RView* panel = scene.window.GetSubviewAt(p);
            panel->Invalidate();
            for (int32_t l = 1; l <= panel->CountSubviews(); ++l)
                panel->GetSubviewAt(l)->Invalidate();
        }
    }
}
BENCHMARK(BM_ViewTreeInvalidate);

void BM_PlainTreeInvalidate(benchmark::State& state) {
    Scene scene;
    std::vector<const PlainNode*> path;
    for (auto _ : state) {
        scene.native.invalid.clear();
        InvalidatePlain(scene.plain, path, scene.native);
    }
}
BENCHMARK(BM_PlainTreeInvalidate);

}  // namespace
