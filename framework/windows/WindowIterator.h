#pragma once
#include <cstdint>

#include "foundation/geometry/ShortRect.h"

class RWindow;

// Walks the window list over the floating windows that are shown and not docked, and
// those of them that the predicate (when given) accepts.
class RWindowIterator {
public:
    using Predicate = bool (*)(RWindow* window, void* data);

    explicit RWindowIterator(Predicate predicate = nullptr, void* data = nullptr)
        : predicate_(predicate), data_(data) {}
    // The next window; null at the end.
    RWindow* Next();

private:
    Predicate predicate_;
    void* data_;
    int32_t index_ = 0;
};

// Snaps a dragged rectangle (screen coordinates) to the edges of the visited windows that
// lie within 16 pixels; the first window is tried with tolerance 16, later ones with -16.
// True once it snapped.
bool SnapRectToWindows(ShortRect* rect, RWindowIterator::Predicate predicate, void* data);
