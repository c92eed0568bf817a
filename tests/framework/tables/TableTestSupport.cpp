/*
 * Gives the table tests their fixture: it builds tables and lists, turns cell sets into text and
 * back, and plays mouse paths and keys. SetUp replaces the input hooks with ones that read a path
 * kept at file scope. Drag fills that path, dispatches the press and runs the queue, so tracking
 * finishes before it returns.
 */
#include "tests/framework/tables/TableTestSupport.h"

#include "foundation/events/REvent.h"
#include "platform/PlatformHooks.h"

namespace framework_test {
namespace {

std::vector<ShortPoint> gMousePath;
// Counts the points handed out and stops at the path's size. Only reading the location moves it
// on.
size_t gMouseRead = 0;

}  // namespace

std::string CellsOf(const CellSet& cells) {
    ShortRect bounds;
    cells.GetBounds(&bounds);
    std::string text;
    // Goes row by row and leaves out unselected cells, so equal sets give equal text however their
    // rectangles were added. An empty set gives an empty string.
    for (int16_t row = bounds.top; row < bounds.bottom; ++row)
        for (int16_t column = bounds.left; column < bounds.right; ++column)
            if (cells.Contains({column, row}))
                text +=
                    (text.empty() ? "" : " ") + std::to_string(column) + "," + std::to_string(row);
    return text;
}

void MakeSet(CellSet* set, std::initializer_list<CellRange> ranges) {
    set->Clear();
    // Ranges include their last cell while rectangles end one past it: columns 1 to 2 of row 1
    // become top 1, left 1, bottom 2, right 3.
    for (const CellRange& range : ranges)
        set->AddRect({range.top, range.left, static_cast<int16_t>(range.bottom + 1),
                      static_cast<int16_t>(range.right + 1)});
}

void TableTest::SetUp() {
    FrameworkTest::SetUp();
    InitTableUnit();
    // Text styles measure their lines as the platform does; the rest stays as it was.
    saved = GetFoundationHooks();
    InstallPlatformHooks();
    const auto measure = GetFoundationHooks().textStyles.measureLineHeight;
    GetFoundationHooks() = saved;
    GetFoundationHooks().textStyles.measureLineHeight = measure;
    GetFoundationHooks().input.getMouseLocation = [](ShortPoint* point) {
        // Past the end the last point repeats. The path must hold at least one point, or the index
        // wraps around and at() throws.
        const size_t index = gMouseRead < gMousePath.size() ? gMouseRead++ : gMousePath.size() - 1;
        *point = gMousePath.at(index);
    };
    // The button counts as released once the last point has been read, so the path's length
    // decides how long tracking lasts.
    GetFoundationHooks().input.isMouseButtonDown = [] { return gMouseRead < gMousePath.size(); };
    GetFoundationHooks().input.pollTabletValue = [] { return uint16_t{0}; };
    GetFoundationHooks().application.isInForeground = [] { return true; };
}

void TableTest::TearDown() {
    // The hooks go back first, since the test's own must not be asked for a location once the path
    // is empty.
    GetFoundationHooks() = saved;
    gMousePath.clear();
    gMouseRead = 0;
    FrameworkTest::TearDown();
}

WordTable* TableTest::MakeTable(RView* superview, int16_t rows, int16_t columns, int16_t rowHeight,
                                int16_t columnWidth, int16_t verticalGap, int16_t horizontalGap,
                                bool single) {
    auto* table = new WordTable;
    table->InitTextTable(superview, nullptr, {0, 0}, {10, 10}, RView::kDefaultDeterminer,
                         RView::kDefaultDeterminer, rows, columns, rowHeight, columnWidth, false,
                         false, verticalGap, horizontalGap, single, UITextStyle{});
    return table;
}

WordList* TableTest::MakeList(RView* superview, std::vector<std::string> words, int16_t width) {
    auto* list = new WordList;
    list->words = std::move(words);
    list->InitTextList(superview, nullptr, {0, 0}, {10, width}, RView::kDefaultDeterminer,
                       RView::kDefaultDeterminer, 0, 0, width, false, false, 0, 0, false,
                       UITextStyle{});
    // The words are already in place when their items are added, one for each.
    list->AppendItems(static_cast<int16_t>(list->words.size()));
    return list;
}

void TableTest::Drag(RView* window, std::vector<ShortPoint> points, bool shift, bool command,
                     uint16_t clicks) {
    gMousePath = points;
    gMouseRead = 0;
    REvent event(nullptr);
    event.kind = kMouseDownEvent;
    event.leftButtonDown = true;
    event.shiftKeyDown = shift;
    event.commandKeyDown = command;
    event.clickCount = clicks;
    // The press uses the first point, and the hook hands out that same point on its first read.
    window->DispatchMouseDown({points.front().v, points.front().h}, &event, nullptr);
    application.RunQueue();
}

bool TableTest::Key(RView* view, uint16_t character) {
    REvent event(nullptr);
    event.kind = kKeyDownEvent;
    event.character = character;
    return view->HandleKeyEvent(&event);
}

}  // namespace framework_test
