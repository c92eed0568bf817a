// A text panel drawing 10,000 characters, broken into lines at word boundaries, beside the
// baseline of DrawTextA breaking the same text into the same rectangle with the same font,
// in the same run.
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/utilities/UITextStyle.h"
#include "framework/views/ViewGlobals.h"
#include "framework/windows/RWindow.h"
#include "framework/wizards/RTextPanel.h"
#include "platform/PlatformHooks.h"
#include "platform/palette/ScreenPalette.h"
#include "platform/ports/UIFonts.h"
#include "tests/support/framework/MemoryNativeWindow.h"
#include "winsys/api/WinGDI.h"

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 2400;

std::string Text() {
    const std::string words =
        "A wizard explains each of its pages in a few sentences; the panel breaks them "
        "into lines where the words end and draws the lines one below the other. ";
    std::string text;
    while (text.size() < 10000) text += words;
    text.resize(10000);
    return text;
}

class BenchWindow final : public RWindow {
public:
    BenchWindow() { spec_.resizable = false; }
    // PanelScene deletes the native window itself, so the pointer is cleared here, before the base
    // class destructor runs and could see it.
    ~BenchWindow() override { nativeWindow_ = nullptr; }
    void Attach(MemoryNativeWindow* window) {
        nativeWindow_ = window;
        AttachNativeWindow(window);
    }
    void GetGrowBoxRect(ShortRect* rect) override { *rect = {}; }
};

// Screen graphics and fonts are set up before the window and panel, and the destructor deletes the
// window before giving those globals back. Both benchmarks build their own scene, so neither
// depends on what the other left behind.
struct PanelScene {
    PanelScene() {
        InstallPlatformHooks();
        InitScreenGraphics();
        CreateUIFonts();
        native = new MemoryNativeWindow(kWidth, kHeight);
        window = new BenchWindow;
        // Rectangles of the view framework run top, left, bottom, right, so the height stands
        // before the width; the RECT in the baseline below has the width first.
        window->SetFrame({0, 0, kHeight, kWidth}, false);
        window->Attach(native);
        panel = new RTextPanel;
        RControl::InitControl(panel, window, {0, 0}, {kHeight, kWidth}, 4, 4);
        const std::string text = Text();
        panel->SetText(text.data(), static_cast<int32_t>(text.size()));
    }
    ~PanelScene() {
        delete window;
        delete native;
        FreeViewGlobals();
        FreeScreenGraphics();
    }
    MemoryNativeWindow* native;
    BenchWindow* window;
    RTextPanel* panel;
};

void BM_TextPanelDraw10000(benchmark::State& state) {
    PanelScene scene;
    // The rectangle spans the full 640 by 2,400 panel, so the update area leaves out no line of
    // text inside it.
    for (auto _ : state) scene.panel->DrawAll({0, 0, kHeight, kWidth});
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_TextPanelDraw10000);

void BM_TextPanelDrawTextABaseline(benchmark::State& state) {
    // The baseline needs the scene for its platform set-up and for the panel's text style; the
    // panel itself is not drawn here.
    PanelScene scene;
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    SelectObject(dc, bitmap);
    HFONT font = nullptr;
    // The result tells whether this caller must delete the font. It is kept until the end, where a
    // font that is not owned is left alone.
    const bool ownsFont = GetFontForTextStyle(scene.panel->GetTextStyle(), &font);
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    const std::string text = Text();
    for (auto _ : state) {
        RECT area{0, 0, kWidth, kHeight};
        // DT_NOPREFIX has an ampersand drawn as a plain character instead of underlining the one
        // after it.
        benchmark::DoNotOptimize(
            DrawTextA(dc, text.c_str(), -1, &area, DT_WORDBREAK | DT_NOPREFIX));
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    // The DC is deleted before the bitmap and font that are selected into it.
    DeleteDC(dc);
    DeleteObject(bitmap);
    if (ownsFont) DeleteObject(font);
}
BENCHMARK(BM_TextPanelDrawTextABaseline);

}  // namespace
