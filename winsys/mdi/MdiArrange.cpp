/*
 * Computes positions for a client window's children and applies them through SetWindowPos.
 * Cascading and tiling both start by collecting the children that are not iconic, restoring zoomed
 * ones on the way, then measure the free area and place the windows in the order of the given
 * vector. Iconic children are skipped by those two and lined up along the bottom edge by
 * ArrangeIcons. Nothing is remembered between calls, so each one works from the current window
 * states.
 */
#include "winsys/mdi/MdiArrange.h"

#include <cmath>

namespace {

// The client area less a row for iconic children when there are any.
RECT ArrangeArea(HWND client, const std::vector<HWND>& children) {
    RECT area;
    GetClientRect(client, &area);
    for (HWND child : children)
        if (IsIconic(child)) {
            // One row is taken off however many children are iconic, so the search stops at the
            // first.
            area.bottom -= GetSystemMetrics(SM_CYMINSPACING);
            break;
        }
    return area;
}

std::vector<HWND> Restored(const std::vector<HWND>& children) {
    std::vector<HWND> restored;
    for (HWND child : children) {
        if (IsIconic(child)) continue;
        // A zoomed window is brought back to its normal state first, without taking the
        // activation, so that the size given later applies to an ordinary window.
        if (IsZoomed(child)) ShowWindow(child, SW_SHOWNOACTIVATE);
        restored.push_back(child);
    }
    return restored;
}

void Place(HWND child, int x, int y, int width, int height) {
    // SWP_NOZORDER makes the null insert-after argument irrelevant, so the stacking order survives
    // arranging.
    SetWindowPos(child, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// The front window ends at the front position, each further back one step up and left.
void CascadeChildren(HWND client, const std::vector<HWND>& children) {
    std::vector<HWND> windows = Restored(children);
    RECT area = ArrangeArea(client, children);
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    int width = (area.right - area.left) * 3 / 4, height = (area.bottom - area.top) * 3 / 4;
    // An area of 800 by 600 gives windows of 600 by 450; with a step of 25 that leaves room for
    // min(200 / 25, 150 / 25) + 1 = 7 slots. The outer max keeps the divisor of the modulo below
    // at 1 or more.
    int slots = std::max(1, std::min((area.right - area.left - width) / step,
                                     (area.bottom - area.top - height) / step) +
                                1);
    int count = static_cast<int>(windows.size());
    for (int i = 0; i < count; ++i) {
        // Counts down so that the last window in the vector gets slot 0 at the top left. With 7
        // slots and 9 windows the first one gets 8 % 7 = 1, as the slots wrap round.
        int slot = (count - 1 - i) % slots;
        Place(windows[static_cast<size_t>(i)], area.left + slot * step, area.top + slot * step,
              width, height);
    }
}

// Columns side by side (or rows one above another when horizontal), as near to a square
// grid as the count allows; earlier columns take the spare windows.
void TileChildren(HWND client, const std::vector<HWND>& children, bool horizontal) {
    std::vector<HWND> windows = Restored(children);
    if (windows.empty()) return;
    RECT area = ArrangeArea(client, children);
    int count = static_cast<int>(windows.size());
    // Five windows give ceil(2.24) = 3 lines, which the remainder below fills as 2, 2 and 1.
    int lines = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    int across = horizontal ? area.bottom - area.top : area.right - area.left;
    int along = horizontal ? area.right - area.left : area.bottom - area.top;
    size_t next = 0;
    for (int line = 0; line < lines; ++line) {
        int inLine = count / lines + (line < count % lines ? 1 : 0);
        // Both edges come from the same formula, so neighbours meet without a gap and rounding
        // never adds up: 100 pixels in 3 lines give 0-33, 33-66 and 66-100.
        int start = across * line / lines, end = across * (line + 1) / lines;
        for (int k = 0; k < inLine; ++k, ++next) {
            int from = along * k / inLine, to = along * (k + 1) / inLine;
            if (horizontal)
                Place(windows[next], area.left + from, area.top + start, to - from, end - start);
            else
                Place(windows[next], area.left + start, area.top + from, end - start, to - from);
        }
    }
}

void ArrangeIcons(HWND client, const std::vector<HWND>& children) {
    RECT area;
    GetClientRect(client, &area);
    int x = 0;
    for (HWND child : children) {
        if (!IsIconic(child)) continue;
        SetWindowPos(child, nullptr, x, area.bottom - GetSystemMetrics(SM_CYMINIMIZED), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Advances only past iconic children, so the others leave no holes in the row.
        x += GetSystemMetrics(SM_CXMINSPACING);
    }
}
