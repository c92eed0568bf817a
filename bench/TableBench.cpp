// Table geometry near the end of long size lists, each beside a plain walk of the same
// sizes in the same run. The size list alone holds 100,000 rows; a table holds at most
// 32,766 (its cells are 16-bit), so the table's FindCell, GetCellRect and Draw run at that
// length. Rows are of one height (geometry is arithmetic) or of mixed heights (prefix sums
// kept between changes, found by binary search).
#include <benchmark/benchmark.h>

#include <vector>

#include "framework/drawers/SharedDrawers.h"
#include "framework/tables/CellSizeList.h"
#include "framework/tables/RTableView.h"
#include "framework/tables/TableUnit.h"
#include "framework/views/ViewGlobals.h"
#include "framework/windows/RWindow.h"
#include "platform/palette/ScreenPalette.h"
#include "platform/ports/UIFonts.h"
#include "tests/support/framework/MemoryNativeWindow.h"

namespace {

constexpr int32_t kListRows = 100000;
constexpr int16_t kTableRows = RTableView::kMaxCount;

int16_t MixedHeight(int32_t row) {
    return static_cast<int16_t>(10 + row % 7);
}

std::vector<int16_t> Heights(int32_t rows, bool mixed) {
    std::vector<int16_t> heights;
    for (int32_t row = 1; row <= rows; ++row) heights.push_back(mixed ? MixedHeight(row) : 12);
    return heights;
}

int32_t Total(const std::vector<int16_t>& heights) {
    int32_t total = 0;
    for (int16_t height : heights) total += height;
    return total;
}

// The walk: the first row whose running sum exceeds the offset.
int32_t ScanFind(const std::vector<int16_t>& heights, int32_t offset) {
    int32_t sum = 0;
    for (size_t i = 0; i < heights.size(); ++i) {
        sum += heights[i];
        if (sum > offset) return static_cast<int32_t>(i + 1);
    }
    return 0;
}

// The walk: where a row starts.
int32_t ScanStart(const std::vector<int16_t>& heights, int32_t row) {
    int32_t sum = 0;
    for (int32_t i = 0; i + 1 < row; ++i) sum += heights[static_cast<size_t>(i)];
    return sum;
}

void FillList(CellSizeList& list, const std::vector<int16_t>& heights) {
    for (int16_t height : heights) list.Insert(list.Count() + 1, 1, height);
}

void BM_SizeListFindIndex(benchmark::State& state) {
    const std::vector<int16_t> heights = Heights(kListRows, state.range(0) != 0);
    CellSizeList list;
    FillList(list, heights);
    const int32_t offset = Total(heights) - 50;
    for (auto _ : state) benchmark::DoNotOptimize(list.FindIndex(offset));
}
BENCHMARK(BM_SizeListFindIndex)->ArgName("mixed")->Arg(0)->Arg(1);

void BM_SizeListStart(benchmark::State& state) {
    const std::vector<int16_t> heights = Heights(kListRows, state.range(0) != 0);
    CellSizeList list;
    FillList(list, heights);
    for (auto _ : state) benchmark::DoNotOptimize(list.GetStart(kListRows - 3));
}
BENCHMARK(BM_SizeListStart)->ArgName("mixed")->Arg(0)->Arg(1);

void BM_ScanFindIndexBaseline(benchmark::State& state) {
    const std::vector<int16_t> heights =
        Heights(static_cast<int32_t>(state.range(1)), state.range(0) != 0);
    const int32_t offset = Total(heights) - 50;
    for (auto _ : state) {
        benchmark::DoNotOptimize(heights.data());
        benchmark::DoNotOptimize(ScanFind(heights, offset));
    }
}
BENCHMARK(BM_ScanFindIndexBaseline)
    ->ArgNames({"mixed", "rows"})
    ->Args({0, kListRows})
    ->Args({1, kListRows})
    ->Args({0, kTableRows})
    ->Args({1, kTableRows});

void BM_ScanStartBaseline(benchmark::State& state) {
    const std::vector<int16_t> heights =
        Heights(static_cast<int32_t>(state.range(1)), state.range(0) != 0);
    const auto row = static_cast<int32_t>(state.range(1) - 3);
    for (auto _ : state) {
        benchmark::DoNotOptimize(heights.data());
        benchmark::DoNotOptimize(ScanStart(heights, row));
    }
}
BENCHMARK(BM_ScanStartBaseline)
    ->ArgNames({"mixed", "rows"})
    ->Args({0, kListRows})
    ->Args({1, kListRows})
    ->Args({0, kTableRows})
    ->Args({1, kTableRows});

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

// A table of the longest grid in a window, without lines and with cells that draw nothing,
// so that Draw costs its locating and its walk over the cells in the update area.
struct TableScene {
    explicit TableScene(bool mixed) {
        InitScreenGraphics();
        CreateUIFonts();
        InitDrawerUnit();
        InitTableUnit();
        native = new MemoryNativeWindow(200, 200);
        native->keepInvalid = false;
        window = new BenchWindow;
        window->SetFrame({0, 0, 200, 200}, false);
        window->Attach(native);
        table = new RTableView;
        table->InitTable(window, nullptr, {0, 0}, {200, 200}, RView::kDefaultDeterminer,
                         RView::kDefaultDeterminer, 0, 4, 12, 40, false, false, 0, 0, false);
        heights = Heights(kTableRows, mixed);
        for (int16_t height : heights) table->AppendRows(1, height);
        bottom = Total(heights);
    }
    ~TableScene() {
        delete window;
        delete native;
        FreeViewGlobals();
        FreeScreenGraphics();
    }
    MemoryNativeWindow* native;
    BenchWindow* window;
    RTableView* table;
    std::vector<int16_t> heights;
    int32_t bottom;
};

void BM_TableFindCell(benchmark::State& state) {
    TableScene scene(state.range(0) != 0);
    ShortPoint cell;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.table->FindCell({scene.bottom - 5, 90}, &cell));
}
BENCHMARK(BM_TableFindCell)->ArgName("mixed")->Arg(0)->Arg(1);

