/*
 * Collects window positions under a handle and applies them together. BeginDeferWindowPos opens a
 * set, DeferWindowPos adds to it, and EndDeferWindowPos places the windows in the order they were
 * first added and discards the set. No window moves before that last call.
 */
#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "winsys/api/WinBase.h"
#include "winsys/api/WinUser.h"

namespace {

struct DeferredPosition {
    HWND window;
    HWND insertAfter;
    int x;
    int y;
    int width;
    int height;
    UINT flags;
};

// Sets by handle number; the numbers are never reused.
struct DeferredSets {
    std::map<uintptr_t, std::vector<DeferredPosition>> sets;
    // Starts at 1 because a handle of 0 would read as the null that reports failure.
    uintptr_t next = 1;
};

DeferredSets& Sets() {
    static DeferredSets sets;
    return sets;
}

std::vector<DeferredPosition>* Find(HDWP positions) {
    auto found = Sets().sets.find(reinterpret_cast<uintptr_t>(positions));
    return found != Sets().sets.end() ? &found->second : nullptr;
}

}  // namespace

HDWP BeginDeferWindowPos(int expectedCount) {
    if (expectedCount < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const uintptr_t number = Sets().next++;
    // The count is only a hint: 10000 reserves 256 entries, and the set still grows beyond that.
    Sets().sets[number].reserve(static_cast<size_t>(std::min(expectedCount, 256)));
    return reinterpret_cast<HDWP>(number);
}

HDWP DeferWindowPos(HDWP positions, HWND window, HWND insertAfter, int x, int y, int width,
                    int height, UINT flags) {
    std::vector<DeferredPosition>* set = Find(positions);
    if (set == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!IsWindow(window)) {
        // One bad window drops the whole set, so later calls with this handle fail with
        // ERROR_INVALID_HANDLE.
        Sets().sets.erase(reinterpret_cast<uintptr_t>(positions));
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    const DeferredPosition entry{window, insertAfter, x, y, width, height, flags};
    auto same = std::find_if(set->begin(), set->end(),
                             [window](const DeferredPosition& e) { return e.window == window; });
    // A window deferred twice keeps its first place in the order but takes the values and flags of
    // the later call.
    if (same != set->end())
        *same = entry;
    else
        set->push_back(entry);
    return positions;
}

BOOL EndDeferWindowPos(HDWP positions) {
    std::vector<DeferredPosition>* found = Find(positions);
    if (found == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Taken out and erased before any window moves, because SetWindowPos sends messages whose
    // handlers may defer positions too.
    const std::vector<DeferredPosition> set = std::move(*found);
    Sets().sets.erase(reinterpret_cast<uintptr_t>(positions));
    // A failed entry does not stop the rest; it only turns the answer to FALSE.
    BOOL all = TRUE;
    for (const DeferredPosition& e : set)
        if (!IsWindow(e.window) ||
            !SetWindowPos(e.window, e.insertAfter, e.x, e.y, e.width, e.height, e.flags))
            all = FALSE;
    return all;
}
