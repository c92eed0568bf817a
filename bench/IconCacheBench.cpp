// Drawing cached icons with the shared cache full, beside plain BitBlts of the same cells
// from the strip's context, in the same run: finding an icon by its key must cost next to
// nothing against the copy itself.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/bitmaps/RWinOffscreenBitmap.h"
#include "platform/icons/RIconCache.h"
#include "platform/palette/ScreenPalette.h"
#include "platform/ports/RWinGDPort.h"
#include "winsys/api/WinGDI.h"

namespace {

constexpr int kDrawnIcons = 64;

// The shared cache filled to its last cell with icons made from one bitmap, and a 32-bit
// target port of 256 x 256 pixels.
struct FullCache {
    FullCache() {
        InitScreenGraphics();
        cache = GetIconCache();
        ROffscreenBitmap* bitmap = NewOffscreenBitmap();
        bitmap->Allocate(32, 32, 32, false);
        for (int cell = 0; cell < cache->GetMaximumCells(); ++cell)
            keys.push_back(cache->AddBitmapIcon(bitmap, kIconPlain));
        delete bitmap;
        target = NewOffscreenBitmap();
        target->Allocate(32, 256, 256, true);
        port = NewWinGDPort();
        port->SetOffscreenTarget(target, 0, 0);
        // Icons spread over the whole strip and the entry list.
        const size_t step = keys.size() / kDrawnIcons;
        for (int i = 0; i < kDrawnIcons; ++i) drawn.push_back(keys[keys.size() - 1 - i * step]);
    }
    ~FullCache() {
        FreeIconCache();
        delete port;
        delete target;
        FreeScreenGraphics();
    }
    ShortRect CellOf(int i) const {
        return {static_cast<int16_t>((i / 8) * 32), static_cast<int16_t>((i % 8) * 32),
                static_cast<int16_t>((i / 8) * 32 + 32), static_cast<int16_t>((i % 8) * 32 + 32)};
    }

    RIconCache* cache = nullptr;
    std::vector<int32_t> keys;
    std::vector<int32_t> drawn;
    ROffscreenBitmap* target = nullptr;
    RWinGDPort* port = nullptr;
};

void BM_DrawCachedIcons(benchmark::State& state) {
    FullCache full;
    for (auto _ : state) {
        for (int i = 0; i < kDrawnIcons; ++i) {
            ShortRect rect = full.CellOf(i);
            full.cache->DrawIcon(full.port, rect, full.drawn[static_cast<size_t>(i)], false);
        }
    }
    state.SetItemsProcessed(state.iterations() * kDrawnIcons);
}
BENCHMARK(BM_DrawCachedIcons);

void BM_BitBltCellsBaseline(benchmark::State& state) {
    FullCache full;
    auto* strip = dynamic_cast<RWinOffscreenBitmap*>(full.cache->GetStrip());
    HDC from = strip->GetMemoryDC();
    HDC to = full.port->GetDeviceContext();
    std::vector<ShortRect> cells;
    for (int i = 0; i < kDrawnIcons; ++i)
        cells.push_back(full.cache->FindIcon(full.drawn[static_cast<size_t>(i)])->cells[0]);
    for (auto _ : state) {
        for (int i = 0; i < kDrawnIcons; ++i) {
            const ShortRect rect = full.CellOf(i);
            const ShortRect& cell = cells[static_cast<size_t>(i)];
            BitBlt(to, rect.left, rect.top, 32, 32, from, cell.left, cell.top, SRCCOPY);
        }
    }
    state.SetItemsProcessed(state.iterations() * kDrawnIcons);
}
BENCHMARK(BM_BitBltCellsBaseline);

}  // namespace
