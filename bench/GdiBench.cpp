// Solid fills and same-depth copies through GDI over a 640 x 480 32-bit DIB section,
// each beside the same rows filled or copied directly, in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

#include "winsys/api/WinGDI.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// One item is one pixel, 307,200 for each pass.
constexpr int64_t kPixels = int64_t{kWidth} * kHeight;

class Surface {
public:
    Surface() {
        BITMAPINFO info{};
        // The negative height makes the rows run top-down, so bits points at the top row. At 32
        // bits a pixel a row needs no padding, and row y starts at bits + y * kWidth.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        dc = CreateCompatibleDC(nullptr);
        // Also stores the address of the pixels in bits. That memory belongs to the bitmap and
        // goes with it.
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits),
                                  nullptr, 0);
        previous = SelectObject(dc, bitmap);
    }
    ~Surface() {
        // The old bitmap goes back first, because a bitmap still selected into a device context
        // cannot be deleted.
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    HDC dc;
    HBITMAP bitmap;
    HBITMAP previous;
    uint32_t* bits = nullptr;
};

void BM_FillRect(benchmark::State& state) {
    Surface surface;
    HBRUSH brush = CreateSolidBrush(RGB(200, 220, 240));
    // Right and bottom are exclusive, so this covers every pixel.
    const RECT area{0, 0, kWidth, kHeight};
    for (auto _ : state) benchmark::DoNotOptimize(FillRect(surface.dc, &area, brush));
    DeleteObject(brush);
    state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_FillRect);

void BM_FillRowsBaseline(benchmark::State& state) {
    Surface surface;
    for (auto _ : state) {
        // The fill value is the brush's colour as a DIB pixel stores it, red highest: 200, 220,
        // 240 are C8, DC, F0.
        for (int y = 0; y < kHeight; y++)
            std::fill_n(surface.bits + int64_t{y} * kWidth, kWidth, 0xC8DCF0u);
        // Makes the compiler treat the pixels as read, so the fill cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_FillRowsBaseline);

void BM_BitBltSrcCopy(benchmark::State& state) {
    Surface from, to;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BitBlt(to.dc, 0, 0, kWidth, kHeight, from.dc, 0, 0, SRCCOPY));
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_BitBltSrcCopy);

void BM_CopyRowsBaseline(benchmark::State& state) {
    Surface from, to;
    for (auto _ : state) {
        for (int y = 0; y < kHeight; y++) {
            // Copies 2560 bytes a row. The two surfaces have separate memory, so the ranges never
            // overlap, as memcpy requires.
            std::memcpy(to.bits + int64_t{y} * kWidth, from.bits + int64_t{y} * kWidth,
                        kWidth * sizeof(uint32_t));
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_CopyRowsBaseline);

}  // namespace
