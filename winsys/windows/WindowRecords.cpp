/*
 * Keeps the process-wide table that turns window handles into records, and answers questions about
 * the window tree. A handle's number gives its slot directly, and a destroyed window leaves its
 * slot empty so that later numbers still fit. The desktop sits outside the table as the root: it
 * alone is set up here without a parent to come, and walks up the tree stop at it. A window's
 * parent field and its parent's child list describe the same link and must be changed together.
 */
#include "winsys/windows/WindowRecords.h"

#include <algorithm>
#include <vector>

#include "winsys/api/WinBase.h"

namespace {

// Handle values count up from well above the special values (HWND_BOTTOM, the broadcast
// handle) and are never reused.
constexpr uintptr_t kFirstHandle = 0x20000;
constexpr uintptr_t kHandleStep = 4;

// Windows are found by their handle's number, counted from the first handle made since
// the last reset; a destroyed window leaves an empty slot.
struct Records {
    // Held by pointer, so a Window stays at its address when the vector grows.
    std::vector<std::unique_ptr<Window>> windows;
    // The handle number belonging to slot 0. The desktop has the number just below, and nextHandle
    // stays ahead of this by one step per slot.
    uintptr_t firstNumbered = kFirstHandle + kHandleStep;
    uintptr_t nextHandle = kFirstHandle + kHandleStep;
    Window desktop;
};

// Built on first use, so the screen size is read at that moment. The desktop's parent stays null,
// which marks it as the root.
Records& State() {
    static Records records = [] {
        Records fresh;
        fresh.desktop.handle = reinterpret_cast<HWND>(kFirstHandle);
        fresh.desktop.style = WS_VISIBLE | WS_CLIPCHILDREN;
        fresh.desktop.rect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        fresh.desktop.client = fresh.desktop.rect;
        return fresh;
    }();
    return records;
}

std::unique_ptr<Window>* SlotOf(Records& records, HWND window) {
    auto value = reinterpret_cast<uintptr_t>(window);
    // Null, HWND_BOTTOM, the desktop and handles from before a reset are too small. HWND_TOPMOST
    // and HWND_NOTOPMOST are huge but fail the step test.
    if (value < records.firstNumbered || (value - records.firstNumbered) % kHandleStep != 0)
        return nullptr;
    // With the first number at 0x20004, handle 0x2000C gives index 2. The slot found may be empty,
    // so callers must still check the record in it.
    size_t index = (value - records.firstNumbered) / kHandleStep;
    return index < records.windows.size() ? &records.windows[index] : nullptr;
}

}  // namespace

Window* LookupWindowRecord(HWND window) {
    Records& records = State();
    // The desktop has no slot, so it is matched before the table is searched.
    if (window == records.desktop.handle) return &records.desktop;
    std::unique_ptr<Window>* slot = SlotOf(records, window);
    return slot != nullptr ? slot->get() : nullptr;
}

Window& DesktopRecord() {
    return State().desktop;
}

Window& CreateWindowRecord() {
    Records& records = State();
    uintptr_t value = records.nextHandle;
    records.nextHandle += kHandleStep;
    // One slot is added for each number used, which keeps numbers and indexes in step. The new
    // record has no parent yet and is in no child list.
    Window& record = *records.windows.emplace_back(std::make_unique<Window>());
    record.handle = reinterpret_cast<HWND>(value);
    return record;
}

// The slot itself stays in the vector, since removing it would shift the index of later windows.
// Child lists that name the window are not touched here.
void EraseWindowRecord(HWND window) {
    // reset empties the slot before the record is destroyed: lookups meanwhile find none.
    if (std::unique_ptr<Window>* slot = SlotOf(State(), window)) slot->reset();
}

void ResetWindowRecords() {
    Records& records = State();
    records.windows.clear();
    // Slot 0 now belongs to the next handle. After two windows that is 0x2000C, so the old 0x20004
    // falls below the range instead of finding a new window.
    records.firstNumbered = records.nextHandle;
    records.desktop.children.clear();
}

bool IsTopLevel(const Window& window) {
    // False for the desktop itself, whose parent is null.
    return window.parent == State().desktop.handle;
}

HWND TopLevelOf(HWND window) {
    Window* record = LookupWindowRecord(window);
    while (record != nullptr && record->parent != nullptr && !IsTopLevel(*record))
        record = LookupWindowRecord(record->parent);
    // Null for the desktop, for an unknown handle and for a chain that breaks off before the
    // desktop.
    return record == nullptr || record->parent == nullptr ? nullptr : record->handle;
}

