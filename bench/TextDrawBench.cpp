// Drawing a paragraph of 1,000 characters with word breaking into a 32-bit memory DC,
// beside filling the same rectangle with a solid brush (the cost of touching those pixels
// once) in the same run.

#include <benchmark/benchmark.h>

#include <string>

#include "winsys/api/WinGDI.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Whole copies of the sentence are appended until the size reaches at least 1,000, then the tail
// is cut, so the last word may end in the middle.
std::string Paragraph() {
    const std::string words =
        "Velmora draws its views through device contexts over memory pixel maps; every "
        "word here is measured, broken into lines and rasterized glyph by glyph. ";
    std::string text;
    while (text.size() < 1000) text += words;
    text.resize(1000);
    return text;
}

class Surface {
public:
    Surface() {
        BITMAPINFO info{};
        // The negative height makes the bitmap top-down, with row 0 at the top.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        SelectObject(dc, bitmap);
        // A negative height asks for a character height of 13 pixels, not a cell height of 13.
        font = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
        SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
    }
    ~Surface() {
        // The DC goes first because the bitmap and font are still selected into it, and GDI does
        // not delete an object while a DC holds it.
        DeleteDC(dc);
        DeleteObject(bitmap);
        DeleteObject(font);
    }
    HDC dc;
    HBITMAP bitmap;
    HFONT font;
};

void BM_DrawTextParagraph(benchmark::State& state) {
    Surface surface;
    std::string text = Paragraph();
    RECT area{0, 0, kWidth, kHeight};
    for (auto _ : state) {
        RECT r = area;
        // The length -1 makes the call look for the terminating null itself, so that search is
        // part of the measured time.
        benchmark::DoNotOptimize(DrawTextA(surface.dc, text.c_str(), -1, &r, DT_WORDBREAK));
    }
    // Items are characters, so the reported rate is characters per second.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_DrawTextParagraph);

void BM_FillRectBaseline(benchmark::State& state) {
    Surface surface;
    HBRUSH brush = CreateSolidBrush(RGB(200, 220, 240));
    RECT area{0, 0, kWidth, kHeight};
    for (auto _ : state) benchmark::DoNotOptimize(FillRect(surface.dc, &area, brush));
    DeleteObject(brush);
}
BENCHMARK(BM_FillRectBaseline);

}  // namespace
