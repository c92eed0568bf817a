/*
 * Steps through the shared window list for the palettes a dragged rectangle may snap to.
 * SnapRectToWindows pulls windows from the iterator one by one and stops at the first that takes
 * the rectangle, so list order decides between several candidates.
 */
#include "framework/windows/WindowIterator.h"

#include "framework/windows/RWindow.h"
#include "framework/windows/WindowList.h"

namespace {

constexpr int16_t kSnapTolerance = 16;

}  // namespace

RWindow* RWindowIterator::Next() {
    PointerList& list = GetWindowList();
    while (index_ < list.Count()) {
        // The list counts from 1, and index_ holds the last position looked at, so the next call
        // resumes after it. The walk uses the live list; removing an earlier window between calls
        // would make it skip one.
        auto* window = static_cast<RWindow*>(list.At(++index_));
        bool visited = window->IsFloating() && window->IsShown() && !window->GetSpec().extraFlag;
        if (visited && (predicate_ == nullptr || predicate_(window, data_))) return window;
    }
    return nullptr;
}

bool SnapRectToWindows(ShortRect* rect, RWindowIterator::Predicate predicate, void* data) {
    RWindowIterator windows(predicate, data);
    int16_t tolerance = kSnapTolerance;
    while (RWindow* window = windows.Next()) {
        ShortRect frame;
        window->GetFrameInScreen16(&frame);
        if (rect->SnapToEdges(frame, tolerance)) return true;
        tolerance = -kSnapTolerance;
    }
    return false;
}