bool IsDescendant(HWND ancestor, HWND window) {
    // The walk ends after the desktop, because looking up its null parent finds nothing. The
    // desktop therefore counts as an ancestor of the windows attached to it.
    for (Window* record = LookupWindowRecord(window); record != nullptr;
         record = LookupWindowRecord(record->parent)) {
        if (record->handle == ancestor) return true;
    }
    return false;
}

bool IsShownOnScreen(HWND window) {
    Window* record = LookupWindowRecord(window);
    if (record == nullptr || record->parent == nullptr) return false;
    // Stops before the desktop, so the desktop's own style plays no part.
    for (; record != nullptr && record->parent != nullptr;
         record = LookupWindowRecord(record->parent))
        if ((record->style & WS_VISIBLE) == 0) return false;
    return true;
}

bool IsDrawnOnSurface(HWND window) {
    Window* record = LookupWindowRecord(window);
    if (record == nullptr || record->parent == nullptr) return false;
    for (; record != nullptr && record->parent != nullptr;
         record = LookupWindowRecord(record->parent)) {
        if (record->redrawOff) return false;
        // A hidden top-level window is let through, because it has a surface of its own and covers
        // no siblings there.
        if (!IsTopLevel(*record) && (record->style & WS_VISIBLE) == 0) return false;
    }
    return true;
}

POINT ClientOriginOnScreen(const Window& window) {
    POINT origin{0, 0};
    for (const Window* record = &window; record != nullptr && record->parent != nullptr;
         record = LookupWindowRecord(record->parent)) {
        // Client origins add up on the way to the desktop: a client at (5,5) in a window whose
        // client lies at (104,123) starts at (109,128).
        origin.x += record->client.left;
        origin.y += record->client.top;
    }
    return origin;
}

RECT ScreenRect(const Window& window) {
    RECT rect = window.rect;
    Window* parent = LookupWindowRecord(window.parent);
    if (parent != nullptr) {
        // The window rectangle is relative to the parent's client area, so the sum starts at the
        // parent, not at the window.
        POINT origin = ClientOriginOnScreen(*parent);
        OffsetRect(&rect, origin.x, origin.y);
    }
    return rect;
}

std::vector<HWND> DescendantsOf(HWND window) {
    std::vector<HWND> found;
    Window* record = LookupWindowRecord(window);
    if (record == nullptr) return found;
    for (HWND child : record->children) {
        found.push_back(child);
        std::vector<HWND> below = DescendantsOf(child);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

void RemoveChild(Window& parent, HWND child) {
    auto& children = parent.children;
    // Does nothing if the child is not listed. The child's own parent field is left for the caller
    // to change.
    children.erase(std::remove(children.begin(), children.end(), child), children.end());
}

// Topmost top-level windows stay in front of the others; a sibling given as insertAfter
// gets the child right behind it.
void InsertChild(Window& parent, HWND child, HWND insertAfter) {
    // Taken out first, so moving within the list works like inserting and the child cannot appear
    // twice.
    RemoveChild(parent, child);
    auto& children = parent.children;
    Window* record = LookupWindowRecord(child);
    bool topmost = record != nullptr && (record->exStyle & WS_EX_TOPMOST) != 0;
    auto isTopmost = [](HWND sibling) {
        Window* other = LookupWindowRecord(sibling);
        return other != nullptr && (other->exStyle & WS_EX_TOPMOST) != 0;
    };
    // The list has topmost windows first and the others behind them; this is the border between
    // the two groups.
    auto firstPlain = std::find_if_not(children.begin(), children.end(), isTopmost);
    auto position = children.end();
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        // The front means the front of the child's own group, so a plain window asking for
        // HWND_TOP still lies behind the topmost ones.
        position = topmost ? children.begin() : firstPlain;
    } else if (insertAfter == HWND_BOTTOM) {
        position = topmost ? firstPlain : children.end();
    } else {
        auto after = std::find(children.begin(), children.end(), insertAfter);
        // An unknown sibling is treated like a request for the front of the group.
        position = after == children.end() ? (topmost ? children.begin() : firstPlain) : after + 1;
        // The place is pulled back into the child's group. In T1, T2, P1 a plain child put after
        // T1 would get index 1 and is moved to 2; a topmost one put after P1 goes from 3 to 2.
        if (!topmost && position < firstPlain) position = firstPlain;
        if (topmost && position > firstPlain) position = firstPlain;
    }
    children.insert(position, child);
}