void BM_TableGetCellRect(benchmark::State& state) {
    TableScene scene(state.range(0) != 0);
    LongRect rect;
    for (auto _ : state) {
        scene.table->GetCellRect({3, static_cast<int16_t>(kTableRows - 2)}, &rect);
        benchmark::DoNotOptimize(rect);
    }
}
BENCHMARK(BM_TableGetCellRect)->ArgName("mixed")->Arg(0)->Arg(1);

void BM_TableDraw(benchmark::State& state) {
    TableScene scene(state.range(0) != 0);
    const LongRect update = {scene.bottom - 150, 0, scene.bottom - 10, 160};
    scene.table->Focus(true);
    for (auto _ : state) scene.table->Draw(update);
}
BENCHMARK(BM_TableDraw)->ArgName("mixed")->Arg(0)->Arg(1);

// The same update area located by walking the heights, then its rows walked.
void BM_ScanDrawBaseline(benchmark::State& state) {
    const std::vector<int16_t> heights = Heights(kTableRows, state.range(0) != 0);
    const int32_t bottom = Total(heights);
    for (auto _ : state) {
        benchmark::DoNotOptimize(heights.data());
        const int32_t first = ScanFind(heights, bottom - 150);
        const int32_t last = ScanFind(heights, bottom - 10);
        int32_t top = ScanStart(heights, first);
        for (int32_t row = first; row <= last; ++row) {
            for (int32_t column = 1; column <= 4; ++column) benchmark::DoNotOptimize(top + column);
            top += heights[static_cast<size_t>(row - 1)];
        }
    }
}
BENCHMARK(BM_ScanDrawBaseline)->ArgName("mixed")->Arg(0)->Arg(1);

}  // namespace
